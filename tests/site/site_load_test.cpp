// SPDX-License-Identifier: GPL-3.0-or-later
// Many players at once, on loopback only and bounded in count: every submission is
// stored, and the list is served all the while. How fast is printed, not asserted: a
// busy machine may take its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "http_client.h"
#include "screens/internet_code.h"
#include "site_process.h"

using namespace site_tests;
using Clock = std::chrono::steady_clock;

namespace {

// Eight senders share 40 * 5 = 200 submissions. The total has to be a multiple of Addresses for
// each address to get exactly PerAddress of them, and at least 100 for the list check at the end
// to find a full list.
constexpr int Addresses = 40;
constexpr int PerAddress = 5;  // the most one address may send in a minute
constexpr int Submissions = Addresses * PerAddress;
constexpr int Senders = 8;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Sender threads draw numbers from one shared counter while a reader thread keeps fetching the
// page and the JSON list. Once the senders are joined, the answers they counted, the rows in the
// database and the order of the list must all agree.
TEST(SiteLoad, ConcurrentSubmissionsAreAllStoredWhileTheListIsServed) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    const auto start = Clock::now();

    std::atomic<int> next{0};
    std::atomic<int> accepted{0};
    std::atomic<bool> sending{true};
    std::vector<std::thread> senders;
    for (int s = 0; s < Senders; ++s) {
        senders.emplace_back([&] {
            // The atomic counter hands each number to one sender only. Each sender stops at its
            // first number past the end, so next finishes at 200 + 8 = 208.
            for (int i = next++; i < Submissions; i = next++) {
                // Scores run from 1000 to 1199 without a repeat, so no submission can be taken for
                // a duplicate of another.
                const int score = 1000 + i;
                const std::string body = formBody("LAST " + std::to_string(i), std::to_string(score),
                                                  std::to_string(internetCodeWith(score, i % InternetCodeAddendCount)));
                const std::string source = "127.0.3." + std::to_string(1 + i % Addresses);
                if (postForm(site.port(), body, source).status == 201) ++accepted;
            }
        });
    }
    std::vector<double> listLatencies;
    int listFailures = 0;
    std::thread reader([&] {
        for (int i = 0; sending; ++i) {
            const auto asked = Clock::now();
            const HttpReply reply = get(site.port(), i % 2 ? "/scores.json" : "/", "127.0.4.1");
            listLatencies.push_back(milliseconds(Clock::now() - asked));
            listFailures += reply.status != 200;
        }
    });
    for (std::thread& sender : senders) sender.join();
    const auto sent = Clock::now();
    // The flag falls only after the senders are done, so the reads span the whole load. The
    // reader's vector and failure count are plain variables and may be read here only after its
    // join.
    sending = false;
    reader.join();

    EXPECT_EQ(accepted, Submissions);
    EXPECT_EQ(site.storedCount(), Submissions);
    EXPECT_EQ(listFailures, 0);
    // The median and the slowest read below index into this vector, so an empty one has to end the
    // test here.
    ASSERT_FALSE(listLatencies.empty());
    // With exceptions turned off, a body that is not JSON fails the size check instead of
    // throwing.
    const nlohmann::json list = nlohmann::json::parse(get(site.port(), "/scores.json").body, nullptr, false);
    ASSERT_EQ(list.size(), 100u);
    // The list is cut to the best 100 of 200, highest first: 1199 at the top and 1100 in the last
    // place.
    EXPECT_EQ(list[0]["score"], 1000 + Submissions - 1);
    EXPECT_EQ(list[99]["score"], 1000 + Submissions - 100);
    EXPECT_EQ(site.stop(), 0);

    std::sort(listLatencies.begin(), listLatencies.end());
    const double seconds = milliseconds(sent - start) / 1000;
    std::printf("%d submissions by %d senders in %.2f s: %.0f a second; %zu list reads meanwhile, "
                "median %.2f ms, slowest %.2f ms\n",
                Submissions, Senders, seconds, Submissions / seconds, listLatencies.size(),
                listLatencies[listLatencies.size() / 2], listLatencies.back());
}

}  // namespace
