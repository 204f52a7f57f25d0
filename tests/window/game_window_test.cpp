// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game in a real window on the X display, driven by real key events from
// xdotool, the way a player drives it: the logos, Esc to the menu, walking the
// buttons, a game steered with the cursor keys, Esc to the name entry, a name saved,
// and Esc out. Screenshots of the window at each stop show the right screen.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/message_panel.h"
#include "platform/text/ttf_text.h"
#include "support/test_support.h"
#include "window/screen_checks.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using platform::Image;
using window_support::GameProcess;
using window_support::haveDisplay;
using window_support::hold;
using window_support::pause;
using window_support::screenshotWindow;
using window_support::tap;
using window_support::waitForWindow;
using window_support::Area;
using window_support::ballColumn;
using window_support::buttonShown;
using window_support::openFieldLevel;
using window_support::picture;
using window_support::shareLike;
using window_support::shareLikeWithin;
using window_support::shareNotBlack;

namespace {

constexpr const char* WindowTitle = "Knoddel";

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        KNODDEL_NEEDS(testing_support::haveProgram("xdotool"), "xdotool");
        KNODDEL_NEEDS(testing_support::haveProgram("xwd"), "xwd (x11-apps)");
        testing_support::copyBuiltData(data.path());
        data.write("level/level1.dat", openFieldLevel());
    }

    std::unique_ptr<GameProcess> start(const std::vector<std::string>& environment,
                                       const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments{"--window", "--data", data.path().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        auto game = std::make_unique<GameProcess>(KNODDEL_BINARY, arguments, environment, errors());
        windowId = waitForWindow(WindowTitle);
        if (!windowId.empty()) window_support::run("xdotool windowfocus --sync " + windowId);
        return game;
    }

    fs::path errors() const { return scratch / "errors.txt"; }

    testing_support::TempDir data;
    testing_support::TempDir scratch;
    std::string windowId;
};

TEST_F(GameWindow, MenuGameNameEntryAndQuitWithRealKeys) {
    const auto menuPicture = picture(data.path(), "spielauswahl.bmp", 800, 600);
    const auto startButton = picture(data.path(), "buttonstart.bmp", 204, 31);
    const auto introButton = picture(data.path(), "buttonintro.bmp", 204, 31);
    const auto listButton = picture(data.path(), "buttonliste.bmp", 318, 31);
    const auto greetingButton = picture(data.path(), "buttongruss.bmp", 364, 32);
    ASSERT_TRUE(menuPicture && startButton && introButton && listButton && greetingButton);
    const std::vector<Area> buttons = {{225, 200, 102, 31}, {225, 250, 102, 31}, {200, 300, 159, 31}, {200, 350, 182, 32}};

    auto game = start({"SDL_AUDIODRIVER=dummy"});
    ASSERT_FALSE(windowId.empty()) << "no window named " << WindowTitle << "\n" << readFile(errors());

    // The logos: something is shown, and it is not the menu yet.
    pause(1200);
    auto shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 800);
    ASSERT_EQ(shot->height(), 600);
    EXPECT_GT(shareNotBlack(*shot), 0.2);
    EXPECT_LT(shareLike(*shot, *menuPicture, buttons), 0.5);

    // Esc: the menu, its picture where it belongs and the start button lit.
    tap("Escape", 1200);
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(shareLike(*shot, *menuPicture, buttons), 0.98);
    EXPECT_GT(buttonShown(*shot, *startButton, 0, 225, 200), 0.95);
    EXPECT_GT(buttonShown(*shot, *listButton, 1, 200, 300), 0.95);

    // Down twice lights the list button; up twice goes back to the start button.
    tap("Down");
    tap("Down");
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(buttonShown(*shot, *listButton, 0, 200, 300), 0.95);
    EXPECT_GT(buttonShown(*shot, *startButton, 1, 225, 200), 0.95);
    EXPECT_GT(buttonShown(*shot, *introButton, 1, 225, 250), 0.95);
    EXPECT_GT(buttonShown(*shot, *greetingButton, 1, 200, 350), 0.95);
    tap("Up");
    tap("Up");
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(buttonShown(*shot, *startButton, 0, 225, 200), 0.95);
    EXPECT_GT(buttonShown(*shot, *listButton, 1, 200, 300), 0.95);

    // Return starts a game: the play screen, not the menu.
    tap("Return", 2000);
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(shareNotBlack(*shot), 0.5);
    EXPECT_LT(shareLike(*shot, *menuPicture), 0.3);

    // The cursor keys steer: held left the ball goes to the left wall, held right
    // (3 pixels a frame) far over to the right.
    hold("Left", 3000);
    const int leftColumn = ballColumn(WindowTitle);
    hold("Right", 3000);
    const int rightColumn = ballColumn(WindowTitle);
    ASSERT_GE(leftColumn, 0) << "no ball seen";
    ASSERT_GE(rightColumn, 0) << "no ball seen";
    EXPECT_LT(leftColumn, 150);
    EXPECT_GT(rightColumn, leftColumn + 250);

    // Esc ends the game; its 10 points reach the empty table, so the name entry
    // comes, over the menu picture with the list button as its heading.
    tap("Escape", 1500);
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(buttonShown(*shot, *listButton, 0, 200, 150), 0.95);
    EXPECT_LT(buttonShown(*shot, *startButton, 0, 225, 200), 0.5);
    EXPECT_GT(shareLike(*shot, *menuPicture, {{140, 140, 520, 290}}), 0.95);

    // Up changes the first letter from "A"; Return saves; the menu comes back.
    tap("Up", 300);
    tap("Return", 1200);
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(shareLike(*shot, *menuPicture, buttons), 0.98);
    EXPECT_GT(buttonShown(*shot, *startButton, 0, 225, 200), 0.95);

    const std::string saved = readFile(data / "his.dat");
    ASSERT_EQ(saved.size(), 180u);
    EXPECT_TRUE(saved[0] == 'B' || saved[0] == 'C') << saved.substr(0, 27);
    EXPECT_EQ(saved.substr(1, 26), std::string(26, ' '));
    EXPECT_EQ(saved[27], '\0');
    EXPECT_EQ(static_cast<unsigned char>(saved[32]), 10);
    EXPECT_EQ(saved.substr(33, 3), std::string(3, '\0'));

    // The list button shows the table with the new entry; Esc goes back to the menu.
    tap("Down");
    tap("Down");
    tap("Return", 1200);
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(buttonShown(*shot, *listButton, 0, 200, 150), 0.95);
    // The first line of the table (name at x 150, score at x 350, y 200) is written
    // over the picture; the menu buttons are gone.
    const double firstName = shareLikeWithin(*shot, *menuPicture, {150, 200, 40, 25});
    const double firstScore = shareLikeWithin(*shot, *menuPicture, {350, 200, 40, 25});
    EXPECT_LT(firstName, 0.99);  // one letter, "B" or "C" as the key repeat falls: some 30 of 1000 pixels
    EXPECT_GT(firstName, 0.5);
    EXPECT_LT(firstScore, 0.97);
    EXPECT_GT(firstScore, 0.5);
    EXPECT_LT(buttonShown(*shot, *startButton, 0, 225, 200), 0.5);
    tap("Escape", 1200);
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(shareLike(*shot, *menuPicture, buttons), 0.98);
    EXPECT_GT(buttonShown(*shot, *startButton, 0, 225, 200), 0.95);

    // Esc in the menu quits.
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(10000), 0);
    const std::string errorText = readFile(errors());
    EXPECT_EQ(errorText.find("Fehler"), std::string::npos) << errorText;
}

