// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game in a real window with SDL's disk audio driver, which writes what
// the mixer sends the device to a file in real time: the logos' music, the menu's
// music once the menu shows, the game's music with a stone's clear mixed over it,
// and silence from the quit on; and the level editor's test play, heard as a game is.
// The file's length at each key press says where in the stream the press fell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/test_support.h"
#include "window/screen_checks.h"
#include "window/sound_checks.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace fs = std::filesystem;
using namespace window_support;
using testing_support::readFile;

namespace {

constexpr int StreamRate = 44100;  // the mixer plays mono
constexpr std::size_t Tenth = StreamRate / 10;

class GameSound : public ::testing::Test {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        KNODDEL_NEEDS(testing_support::haveProgram("xdotool"), "xdotool");
        KNODDEL_NEEDS(testing_support::haveProgram("xwd"), "xwd (x11-apps)");
        testing_support::copyBuiltData(data.path());
        data.write("level/level1.dat", openFieldLevel());
    }

    // How far the device has played: the samples written so far.
    std::size_t played() const {
        std::error_code error;
        const auto bytes = fs::file_size(stream(), error);
        return error ? 0 : static_cast<std::size_t>(bytes / 2);
    }

    fs::path stream() const { return scratch / "stream.raw"; }
    fs::path errors() const { return scratch / "errors.txt"; }

    testing_support::TempDir data;
    testing_support::TempDir scratch;
};

TEST_F(GameSound, MusicAndEffectsReachTheDeviceAndEndWithTheQuit) {
    const auto menuPicture = picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    const Samples logoMusic = soundOf(data.path(), "intro4.sfx");
    const Samples menuMusic = soundOf(data.path(), "intro3.sfx");
    const Samples gameMusic = soundOf(data.path(), "game7.sfx");
    const Samples bounce = soundOf(data.path(), "game4.sfx");
    const Samples clear = soundOf(data.path(), "game3.sfx");
    ASSERT_FALSE(logoMusic.empty() || menuMusic.empty() || gameMusic.empty() || bounce.empty() || clear.empty());

    GameProcess game(KNODDEL_BINARY, {"--window", "--data", data.path().string()},
                     {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + stream().string()}, errors());
    const std::string windowId = waitForWindow("Knoddel");
    ASSERT_FALSE(windowId.empty()) << readFile(errors());
    run("xdotool windowfocus --sync " + windowId);
    pause(800);

    const std::size_t escapeToMenu = played();
    tap("Escape", 0);
    std::size_t menuShown = 0;
    for (int i = 0; i < 40 && !menuShown; ++i) {
        pause(50);
        const auto shot = screenshotWindow("Knoddel");
        if (shot && shareLike(*shot, *menuPicture, {{200, 200, 182, 182}}) > 0.98) menuShown = played();
    }
    ASSERT_NE(menuShown, 0u) << "no menu after Esc";
    pause(700);

    const std::size_t returnToPlay = played();
    tap("Return", 3000);  // the level comes in, the ball clears the stone above it
    const std::size_t escapeFromPlay = played();
    tap("Escape", 1500);  // the table of the best, without a new entry
    tap("Escape", 1200);  // the menu
    const std::size_t quit = played();
    tap("Escape", 0);
    EXPECT_EQ(game.waitForExit(10000), 0);
    const Samples samples = readSamples(stream());
    ASSERT_GT(samples.size(), quit);

    // The logos' music from the first logo on, until Esc.
    const std::size_t logos = soundStart(samples, logoMusic);
    ASSERT_NE(logos, NotFound) << "the logos' music was never played";
    EXPECT_LT(logos, escapeToMenu);

    // The menu's music starts with the menu: after Esc, and before the next key.
    const std::size_t menu = soundStart(samples, menuMusic);
    ASSERT_NE(menu, NotFound) << "the menu's music was never played";
    EXPECT_GT(menu, escapeToMenu);
    EXPECT_LT(menu, returnToPlay);

    // The game's music in play, and over it, mixed in whole from the same sample, the
    // two effects of the stone the ball clears on its way up: the clear and the bounce.
    // Nothing else is mixed over the music until Esc.
    const std::size_t music = soundStart(samples, gameMusic, returnToPlay);
    ASSERT_NE(music, NotFound) << "the game's music was never played";
    EXPECT_LT(music, escapeFromPlay);
    const Samples over = overTheMusic(samples, gameMusic, music, music, escapeFromPlay - Tenth);
    const std::vector<std::size_t> clears = effectStarts(over, mixed(clear, bounce));
    ASSERT_EQ(clears.size(), 1u) << "the stone's clear and bounce not heard over the music, or heard more than once";
    EXPECT_EQ(firstSounding(over, clears[0] + std::max(clear.size(), bounce.size())), NotFound)
        << "more than the clear mixed over the music";
    EXPECT_EQ(firstSounding(over, 0), firstSounding(over, clears[0])) << "something mixed over the music before the clear";
    EXPECT_GT(clears[0], 5 * Tenth) << "the clear came before the level had come in";

    // Esc in the menu quits: it stops the sound, waits a tenth of a second and ends, so
    // the stream ends in silence, however late a busy machine takes the key.
    EXPECT_EQ(firstSounding(samples, samples.size() - Tenth / 2), NotFound) << "sound up to the end of the stream";
    EXPECT_NE(firstSounding(samples, quit - Tenth), NotFound) << "the menu's music was already silent before the quit";
    const std::string errorText = readFile(errors());
    EXPECT_EQ(errorText.find("Fehler"), std::string::npos) << errorText;
}

// The editor reads its level, checks it after every change and plays it in the game
// it shares the device with: nothing of that may take the device away, so the test
// play (T) sounds as a game does, with the game's music from its start.
TEST_F(GameSound, TheEditorsTestPlayIsHeard) {
    const Samples gameMusic = soundOf(data.path(), "game7.sfx");
    ASSERT_FALSE(gameMusic.empty());
    scratch.write("mine.dat", openFieldLevel());
    GameProcess game(KNODDEL_BINARY, {"--window", "--data", data.path().string(), "--edit", (scratch / "mine.dat").string()},
                     {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + stream().string()}, errors());
    const std::string windowId = waitForWindow("Knoddel");
    ASSERT_FALSE(windowId.empty()) << readFile(errors());
    run("xdotool windowfocus --sync " + windowId);
    pause(800);

    const std::size_t testPlay = played();
    tap("t", 2500);  // the level in the game: its music, the ball clearing its stone
    const std::size_t playing = played();
    tap("Escape", 1000);  // out of the game, back in the editor
    tap("Escape", 0);     // nothing changed: the editor ends
    EXPECT_EQ(game.waitForExit(10000), 0);

    const Samples samples = readSamples(stream());
    ASSERT_GT(playing, testPlay + 10 * Tenth) << "the device took no samples during the test play";
    ASSERT_GE(samples.size(), playing);
    EXPECT_NE(firstSounding(samples, testPlay), NotFound) << "the test play was silent";
    const std::size_t music = soundStart(samples, gameMusic, testPlay);
    ASSERT_NE(music, NotFound) << "the game's music was never heard in the test play";
    EXPECT_LT(music, testPlay + 5 * Tenth);
    const std::string errorText = readFile(errors());
    EXPECT_EQ(errorText.find("Fehler"), std::string::npos) << errorText;
}

}  // namespace
