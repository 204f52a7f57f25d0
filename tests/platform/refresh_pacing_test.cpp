// SPDX-License-Identifier: GPL-3.0-or-later
// Which refresh boundary a flip returns at, on a counter the test moves by hand: 1000
// ticks a second at 60 Hz puts the boundaries at ticks 17, 34, 50, 67, 84, 100, 117 ...
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/refresh_pacing.h"

namespace {

using platform::RefreshPacing;

struct Flip {
    const char* what;
    std::uint64_t madeAt;    // ticks since the display opened
    std::uint64_t returnsAt;
};

// One pacing object takes all the flips of a list, so each row depends on those before it and
// their order matters. Both times are counted from start.
void expectFlips(RefreshPacing::LateFlip late, std::uint64_t start, std::initializer_list<Flip> flips) {
    RefreshPacing pacing(1000, 60, late);
    pacing.start(start);
    for (const Flip& flip : flips) {
        SCOPED_TRACE(flip.what);
        EXPECT_EQ(pacing.flipReturnsAt(start + flip.madeAt), start + flip.returnsAt) << "made at " << flip.madeAt;
    }
}

TEST(RefreshPacing, AFlipReturnsAtTheNextBoundaryAndALateOneAtTheNextAfterNow) {
    // The large start shows that the boundaries are counted from the opening of the display and
    // not from zero.
    for (const std::uint64_t start : {std::uint64_t{0}, std::uint64_t{123456789012}}) {
        SCOPED_TRACE(start);
        // After the flip at 34 the next boundary would be 50; a flip made at 59 has missed it and
        // gets 67. Two flips made at 84 get 100 and 117, one boundary each.
        expectFlips(RefreshPacing::LateFlip::WaitsForTheNext, start,
                    {
                        {"the first", 0, 17},
                        {"on time", 17, 34},
                        {"25 ticks late: the next boundary after now", 59, 67},
                        {"the one after: a whole period later", 67, 84},
                        {"early", 84, 100},
                        {"again at once: flips never outrun the boundaries", 84, 117},
                        {"seconds late", 2000, 2017},
                    });
    }
}

TEST(RefreshPacing, AFlipJustLateReturnsAtOnceWhereTheBackendAsksForIt) {
    // A result not later than the time of the flip means there is nothing to wait for: made at 36,
    // it returns 34. Boundary 120 falls exactly on tick 2000, so the far late flip gets that one
    // and the next gets 2017.
    expectFlips(RefreshPacing::LateFlip::ReturnsAtOnce, 0,
                {
                    {"the first", 0, 17},
                    {"two ticks after its boundary: at once", 36, 34},
                    {"the next waits for its own", 36, 50},
                    {"on time", 50, 67},
                    {"early", 60, 84},
                    {"far late: at once, at the boundary just passed", 2000, 2000},
                    {"and then a whole period later", 2000, 2017},
                });
}

}  // namespace
