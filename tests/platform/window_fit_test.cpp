// SPDX-License-Identifier: GPL-3.0-or-later
// --window=SCALE on a screen too small for it: the largest whole multiple that fits,
// else the picture shrunk to the screen in its own shape, and a line that says so.
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace {

TEST(WindowFit, TheLargestSizeThatFitsAndALineWhenItIsNotTheOneAskedFor) {
    const struct {
        int scale, roomWidth, roomHeight;
        int width, height, taken;
        bool asked;
    } cases[] = {
        {2, 1280, 1024, 800, 600, 1, false},    // 1600 x 1200 is cut off
        {1, 1280, 1024, 800, 600, 1, true},
        {2, 1600, 1200, 1600, 1200, 2, true},   // exactly the room
        {3, 1920, 1200, 1600, 1200, 2, false},  // the height decides
        {4, 3000, 1700, 1600, 1200, 2, false},  // the width would take 3
        {8, 2560, 1440, 1600, 1200, 2, false},
        {1, 640, 480, 640, 480, 0, false},      // smaller than the picture: its shape, shrunk
        {2, 1000, 500, 666, 500, 0, false},
        {1, 700, 1000, 700, 525, 0, false},
        {2, 0, 0, 1600, 1200, 2, true},         // the room unknown: as asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " on " + std::to_string(c.roomWidth) + " x " + std::to_string(c.roomHeight));
        const platform::WindowFit fit = platform::fitWindow(800, 600, c.scale, c.roomWidth, c.roomHeight);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
        EXPECT_EQ(fit.scale, c.taken);
        EXPECT_EQ(fit.asked, c.asked);
        EXPECT_LE(fit.width, c.roomWidth > 0 ? c.roomWidth : fit.width);
        EXPECT_EQ(platform::fitNote(fit, 800, 600, c.scale, c.roomWidth, c.roomHeight).empty(), c.asked);
    }
    EXPECT_EQ(platform::fitNote(platform::fitWindow(800, 600, 2, 1280, 1024), 800, 600, 2, 1280, 1024),
              "knoddel: --window=2 (1600 x 1200) does not fit on the screen (1280 x 1024); the window opens at 800 x 600 "
              "instead");
}

}  // namespace
