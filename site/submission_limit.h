// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// At most a few submissions a minute from one client: the form is no way to try codes
// until one fits. An IPv6 client is counted by its /64 network, which is what one
// line or household gets. The table is bounded: past its size the address used least
// recently is forgotten, and every request costs the same at any size.
#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace site {

class SubmissionLimit {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t DefaultAddressesKept = 16384;

    SubmissionLimit(int perWindow, Clock::duration window, std::size_t addressesKept = DefaultAddressesKept);

    // Counts one submission from address at now; false when it is one too many.
    bool allow(const std::string& address, Clock::time_point now);
    // How many clients it remembers now.
    std::size_t remembered();

    // What an address is counted under: IPv4 as it is (also when written as an IPv6
    // address), IPv6 by its /64, anything else as it came, cut short.
    static std::string clientKey(const std::string& address);

private:
    struct Client {
        std::string key;
        std::vector<Clock::time_point> taken;  // the last perWindow taken, a ring
        std::size_t next = 0;                  // the oldest once the ring is full
        std::size_t used = 0;
    };

    Client& find(const std::string& key);

    const std::size_t perWindow_;
    const Clock::duration window_;
    const std::size_t addressesKept_;
    std::mutex mutex_;
    std::list<Client> recent_;  // the most recently used first
    std::unordered_map<std::string, std::list<Client>::iterator> byKey_;
};

}  // namespace site
