// SPDX-License-Identifier: GPL-3.0-or-later
// The submission limit on its own: what counts as one client, the window, and a table
// that stays bounded however many addresses come.
#include <gtest/gtest.h>

#include <string>

#include "site/submission_limit.h"

using site::SubmissionLimit;

namespace {

using Clock = SubmissionLimit::Clock;
constexpr int PerMinute = 5;

// Uses up first's five, then says whether second may still submit.
bool secondMayAfterFirstUsedItsShare(const std::string& first, const std::string& second) {
    SubmissionLimit limit(PerMinute, std::chrono::minutes(1));
    const Clock::time_point now{};
    for (int i = 0; i < PerMinute; ++i) EXPECT_TRUE(limit.allow(first, now)) << first << " " << i;
    return limit.allow(second, now);
}

TEST(SubmissionLimit, OneClientIsAnIpv4AddressOrAnIpv6Network) {
    struct Case {
        const char* first;
        const char* second;
        bool counted_together;
    };
    const Case cases[] = {
        {"203.0.113.5", "203.0.113.5", true},
        {"203.0.113.5", "203.0.113.6", false},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:fffe", true},  // one /64
        {"2001:db8:1:2::1", "2001:DB8:1:2:0:0:0:77", true},            // written otherwise
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},                 // the next /64
        {"::ffff:203.0.113.5", "203.0.113.5", true},                   // IPv4 in IPv6 clothes
        {"::ffff:203.0.113.5", "::ffff:203.0.113.6", false},
        {"not an address", "not an address", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(secondMayAfterFirstUsedItsShare(c.first, c.second), !c.counted_together) << c.first << " / " << c.second;
}

TEST(SubmissionLimit, FiveInAnyMinute) {
    SubmissionLimit limit(PerMinute, std::chrono::minutes(1));
    const Clock::time_point start{};
    const auto at = [&](int seconds) { return start + std::chrono::seconds(seconds); };
    for (int i = 0; i < PerMinute; ++i) EXPECT_TRUE(limit.allow("198.51.100.1", at(i * 10))) << i;  // 0 s to 40 s
    EXPECT_FALSE(limit.allow("198.51.100.1", at(59)));
    EXPECT_TRUE(limit.allow("198.51.100.1", at(60)));   // the one at 0 s has left the minute
    EXPECT_FALSE(limit.allow("198.51.100.1", at(65)));  // 10 s to 60 s: five
    EXPECT_TRUE(limit.allow("198.51.100.1", at(70)));
}

TEST(SubmissionLimit, TheTableStaysBoundedAndForgetsTheLeastRecentlyUsed) {
    constexpr std::size_t Kept = 100;
    SubmissionLimit limit(PerMinute, std::chrono::minutes(1), Kept);
    const Clock::time_point now{};
    for (int i = 0; i < PerMinute; ++i) {
        limit.allow("192.0.2.1", now);
        limit.allow("192.0.2.2", now);
    }
    // A flood of other addresses within the same minute, with 192.0.2.1 trying again
    // now and then: it stays among the recently used, 192.0.2.2 falls out.
    for (std::size_t i = 0; i < 10 * Kept; ++i) {
        limit.allow("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250), now);
        if (i % (Kept / 2) == 0) {
            EXPECT_FALSE(limit.allow("192.0.2.1", now)) << i;
        }
        EXPECT_LE(limit.remembered(), Kept);
    }
    EXPECT_FALSE(limit.allow("192.0.2.1", now));
    EXPECT_TRUE(limit.allow("192.0.2.2", now));  // forgotten, so it starts afresh
}

TEST(SubmissionLimit, TheDefaultTableForgetsAnAddressAfterSoManyOthers) {
    SubmissionLimit limit(PerMinute, std::chrono::minutes(1));
    const Clock::time_point now{};
    for (int i = 0; i < PerMinute; ++i) limit.allow("192.0.2.9", now);
    for (std::size_t i = 0; i < SubmissionLimit::DefaultAddressesKept; ++i)
        limit.allow("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256),
                    now);
    EXPECT_EQ(limit.remembered(), SubmissionLimit::DefaultAddressesKept);
    EXPECT_TRUE(limit.allow("192.0.2.9", now));
}

}  // namespace