// Real keys that must not start a game: a Return tapped during the logos (which read
// no keys), and the Return that closes the pause box in the menu, which is the box's.
// The menu still stands after each, and Esc then quits the game from there: from a
// game it would lead to the highscores instead.
class KeysThatStartNoGame : public GameWindow {
protected:
    void SetUp() override {
        GameWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        menuPicture = picture(data.path(), "spielauswahl.bmp", 800, 600);
        startButton = picture(data.path(), "buttonstart.bmp", 204, 31);
        ASSERT_TRUE(menuPicture && startButton);
        game = start({"SDL_AUDIODRIVER=dummy"});
        ASSERT_FALSE(windowId.empty()) << "no window named " << WindowTitle << "\n" << readFile(errors());
        pause(800);
    }

    void expectTheMenu(const char* after) {
        const auto shot = screenshotWindow(WindowTitle);
        ASSERT_TRUE(shot) << after;
        EXPECT_GT(shareLike(*shot, *menuPicture, buttons), 0.98) << "no menu " << after;
        EXPECT_GT(buttonShown(*shot, *startButton, 0, 225, 200), 0.95) << "no lit start button " << after;
    }

    void expectEscapeQuits() {
        tap("Escape", 0);
        EXPECT_EQ(game->waitForExit(10000), 0) << "Esc did not quit from the menu";
        const std::string errorText = readFile(errors());
        EXPECT_EQ(errorText.find("Fehler"), std::string::npos) << errorText;
    }

    const std::vector<Area> buttons = {{225, 200, 102, 31}, {225, 250, 102, 31}, {200, 300, 159, 31}, {200, 350, 182, 32}};
    std::unique_ptr<platform::Image> menuPicture;
    std::unique_ptr<platform::Image> startButton;
    std::unique_ptr<GameProcess> game;
};

TEST_F(KeysThatStartNoGame, AReturnDuringTheLogos) {
    tap("Return", 600);
    tap("Escape", 1500);
    expectTheMenu("after a Return in the logos");
    expectEscapeQuits();
}

TEST_F(KeysThatStartNoGame, TheReturnThatClosesThePauseBoxInTheMenu) {
    tap("Escape", 1500);
    expectTheMenu("after Esc in the logos");
    tap("F1", 800);
    const auto boxShot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(boxShot);
    EXPECT_LT(shareLike(*boxShot, *menuPicture, buttons), 0.95) << "no pause box over the menu";
    tap("Return", 1500);
    expectTheMenu("after the Return that closed the pause box");
    expectEscapeQuits();
}

