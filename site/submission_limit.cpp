#include "site/submission_limit.h"

namespace site {

namespace {

// Past this many addresses the ones with nothing recent are forgotten, so a flood
// of addresses cannot grow the table without end.
constexpr std::size_t AddressesKept = 4096;

}  // namespace

bool SubmissionLimit::allow(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (recent_.size() >= AddressesKept) forgetOld(now);
    auto& times = recent_[address];
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
    if (int(times.size()) >= perWindow_) return false;
    times.push_back(now);
    return true;
}

void SubmissionLimit::forgetOld(Clock::time_point now) {
    for (auto it = recent_.begin(); it != recent_.end();) {
        if (it->second.empty() || now - it->second.back() >= window_) {
            it = recent_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace site
