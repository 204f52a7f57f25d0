// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "play_world.h"

using namespace play_test;

namespace {

// The eyes tick once per play frame, at each refresh of the display.
class Eyes : public testing::Test {
protected:
    void SetUp() override {
        world.writeLevelFile(1, levelText(50, 10, 50, 50, 0, framed({})));
        world.startGame(1);
    }
    void tick() {
        world.waitForRefresh();
        game().eyeEvent(EyeTick, 0);
    }
    // The ticks after the clock reading from until the first one more than ms later.
    int ticksToPass(std::uint32_t from, std::uint32_t ms) const {
        int ticks = 1;
        while (world.afterFlips(from, ticks) - from <= ms) ++ticks;
        return ticks;
    }
    // Ticks until the state machine enters the given state (at most limit ticks).
    int ticksUntil(int state, int limit = 1000) {
        int ticks = 0;
        while (game().screenStep != state && ticks < limit) {
            tick();
            ++ticks;
        }
        return ticks;
    }
    std::string eye1Frames(int ticks) {
        std::string frames;
        for (int i = 0; i < ticks; ++i) {
            tick();
            frames += static_cast<char>('0' + game().eye1.frame());
        }
        return frames;
    }
    Game& game() { return *world.game; }
    PlayWorld world;
};

TEST_F(Eyes, PlacedAtRestOnBothPages) {
    Game& g = game();
    EXPECT_EQ(g.screenStep, 0);
    EXPECT_EQ(g.eye1.x(), 652);
    EXPECT_EQ(g.eye1.y(), 379);
    EXPECT_EQ(g.eye1.olderX(), 652);
    EXPECT_EQ(g.eye2.x(), 685);
    EXPECT_EQ(g.eye2.previousY(), 377);
    EXPECT_EQ(g.eye1.frame(), 0);
    EXPECT_EQ(g.eye2.frame(), 0);
    for (const platform::Image* page : {primarySurface, backBuffer}) {
        EXPECT_EQ(page->pixel(652 + 5, 379 + 5), frameColour(SheetEye1, 0));
        EXPECT_EQ(page->pixel(685 + 5, 377 + 5), frameColour(SheetEye2, 0));
    }
}

// An animation of 0 ms: closed eyes, a pause of just over 500 ms, one tick of the
// animation, closed again, another pause, then rest: about one second in all.
TEST_F(Eyes, ZeroLengthAnimationStillRunsItsFrame) {
    Game& g = game();
    const std::uint32_t closed = world.now();
    g.eyeEvent(EyeRoll, 0);
    EXPECT_EQ(g.screenStep, 1);
    EXPECT_EQ(g.eye1.frame(), 8);
    EXPECT_EQ(g.eye2.frame(), 8);
    EXPECT_EQ(primarySurface->pixel(652 + 5, 379 + 5), frameColour(SheetEye1, 8));
    // The pause ends on the first tick more than 500 ms after the eyes closed; the
    // roll runs one tick, the eyes close on the next and pause again from there.
    const int firstPause = ticksToPass(closed, 500);
    const int secondPause = ticksToPass(world.afterFlips(closed, firstPause + 2), 500);
    std::vector<int> expected(firstPause - 1, 1);
    expected.push_back(4);
    expected.push_back(2);
    expected.push_back(1);
    expected.insert(expected.end(), secondPause - 1, 1);
    expected.push_back(3);
    expected.push_back(0);
    std::vector<int> states;
    while (states.size() < expected.size()) {
        tick();
        states.push_back(g.screenStep);
    }
    EXPECT_EQ(states, expected);
    EXPECT_EQ(g.eye1.frame(), 0);
    EXPECT_EQ(primarySurface->pixel(685 + 5, 377 + 5), frameColour(SheetEye2, 0));
}

TEST_F(Eyes, RollLoopsFramesZeroToSevenFourTicksEach) {
    game().eyeEvent(EyeRoll, 9000);
    ticksUntil(4);
    EXPECT_EQ(eye1Frames(34), "0000111122223333444455556666777700");
    EXPECT_EQ(game().eye2.frame(), game().eye1.frame());
}

TEST_F(Eyes, AnimationEndsAfterItsDuration) {
    Game& g = game();
    g.eyeEvent(EyeRoll, 1000);
    ticksUntil(4);
    EXPECT_EQ(ticksUntil(2), ticksToPass(world.now(), 1000));
    EXPECT_EQ(g.screenCounter, 3);
    EXPECT_EQ(g.eyeDuration, 500);
}

TEST_F(Eyes, SweepRunsBackAndForthAndKeepsFrameNineBeyondTheSheet) {
    Game& g = game();
    g.eyeEvent(EyeSweep, 9000);
    ticksUntil(5);
    std::vector<int> values;
    for (int i = 0; i < 60; ++i) {
        values.push_back(g.screenValue);
        tick();
        if (g.eye1.frame() == 10) {
            // Frame 10 lies beyond the sheet: the page keeps frame 9.
            EXPECT_EQ(backBuffer->pixel(652 + 5, 379 + 5), frameColour(SheetEye1, 9));
        }
    }
    std::vector<int> expected;
    for (int v = 0; v <= 28; ++v) expected.push_back(v);
    for (int v = 27; v >= 0; --v) expected.push_back(v);
    for (int v = 1; v <= 3; ++v) expected.push_back(v);
    EXPECT_EQ(values, expected);
}

TEST_F(Eyes, StareHoldsRandomFramesForHalfTheParam) {
    Game& g = game();
    g.eyeEvent(EyeStare, 1001);
    EXPECT_EQ(g.eyeDuration, 500);
    ticksUntil(6);
    tick();
    EXPECT_GE(g.eye1.frame(), 0);
    EXPECT_LT(g.eye1.frame(), 7);
    EXPECT_EQ(g.eye1.frame(), g.screenValue);
    EXPECT_EQ(g.eye2.frame(), g.eyeFlag);
    EXPECT_LT(g.eyeFlag, 7);
}

TEST_F(Eyes, GlanceChangesFramesAtZeroSevenAndFourteen) {
    game().eyeEvent(EyeGlanceSame, 9000);
    ticksUntil(8);
    // Counter 0..14 and back; each new frame is set after drawing.
    EXPECT_EQ(eye1Frames(29), "00000009999999444444499999990");
}

TEST_F(Eyes, CrossGlanceMirrorsTheEyes) {
    Game& g = game();
    g.eyeEvent(EyeGlanceCross, 9000);
    ticksUntil(9);
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 15; ++i) {
        tick();
        if (i == 0 || i == 7 || i == 14) seen.emplace_back(g.eye1.frame(), g.eye2.frame());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 6}, {9, 9}, {6, 2}}));
}

