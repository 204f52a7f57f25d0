// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "play/game.h"
#include "support/fake_machine.h"
#include "shell/window.h"

namespace {

using platform::Key;

// Sends key-down messages straight to windowProc and checks what they do to the game, the sound,
// the clock and the window. The fixture opens a display on the fake machine, loads the sounds and
// then empties the audio record, so that a test sees just the calls its keys cause. press() puts
// the game into a chosen screen before the key, and waits show up as a difference in the fake
// clock. The tests without the fixture cover the clock's wrap, window creation and the quit
// message.
struct KeyCommands : testing::Test {
    fake::Machine machine;
    // Declared after machine, so the game is built when the fake already exists and is destroyed
    // before it.
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::uint32_t start = 0;

    void SetUp() override {
        machine.openDisplay();
        game->sound.load();
        machine.audio.calls.clear();
        // Read last, so that any time taken by opening the display or loading is not counted as a
        // key's wait.
        start = machine.now();
    }
    void press(ScreenState state, Key key, int lives = 3) {
        game->setScreenState(state);
        // The 4 is a marker: a later 0 shows that the key reset the step, a later 4 that it left
        // the step alone. It is set after setScreenState so that it stands whatever that call
        // does.
        game->screenStep = 4;
        game->lives = lives;
        windowProc(*game, WindowMessage::KeyDown, key);
    }
    // Counts the stops since the audio record was last emptied.
    int stops() const {
        int count = 0;
        for (const auto& call : machine.audio.calls) count += call.call == "stopAll";
        return count;
    }
};

constexpr ScreenState allStates[] = {ScreenPlay,       ScreenNextLevel, ScreenRestartLevel, ScreenNewGame,
                                     ScreenIntro,      ScreenEnding,    ScreenMenu,         ScreenHighscores,
                                     ScreenGreeting,   ScreenLogos};

TEST_F(KeyCommands, EscapeLeavesEveryScreenAfterAStopAndAHundredMilliseconds) {
    for (ScreenState state : allStates) {
        if (state == ScreenMenu) continue;
        // The record and the clock run on from one screen to the next, so both are taken afresh
        // before each key.
        machine.audio.calls.clear();
        const std::uint32_t before = machine.now();
        press(state, Key::Escape);
        // Between two levels and after a lost ball a game is still running.
        const bool gameRunning = state == ScreenPlay || state == ScreenNextLevel || state == ScreenRestartLevel;
        const ScreenState expected = gameRunning ? ScreenHighscores : ScreenMenu;
        EXPECT_EQ(game->screenState(), expected) << "from " << state;
        EXPECT_EQ(game->screenStep, 0) << "from " << state;
        EXPECT_EQ(stops(), 1) << "from " << state;
        EXPECT_EQ(machine.now(), before + 100) << "from " << state;
        // The flip record is not emptied in this loop, so a flip during an earlier screen's wait
        // would show here as well.
        EXPECT_TRUE(machine.log().flipTimes.empty()) << "from " << state;
        EXPECT_FALSE(quitPosted()) << "from " << state;
        EXPECT_EQ(machine.log().windowDestroys, 0);
    }
}

TEST_F(KeyCommands, EscapeInTheMenuQuits) {
    press(ScreenMenu, Key::Escape);
    EXPECT_EQ(machine.log().windowDestroys, 1);
    EXPECT_TRUE(quitPosted());
    // Leaving the menu also releases the display: the three shared pointers are null afterwards,
    // and the display was closed once.
    EXPECT_EQ(directDraw, nullptr);
    EXPECT_EQ(primarySurface, nullptr);
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_EQ(machine.log().displayCloses, 1);
    // The steps after the destroy still run: a second stop and the wait.
    EXPECT_EQ(stops(), 2);
    EXPECT_EQ(machine.now(), start + 100);
    EXPECT_EQ(game->screenState(), ScreenMenu);
}

TEST_F(KeyCommands, F1ShowsThePauseBoxInEveryScreen) {
    for (ScreenState state : allStates) {
        // Boxes pile up in the fake; without this the count would be 2 at the second screen.
        machine.backend.dialogs().clearMessages();
        press(state, Key::F1);
        ASSERT_EQ(machine.boxes().size(), 1u);
        EXPECT_EQ(machine.boxes()[0].text, "Pause");
        EXPECT_EQ(machine.boxes()[0].caption, "Error");
        EXPECT_EQ(game->screenState(), state);
        EXPECT_EQ(game->screenStep, 4);
    }
    EXPECT_TRUE(machine.audio.calls.empty());
}

// From 3 lives the key leaves 2 and asks for a restart, with no sound, text or wait.
TEST_F(KeyCommands, F3WithLivesLeftRestartsTheLevel) {
    press(ScreenPlay, Key::F3, 3);
    EXPECT_EQ(game->screenState(), ScreenRestartLevel);
    EXPECT_EQ(game->lives, 2);
    EXPECT_EQ(machine.now(), start) << "no wait";
    EXPECT_TRUE(machine.audio.calls.empty());
    EXPECT_TRUE(machine.text.calls.empty());
}

TEST_F(KeyCommands, F3OnTheLastLifeIsGameOver) {
    press(ScreenPlay, Key::F3, 1);
    EXPECT_EQ(game->screenState(), ScreenHighscores);
    EXPECT_EQ(game->lives, 0);
    EXPECT_EQ(game->screenStep, 0);
    // The stop has to come first, or it would cut off the effect that was just started.
    ASSERT_EQ(machine.audio.calls.size(), 2u);
    EXPECT_EQ(machine.audio.calls[0].call, "stopAll");
    EXPECT_EQ(machine.audio.calls[1].call, "effect");
    // The game-over effect is the second file loaded, "game5.sfx".
    EXPECT_EQ(machine.audio.fileOf(machine.audio.calls[1].handle), "media/game5.sfx");
    ASSERT_EQ(machine.text.calls.size(), 1u);
    const auto& text = machine.text.calls[0];
    EXPECT_EQ(text.text, "Game Over");
    EXPECT_EQ(text.x, 270);
    EXPECT_EQ(text.y, 250);
    EXPECT_TRUE(text.transparent);
    EXPECT_TRUE(text.outlined) << "no edge: the picture behind it may be as bright as the letters";
    // The text goes to the primary surface, in DirectDraw the visible one, and not to the back
    // buffer, so it shows without a flip.
    EXPECT_EQ(text.target, primarySurface);
    // The screen time is taken before the wait: it still equals start when the clock has moved on
    // by 5000 ms.
    EXPECT_EQ(game->screenTime, start);
    EXPECT_EQ(machine.now(), start + 5000);
}

TEST_F(KeyCommands, EveryF3KeyDownLosesALife) {
    game->lives = 3;
    game->setScreenState(ScreenPlay);
    windowProc(*game, WindowMessage::KeyDown, Key::F3);
    // The first F3 left the game in the restart screen, where a second one would be ignored. Back
    // in play it counts again, and lives go from 3 over 2 to 1.
    game->setScreenState(ScreenPlay);  // the restart ran between the repeats
    windowProc(*game, WindowMessage::KeyDown, Key::F3);
    EXPECT_EQ(game->lives, 1);
    EXPECT_EQ(game->screenState(), ScreenRestartLevel);
}

TEST_F(KeyCommands, F3OutsidePlayDoesNothing) {
    for (ScreenState state : allStates) {
        if (state == ScreenPlay) continue;
        // One life is the case that would end the game in play, and 0 would go negative if the key
        // took a life here.
        for (int lives : {0, 1, 3}) {
            press(state, Key::F3, lives);
            EXPECT_EQ(game->screenState(), state);
            EXPECT_EQ(game->lives, lives);
            EXPECT_EQ(game->screenStep, 4);
        }
    }
    EXPECT_TRUE(machine.audio.calls.empty());
    EXPECT_EQ(machine.now(), start) << "no wait";
    EXPECT_TRUE(machine.text.calls.empty());
}

TEST(KeyCommandWaits, RunAcrossTheClockWrap) {
    // The clock starts 64 ms before its wrap, so the 5000 ms wait ends at 4936. A wait that simply
    // compared the clock with that end time would be over at once.
    fake::Machine machine({.clockStart = 0xFFFFFFC0u});
    machine.openDisplay();
    auto game = std::make_unique<Game>();
    game->sound.load();
    game->setScreenState(ScreenPlay);
    game->lives = 1;
    windowProc(*game, WindowMessage::KeyDown, Key::F3);
    EXPECT_EQ(game->screenState(), ScreenHighscores);
    EXPECT_EQ(machine.now(), 0xFFFFFFC0u + 5000u);
    EXPECT_LT(machine.now(), 5000u);
}

TEST(Window, TheWindowIsTitledKnoddel) {
    fake::Machine machine;
    EXPECT_EQ(createMainWindow(), machine.window());
    EXPECT_EQ(machine.log().title, "Knoddel");
    machine.faults().noWindow = true;
    EXPECT_EQ(createMainWindow(), nullptr);
    // The fake still exists here but is no longer installed, so no window can come from it.
    platform::install({});
    EXPECT_EQ(createMainWindow(), nullptr);
}

TEST(Window, TheQuitMessageIsPostedOnceAndTakenOnce) {
    // The quit message is shared by the whole process; one left by an earlier test would break the
    // first check.
    clearQuitMessage();
    EXPECT_FALSE(quitPosted());
    postQuitMessage();
    EXPECT_TRUE(quitPosted());
    clearQuitMessage();
    EXPECT_FALSE(quitPosted());
}

}  // namespace