// F1 in play: the pause box, drawn by the game over the play picture, holds everything
// still until Return closes it; then the ball moves on and the box is gone.
TEST_F(GameWindow, PauseBoxOverPlayHoldsTheGameTillItIsClosed) {
    auto game = start({"SDL_AUDIODRIVER=dummy"});
    ASSERT_FALSE(windowId.empty()) << readFile(errors());
    pause(800);
    tap("Escape", 1200);
    tap("Return", 2000);
    const auto play = screenshotWindow(WindowTitle);
    ASSERT_TRUE(play);
    Image expected = *play;
    platform::TtfTextWriter writer;
    const platform::MessagePanel panel = platform::drawMessagePanel(expected, writer, "Pause", "Error");
    const Area box{panel.frame.left + 1, panel.frame.top + 1, panel.frame.right - panel.frame.left - 2,
                   panel.frame.bottom - panel.frame.top - 2};

    tap("F1", 800);
    const auto open = screenshotWindow(WindowTitle);
    pause(400);
    const auto stillOpen = screenshotWindow(WindowTitle);
    ASSERT_TRUE(open && stillOpen);
    EXPECT_GT(shareLikeWithin(*open, expected, box), 0.99) << "the pause box in the middle of the play picture";
    EXPECT_EQ(shareLike(*stillOpen, *open), 1.0) << "something moved while the box was open";
    if (const char* folder = std::getenv("KNODDEL_SCREENSHOTS")) platform::writeBitmap((fs::path(folder) / "pause.bmp").c_str(), *open);

    tap("Return", 600);
    EXPECT_GE(ballColumn(WindowTitle), 0) << "the ball moves on";
    const auto closed = screenshotWindow(WindowTitle);
    ASSERT_TRUE(closed);
    EXPECT_LT(shareLikeWithin(*closed, expected, box), 0.5) << "the box is gone";
    // The play area moves on and the side panel counts and blinks; the wooden frame stays.
    EXPECT_GT(shareLike(*closed, *play, {{35, 35, 560, 525}, {600, 0, 200, 600}}), 0.99) << "the frame as it was";

    tap("Escape", 1500);
    tap("Escape", 1000);
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(10000), 0);
}

// With no sound device the game runs silent and otherwise as ever.
TEST_F(GameWindow, NoAudioDeviceStillPlays) {
    const auto menuPicture = picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    auto game = start({"SDL_AUDIODRIVER=no-such-driver"});
    ASSERT_FALSE(windowId.empty()) << readFile(errors());
    pause(800);
    tap("Escape", 1200);
    auto shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(shareLike(*shot, *menuPicture, {{200, 200, 182, 182}}), 0.98);
    tap("Return", 1500);
    shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_LT(shareLike(*shot, *menuPicture), 0.3);
    tap("Escape", 1500);
    tap("Escape", 1000);
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(10000), 0);
    const std::string errorText = readFile(errors());
    EXPECT_EQ(errorText.find("Fehler"), std::string::npos) << errorText;
}

// The level editor takes real mouse clicks: the pointer's place in the window is the
// cell that changes, the left button places the chosen stone, the right one empties.
TEST_F(GameWindow, EditorPlacesStonesWithRealMouseClicksAndSaves) {
    const fs::path file = scratch / "clicked.dat";
    auto game = start({"SDL_AUDIODRIVER=dummy"}, {"--edit", file.string()});
    ASSERT_FALSE(windowId.empty()) << readFile(errors());
    pause(800);
    const auto click = [&](int column, int row, int button) {
        window_support::run("xdotool mousemove --window " + windowId + " " + std::to_string(35 * column + 17) + " " +
                            std::to_string(35 * row + 17) + " click " + std::to_string(button));
        pause(150);
    };
    click(3, 2, 1);   // a red colour stone, the first choice
    click(9, 6, 1);
    tap("5", 200);    // a red push stone
    click(12, 9, 1);
    click(9, 6, 3);   // emptied again
    click(0, 7, 1);   // a push stone in the border, where a wall was
    auto shot = screenshotWindow(WindowTitle);
    ASSERT_TRUE(shot);
    EXPECT_GT(shareNotBlack(*shot), 0.5);
    tap("s", 300);
    EXPECT_FALSE(fs::exists(file)) << "a push stone in the border is an error: nothing is saved";
    // The refusal's box is the game's own, over its picture; Return closes it.
    tap("Return", 300);
    for (int i = 0; i < 8; ++i) tap("Tab", 60);  // through the kinds to the wall, 13
    click(0, 7, 1);
    tap("s", 500);
    const std::string bytes = readFile(file);
    ASSERT_EQ(bytes.size(), 5u + 17 * 36) << readFile(errors());
    const auto cell = [&](int column, int row) { return bytes[5 + 36 * row + 2 * column]; };
    EXPECT_EQ(cell(3, 2), '1');
    EXPECT_EQ(cell(12, 9), '5');
    EXPECT_EQ(cell(9, 6), '0');
    EXPECT_EQ(cell(0, 7), '=');
    EXPECT_EQ(bytes[1], 1) << "the stone count follows the colour stones";
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(5000), 0);
}

}  // namespace
