// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "display/sprite.h"
#include "platform/image.h"

namespace {

// Glides draw through drawSaveUnder; with no surfaces they draw nothing, which is all
// the arithmetic needs.
std::vector<int> glideXs(Sprite& sprite, int calls) {
    std::vector<int> xs;
    for (int i = 0; i < calls; ++i) {
        // The position is read after the step, so the first entry is x after one call, not the
        // start.
        sprite.glideStep(nullptr, nullptr, 0, 0);
        xs.push_back(sprite.x());
    }
    return xs;
}

TEST(Glide, PositionsComeFromTheRunningSumTruncatedTowardTheStart) {
    struct Case {
        const char* name;
        int steps;
        int startX;
        int targetX;
        std::vector<int> expected;  // x after each step
    };
    const Case cases[] = {
        {"35 px in 5 steps", 5, 100, 135, {107, 114, 121, 128, 135}},
        {"35 px in 10 steps", 10, 100, 135, {103, 107, 110, 114, 117, 121, 124, 128, 131, 135}},
        {"35 px back in 10 steps", 10, 135, 100, {132, 128, 125, 121, 118, 114, 111, 107, 104, 100}},
        {"1 px in 10 steps never moves", 10, 50, 51, std::vector<int>(10, 50)},
        {"no distance: an animation in place", 7, 20, 20, std::vector<int>(7, 20)},
    };
    for (const Case& c : cases) {
        Sprite sprite;
        sprite.startGlide(c.steps, 0, c.startX, 0, c.targetX, 0);
        EXPECT_EQ(glideXs(sprite, c.steps), c.expected) << c.name;
        // Past the last step the sprite stays where the glide left it.
        EXPECT_EQ(glideXs(sprite, 3), std::vector<int>(3, c.expected.back())) << c.name;
    }
}

TEST(Glide, ALongGlideEndsOnePixelShort) {
    Sprite sprite;
    // Each step adds a third of a pixel. Rounding leaves the sum just under 500, which is cut to
    // 499, so x ends at 600 - 499 = 101.
    sprite.startGlide(1500, 0, 600, 0, 100, 0);
    glideXs(sprite, 1500);
    EXPECT_EQ(sprite.x(), 101);
    EXPECT_LT(sprite.glideAccumulatorX(), 500.0);
    EXPECT_GT(sprite.glideAccumulatorX(), 499.99);
}

TEST(Glide, BothAxesMoveIndependently) {
    Sprite sprite;
    sprite.startGlide(5, 0, 10, 100, 45, 65);
    std::vector<std::pair<int, int>> positions;
    for (int i = 0; i < 5; ++i) {
        sprite.glideStep(nullptr, nullptr, 0, 0);
        positions.emplace_back(sprite.x(), sprite.y());
    }
    const std::vector<std::pair<int, int>> expected = {{17, 93}, {24, 86}, {31, 79}, {38, 72}, {45, 65}};
    EXPECT_EQ(positions, expected);
}

TEST(Glide, StartGlideResetsTheHistoryAndTheCounters) {
    Sprite sprite;
    sprite.setPosition(1, 2);
    sprite.setPosition(3, 4);
    sprite.startGlide(4, 2, 70, 80, 90, 100);
    EXPECT_EQ(sprite.x(), 70);
    EXPECT_EQ(sprite.previousX(), 70);
    EXPECT_EQ(sprite.olderY(), 80);
    EXPECT_EQ(sprite.glideAccumulatorX(), 0.0);
    // The step count comes down to 0 at the last step and goes negative after it.
    std::vector<int> left;
    for (int i = 0; i < 6; ++i) left.push_back(sprite.fieldGlideStep(nullptr, nullptr));
    EXPECT_EQ(left, (std::vector<int>{3, 2, 1, 0, -1, -2}));
    // A new glide starts from scratch.
    sprite.startGlide(2, 0, 0, 0, 10, 0);
    // With steps of 5, a sum left over from the first glide would carry x past 5.
    EXPECT_EQ(sprite.glideStep(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(sprite.x(), 5);
}

TEST(Glide, GlideStepShowsEachFrameForTenCalls) {
    struct Case {
        int lastFrame;
    };
    for (const Case c : {Case{3}, Case{0}, Case{1}}) {
        Sprite sprite;
        sprite.startGlide(20, c.lastFrame, 0, 0, 0, 0);
        for (int call = 1; call <= 90; ++call) {
            sprite.glideStep(nullptr, nullptr, 0, 0);
            // With lastFrame 3, call 11 shows frame 1 and call 41 frame 0 again. The 90 calls
            // outrun the 20 steps, so the animation goes on after the glide has ended.
            const int expected = ((call - 1) / 10) % (c.lastFrame + 1);
            ASSERT_EQ(sprite.frame(), expected) << "lastFrame " << c.lastFrame << ", call " << call;
        }
    }
}

// The frame is call * lastFrame / steps, rounded down: with 15 steps to frame 4, call 4 gives 16 /
// 15 = 1. It is not held at lastFrame, so the extra call gives 6 in the first case and 9 in the
// last.
TEST(Glide, FieldGlideStepTakesTheFrameFromTheProgress) {
    struct Case {
        int steps;
        int lastFrame;
        std::vector<int> frames;  // after each call, one more than the steps
    };
    const Case cases[] = {
        {5, 5, {1, 2, 3, 4, 5, 6}},
        {15, 4, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4}},
        {5, 8, {1, 3, 4, 6, 8, 9}},
    };
    for (const Case& c : cases) {
        Sprite sprite;
        sprite.startGlide(c.steps, c.lastFrame, 35, 35, 35, 70);
        std::vector<int> frames;
        for (int i = 0; i <= c.steps; ++i) {
            sprite.fieldGlideStep(nullptr, nullptr);
            frames.push_back(sprite.frame());
        }
        EXPECT_EQ(frames, c.frames) << c.steps << " steps to frame " << c.lastFrame;
    }
}

TEST(Glide, WithLastFrameOneTheCallerChoosesTheFrame) {
    Sprite sprite;
    sprite.setFrame(3);
    // Progress would give frame 0 and then 1, but with lastFrame 1 the choice made by setFrame
    // survives. glideStep still animates such a sprite.
    sprite.startGlide(5, 1, 0, 0, 35, 0);
    for (int i = 0; i < 6; ++i) {
        sprite.fieldGlideStep(nullptr, nullptr);
        EXPECT_EQ(sprite.frame(), 3);
    }
}

TEST(Glide, AZeroStepGlideNeitherMovesNorDividesByZero) {
    Sprite sprite;
    sprite.startGlide(0, 5, 10, 10, 50, 50);
    // The count starts at 0 and both kinds of step lower it, hence -1 and then -2.
    EXPECT_EQ(sprite.fieldGlideStep(nullptr, nullptr), -1);
    EXPECT_EQ(sprite.glideStep(nullptr, nullptr, 0, 0), -2);
    EXPECT_EQ(sprite.x(), 10);
}

}  // namespace
