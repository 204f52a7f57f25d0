#pragma once
// At most a few submissions a minute from one client address: the form is no way
// to try codes until one fits.
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace site {

class SubmissionLimit {
public:
    using Clock = std::chrono::steady_clock;

    SubmissionLimit(int perWindow, Clock::duration window) : perWindow_(perWindow), window_(window) {}

    // Counts one submission from address at now; false when it is one too many.
    bool allow(const std::string& address, Clock::time_point now);

private:
    void forgetOld(Clock::time_point now);

    const int perWindow_;
    const Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
};

}  // namespace site
