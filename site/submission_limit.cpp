// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/submission_limit.h"

#include <arpa/inet.h>

#include <cstring>

namespace site {

namespace {

// Keeps, per client key, the times of its last accepted submissions and refuses one while the
// oldest of a full set is still inside the window. allow() takes the lock, then find() fetches or
// makes the client's record and moves it to the front of recent_, whose back is dropped when the
// table is full.
constexpr std::size_t LongestKey = 64;

}  // namespace

SubmissionLimit::SubmissionLimit(int perWindow, Clock::duration window, std::size_t addressesKept)
    : perWindow_(perWindow > 0 ? std::size_t(perWindow) : 1),
      window_(window),
      addressesKept_(addressesKept > 0 ? addressesKept : 1) {
    byKey_.reserve(addressesKept_);
}

bool SubmissionLimit::allow(const std::string& address, Clock::time_point now) {
    const std::string key = clientKey(address);
    std::lock_guard lock(mutex_);
    Client& client = find(key);
    if (client.used == perWindow_) {
        // A refusal records nothing, so trying again does not lengthen the wait. With 5 per 60 s
        // taken at 0, 10, 20, 30 and 40, 50 is refused and 60 replaces the 0.
        if (now - client.taken[client.next] < window_) return false;
        client.taken[client.next] = now;
        client.next = (client.next + 1) % perWindow_;
        return true;
    }
    client.taken[client.used++] = now;
    return true;
}

// Call with mutex_ held. Splicing moves list nodes without copying them, so the iterators in
// byKey_ stay valid.
SubmissionLimit::Client& SubmissionLimit::find(const std::string& key) {
    if (const auto known = byKey_.find(key); known != byKey_.end()) {
        recent_.splice(recent_.begin(), recent_, known->second);
        return recent_.front();
    }
    if (recent_.size() < addressesKept_) {
        recent_.emplace_front();
        recent_.front().taken.resize(perWindow_);
    } else {
        // The one used least recently makes room, its node and ring taken over.
        byKey_.erase(recent_.back().key);
        recent_.splice(recent_.begin(), recent_, std::prev(recent_.end()));
    }
    Client& client = recent_.front();
    client.key = key;
    client.next = 0;
    // Hides the times a reused ring still holds from its former client.
    client.used = 0;
    byKey_.emplace(key, recent_.begin());
    return client;
}

std::size_t SubmissionLimit::remembered() {
    std::lock_guard lock(mutex_);
    return recent_.size();
}

std::string SubmissionLimit::clientKey(const std::string& address) {
    in_addr ipv4{};
    if (inet_pton(AF_INET, address.c_str(), &ipv4) == 1) {
        char text[INET_ADDRSTRLEN] = "";
        return inet_ntop(AF_INET, &ipv4, text, sizeof text) ? text : address;
    }
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, address.c_str(), &ipv6) == 1) {
        char text[INET6_ADDRSTRLEN] = "";
        // Must come before the clearing below, which would give every IPv4-mapped address the same
        // key.
        if (IN6_IS_ADDR_V4MAPPED(&ipv6)) return inet_ntop(AF_INET, &ipv6.s6_addr[12], text, sizeof text) ? text : address;
        std::memset(&ipv6.s6_addr[8], 0, 8);
        return inet_ntop(AF_INET6, &ipv6, text, sizeof text) ? std::string(text) + "/64" : address;
    }
    return address.substr(0, LongestKey);
}

}  // namespace site