TEST_F(Eyes, WinkClosesOneEyeAtATime) {
    Game& g = game();
    g.eyeEvent(EyeWink, 9000);
    ticksUntil(10);
    tick();
    EXPECT_EQ(g.eye2.frame(), 8);
    EXPECT_LT(g.eye1.frame(), 7);
    for (int i = 0; i < 35; ++i) tick();
    EXPECT_EQ(g.eye1.frame(), 8);
    EXPECT_LT(g.eye2.frame(), 7);
    EXPECT_EQ(g.eyeFlag, 1);
}

TEST_F(Eyes, FollowBallLooksWhereTheBallIs) {
    Game& g = game();
    g.eyeEvent(EyeFollowBall, 9000);
    ticksUntil(11);
    std::vector<int> frames;
    for (int y : {40, 199, 200, 399, 400, 537}) {
        g.ballY = y;
        tick();
        frames.push_back(g.eye1.frame());
        EXPECT_EQ(g.eye2.frame(), 8);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 3, 4, 4, 5, 5}));
}

TEST_F(Eyes, OtherEventsOnlyTick) {
    Game& g = game();
    g.eyeEvent(EyeSweep, 4000);
    for (int event : {static_cast<int>(EyeTick), 3, 12, 40, -1}) {
        const int counter = g.screenCounter, duration = g.eyeDuration, step = g.screenStep;
        world.waitForRefresh();
        g.eyeEvent(event, 777);
        EXPECT_EQ(g.screenCounter, counter) << event;
        EXPECT_EQ(g.eyeDuration, duration) << event;
        EXPECT_EQ(g.screenStep, step) << event;  // still pausing
    }
}

TEST_F(Eyes, NewEventReplacesARunningAnimation) {
    Game& g = game();
    g.eyeEvent(EyeRoll, 9000);
    ticksUntil(4);
    for (int i = 0; i < 10; ++i) tick();
    g.eyeEvent(EyeGlanceSame, 300);
    EXPECT_EQ(g.screenStep, 1);
    EXPECT_EQ(g.screenCounter, EyeGlanceSame);
    EXPECT_EQ(g.screenValue, 0);
    g.eyeEvent(EyeReset, 0);
    EXPECT_EQ(g.screenStep, 0);
    EXPECT_EQ(g.screenCounter, 0);
    EXPECT_EQ(g.screenValue, 0);
}

// Left to themselves, the eyes come alive now and then during play.
TEST_F(Eyes, PlayStartsRandomAnimations) {
    Game& g = game();
    g.timeLeft = 12600;
    int started = 0;
    int last = g.screenStep;
    for (int i = 0; i < 20000; ++i) {
        world.frames(1);
        started += last == 0 && g.screenStep != 0;
        last = g.screenStep;
    }
    EXPECT_GE(started, 3);
    EXPECT_LE(started, 60);  // about one in 900 frames while time is left
}

}  // namespace
