// SPDX-License-Identifier: GPL-3.0-or-later
// The game's rand and srand: Windows' own runtime generator, bit for bit, so both
// builds draw the same eyes and Internet-Codes from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/random.h"

namespace {

std::vector<int> draws(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(platform::rand());
    return values;
}

TEST(Random, SeedsGiveTheRuntimesOwnSequences) {
    const struct {
        unsigned seed;
        std::vector<int> first;
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
    };
    for (const auto& c : cases) {
        platform::srand(c.seed);
        EXPECT_EQ(draws(5), c.first) << "seed " << c.seed;
    }
    platform::srand(1);
}

TEST(Random, StaysInRangeAndReseedingRepeats) {
    platform::srand(12345);
    const std::vector<int> first = draws(20000);
    int highest = 0;
    for (int value : first) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::RandMax);
        highest = std::max(highest, value);
    }
    EXPECT_GT(highest, platform::RandMax - 100) << "the whole range is reached";
    platform::srand(12345);
    EXPECT_EQ(draws(20000), first);
    platform::srand(1);
}

}  // namespace
