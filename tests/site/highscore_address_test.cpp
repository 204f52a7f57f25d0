// SPDX-License-Identifier: GPL-3.0-or-later
// The address the list names (the build setting KNODDEL_HIGHSCORE_URL) fits on its
// line: written where the list writes it, it ends before the stone legend.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/text/ttf_text.h"
#include "screens/highscore_table.h"

namespace {

constexpr int AddressX = 215;
constexpr int AddressY = 380;
// The menu board's divider in front of the stone legend stands at x = 449.
constexpr int LegendDivider = 449;

TEST(HighscoreAddress, FitsOnItsLineBeforeTheStoneLegend) {
    platform::TtfTextWriter writer;
    platform::Image page(800, 600);
    writer.draw(&page, AddressX, AddressY, HighscoreWebAddress, true);
    int rightmost = -1;
    for (int y = AddressY; y < AddressY + 16; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != 0) rightmost = std::max(rightmost, x);
    ASSERT_GT(rightmost, AddressX) << "nothing written for '" << HighscoreWebAddress << "'";
    EXPECT_LT(rightmost, LegendDivider - 3) << "'" << HighscoreWebAddress << "' ends at x = " << rightmost;
}

}  // namespace
