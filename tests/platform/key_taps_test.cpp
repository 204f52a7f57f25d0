// SPDX-License-Identifier: GPL-3.0-or-later
// A tap counts for the next read that comes soon after it, once, and not after it was
// forgotten.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/key_taps.h"

namespace {

using platform::KeyState;
using platform::KeyTaps;

// Gives five characters in a fixed order, left, right, up, down, enter, with a dash for a key that
// is not set, so one comparison also shows keys that should have stayed out.
std::string describe(const KeyState& keys) {
    return {keys.left ? 'L' : '-', keys.right ? 'R' : '-', keys.up ? 'U' : '-', keys.down ? 'D' : '-',
            keys.enter ? 'E' : '-'};
}

TEST(KeyTaps, ATapCountsForAReadSoonAfterItOnly) {
    // The limit itself still counts and one millisecond more does not. Across the wrap the age
    // comes from unsigned subtraction: 0x10 - 0xFFFFFFF0 is 0x20, so 32 ms.
    const struct {
        const char* name;
        std::uint32_t tappedAt;
        std::uint32_t readAt;
        const char* seen;
    } cases[] = {
        {"at once", 1000, 1000, "----E"},
        {"a frame later", 1000, 1012, "----E"},
        {"at the limit", 1000, 1000 + KeyTaps::KeptMs, "----E"},
        {"just past the limit", 1000, 1001 + KeyTaps::KeptMs, "-----"},
        {"seconds later", 1000, 21000, "-----"},
        {"across the clock's wrap", 0xFFFFFFF0u, 0x10u, "----E"},
        {"long after the wrap", 0xFFFFFFF0u, 0x10u + KeyTaps::KeptMs, "-----"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        KeyTaps taps;
        taps.wentDown(&KeyState::enter, test.tappedAt);
        EXPECT_EQ(describe(taps.take(test.readAt)), test.seen);
        // The second read has the same time, so only the first take can have used the tap up.
        EXPECT_EQ(describe(taps.take(test.readAt)), "-----") << "a tap counts once";
    }
}

TEST(KeyTaps, EachKeyKeepsItsOwnMomentAndForgettingDropsThemAll) {
    KeyTaps taps;
    taps.wentDown(&KeyState::left, 100);
    taps.wentDown(&KeyState::up, 400);
    taps.wentDown(&KeyState::down, 500);
    taps.wentDown(&KeyState::right, 600);
    // Left is now KeptMs + 50 old and has expired, while up is KeptMs - 250 old. KeptMs must be at
    // least 450 here, or the read would come before the tap at 600.
    EXPECT_EQ(describe(taps.take(100 + KeyTaps::KeptMs + 50)), "-RUD-");

    taps.wentDown(&KeyState::left, 1000);
    taps.wentDown(&KeyState::left, 1400);  // tapped again: the later moment counts
    EXPECT_EQ(describe(taps.take(1000 + KeyTaps::KeptMs + 100)), "L----");

    taps.wentDown(&KeyState::enter, 2000);
    taps.wentDown(&KeyState::right, 2000);
    // Without this both taps would be 1 ms old at the read and would count.
    taps.forget();
    EXPECT_EQ(describe(taps.take(2001)), "-----");
}

}  // namespace
