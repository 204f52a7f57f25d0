// SPDX-License-Identifier: GPL-3.0-or-later
// The site's submission limit per request with a few and with a full table of
// clients: the two must cost about the same.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "site/submission_limit.h"

namespace {

void BM_SubmissionLimitAllow(benchmark::State& state) {
    const auto clients = std::size_t(state.range(0));
    site::SubmissionLimit limit(5, std::chrono::minutes(1));
    std::vector<std::string> addresses;
    for (std::size_t i = 0; i < clients; ++i)
        addresses.push_back("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                            std::to_string(i % 256));
    const site::SubmissionLimit::Clock::time_point now{};
    for (const std::string& address : addresses)
        for (int i = 0; i < 5; ++i) limit.allow(address, now);  // every one at its limit, none old
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(limit.allow(addresses[next], now));
        next = next + 1 == clients ? 0 : next + 1;
    }
}
BENCHMARK(BM_SubmissionLimitAllow)->Arg(100)->Arg(site::SubmissionLimit::DefaultAddressesKept);

}  // namespace
