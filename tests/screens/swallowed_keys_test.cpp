// SPDX-License-Identifier: GPL-3.0-or-later
// Keys that a message box or a screen change took: the screen that reads the keyboard
// next must not act on them. A player closes the pause box with Enter, or taps Enter
// while the logos run, and the menu below stays where it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "screen_world.h"
#include "screens/menu_steps.h"
#include "shell/window.h"

using namespace screens_test;

namespace {

constexpr std::uint32_t BoxOpenMs = 600;

class SwallowedKeys : public testing::Test {
protected:
    // F1's pause box, open for a while, and Enter tapped and let go while it is open.
    void pauseAndCloseWithEnter() {
        world.backend.dialogs().keepBoxesOpenFor(BoxOpenMs);
        world.pressAt(world.now() + BoxOpenMs / 2, "Return");
        windowProc(*world.game, WindowMessage::KeyDown, platform::Key::F1);
        ASSERT_EQ(world.boxes().size(), 1u);
        EXPECT_EQ(world.boxes()[0].text, "Pause");
    }
    // A second of passes, far more than any screen waits between two reads.
    void aSecondLater() {
        const std::uint32_t end = world.now() + 1000;
        ASSERT_TRUE(world.passUntil([&] { return static_cast<std::int32_t>(world.now() - end) >= 0; }, 1000));
    }
    ScreenWorld world;
};

TEST_F(SwallowedKeys, EnterThatClosesThePauseBoxDoesNotStartAGameFromTheMenu) {
    world.game->setScreenState(ScreenMenu);
    world.game->screenStep = 0;
    world.passes(3);
    ASSERT_EQ(world.game->screenStep, MenuWaitInput);
    pauseAndCloseWithEnter();
    aSecondLater();
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_EQ(world.game->screenStep, MenuWaitInput) << "the menu took the box's Enter";
    EXPECT_EQ(world.game->screenCounter, SelectStart);
}

TEST_F(SwallowedKeys, EnterThatClosesThePauseBoxDoesNotSaveTheNameEarly) {
    world.game->score = 4711;
    world.game->setScreenState(ScreenHighscores);
    world.game->screenStep = 0;
    ASSERT_TRUE(world.passUntil([&] { return world.game->screenStep == MenuEditName; }, 10));
    pauseAndCloseWithEnter();
    aSecondLater();
    EXPECT_EQ(world.game->screenState(), ScreenHighscores);
    EXPECT_EQ(world.game->screenStep, MenuEditName) << "the name entry took the box's Enter";
    EXPECT_EQ(world.game->score, 4711);
}

// The name entry's save fails: its error box, closed with Enter, hands over to the
// menu, which must not take that Enter for its start button.
TEST_F(SwallowedKeys, EnterThatClosesAnErrorBoxDoesNotReachTheMenuBelow) {
    std::filesystem::create_directory(world.dir / "his.dat");  // no table can be written there
    world.game->score = 730;
    world.game->setScreenState(ScreenHighscores);
    world.game->screenStep = 0;
    ASSERT_TRUE(world.passUntil([&] { return world.game->screenStep == MenuEditName; }, 10));
    world.press(false, false, false, false, true);  // Enter saves
    ASSERT_EQ(world.game->screenStep, MenuSaveEntry);
    world.backend.dialogs().keepBoxesOpenFor(BoxOpenMs);
    world.pressAt(world.now() + BoxOpenMs / 2, "Return");
    world.pass();
    ASSERT_FALSE(world.boxes().empty());
    EXPECT_EQ(world.boxes().back().text, "Fehler beim Schreiben der histore");
    aSecondLater();
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_EQ(world.game->screenStep, MenuWaitInput) << "the menu took the error box's Enter";
}

// The logos never read the keyboard: an Enter tapped there is gone when the menu comes.
TEST_F(SwallowedKeys, EnterTappedDuringTheLogosDoesNotStartAGameInTheMenu) {
    world.game->setScreenState(ScreenLogos);
    world.game->screenStep = 0;
    world.passes(5);
    world.pressAt(world.now() + 50, "Return");
    const std::uint32_t later = world.now() + 300;
    ASSERT_TRUE(world.passUntil([&] { return static_cast<std::int32_t>(world.now() - later) >= 0; }, 1000));
    ASSERT_EQ(world.game->screenState(), ScreenLogos);
    world.escape();
    ASSERT_EQ(world.game->screenState(), ScreenMenu);
    aSecondLater();
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_EQ(world.game->screenStep, MenuWaitInput) << "the menu took the logos' Enter";
}

// What the rule must keep: an Enter tapped in the menu's own pause between two reads.
TEST_F(SwallowedKeys, EnterTappedInTheMenuBetweenTwoReadsStillTakesTheButton) {
    world.game->setScreenState(ScreenMenu);
    world.game->screenStep = 0;
    world.passes(3);
    ASSERT_EQ(world.game->screenStep, MenuWaitInput);
    world.pressAt(world.now() + 20, "Return");
    ASSERT_TRUE(world.passUntil([&] { return world.game->screenState() != ScreenMenu; }, 200));
    EXPECT_EQ(world.game->screenState(), ScreenNewGame);
}

}  // namespace
