// SPDX-License-Identifier: GPL-3.0-or-later
// The menu board is drawn round the places where the menu screens write and draw: on
// the buttons, the highscore list, the name entry and the greeting, everything the game
// puts over the background lies on the board, left of the legend of the stones.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "support/test_support.h"

namespace asset_tests {
namespace {

constexpr int LegendDivider = 449;  // the line between the board's free side and the legend
constexpr int Ring = 5;             // how far round what is drawn the board must go on

struct Drawn {
    int left = 800, top = 600, right = -1, bottom = -1;
};

double luminance(platform::Pixel p) { return 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF); }

// The brightest of the background's pixels on a ring round the drawn area: the dark
// board, or snow and sky where the board ends too soon.
double brightestRound(const platform::Image& background, const Drawn& d) {
    double brightest = 0;
    for (int y = d.top - Ring; y <= d.bottom + Ring; ++y)
        for (int x = d.left - Ring; x <= d.right + Ring; ++x) {
            const bool onRing = y == d.top - Ring || y == d.bottom + Ring || x == d.left - Ring || x == d.right + Ring;
            if (onRing) brightest = std::max(brightest, luminance(background.pixel(x, y)));
        }
    return brightest;
}

Drawn drawnOverTheBackground(const platform::Image& screen, const platform::Image& background) {
    Drawn d;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (screen.pixel(x, y) != background.pixel(x, y)) {
                d.left = std::min(d.left, x), d.right = std::max(d.right, x);
                d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
            }
    return d;
}

TEST(MenuBoard, EveryMenuScreenWritesOnTheBoardLeftOfTheLegend) {
    const auto background = testing_support::readBitmapFile(testing_support::builtData() / "bilder/spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(background);
    const struct { const char* screen; const char* keys; int runMs; } screens[] = {
        {"buttons", "100 press Escape\n", 1500},
        {"greeting", "100 press Escape\n600 press Up\n900 press Return\n", 1800},
        {"list", "100 press Escape\n700 press Down\n1100 press Down\n1500 press Return\n", 2200},
        // A game of 10 points ends in the name entry, with a long name typed.
        {"name entry", "100 press Escape\n700 press Return\n2500 press Escape\n3000 down Right\n4500 up Right\n", 5000},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        testing_support::TempDir data;
        testing_support::copyBuiltData(data.path());
        const std::string shot = (data / "screen.bmp").string();
        const auto run = testing_support::runHeadless({"--run-ms", std::to_string(s.runMs), "--screenshot", shot}, s.keys,
                                                      data.path());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto screen = testing_support::readBitmapFile(shot, 800, 600);
        ASSERT_TRUE(screen);
        const Drawn d = drawnOverTheBackground(*screen, *background);
        ASSERT_GE(d.right, 0) << "nothing drawn over the background";
        EXPECT_LT(brightestRound(*background, d), 90) << "drawn from (" << d.left << ", " << d.top << ") to (" << d.right
                                                       << ", " << d.bottom << ")";
        EXPECT_LT(d.right + Ring, LegendDivider);
    }
}

}  // namespace
}  // namespace asset_tests
