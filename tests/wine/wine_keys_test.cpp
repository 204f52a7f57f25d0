// SPDX-License-Identifier: GPL-3.0-or-later
// Keys of the Windows build under wine that must start no game: a Return during the
// logos, the Return that closes the pause box (the game's own panel) in the menu, and
// Alt+Enter, which switches the display to a window and back.
#include <string>
#include <unordered_set>

#include "levels/level_support.h"
#include "wine/wine_support.h"
#include "window/screen_checks.h"

using namespace wine_support;
using window_support::pause;
using window_support::tap;

namespace {

// The share of an area's pixels whose colour the picture holds somewhere: a picture
// shown enlarged or shrunk, pixel for pixel from its own, still scores near 1.
double shareOfColoursOf(const platform::Image& shot, const platform::Image& picture, const window_support::Area& area) {
    std::unordered_set<platform::Pixel> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y) & 0xFFFFFF);
    int same = 0, total = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            ++total;
            same += colours.count(shot.pixel(x, y) & 0xFFFFFF) > 0;
        }
    return total ? static_cast<double>(same) / total : 0.0;
}

class WineKeys : public WineWindow {
protected:
    void SetUp() override {
        WineWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        menuPicture = window_support::picture(data.path(), "spielauswahl.bmp", 800, 600);
        ASSERT_TRUE(menuPicture);
        game = startWindowsGame(data.path(), {}, output());
        ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
        ASSERT_TRUE(logoShown()) << "the first logo is not on the screen";
    }

    double menuShare() {
        const auto shot = screen();
        return shot && shot->width() == 800 ? window_support::shareLike(*shot, *menuPicture, Buttons) : 0.0;
    }

    // The menu is on the screen and stays there for a second and a half: no game began.
    void expectTheMenuStays(const std::string& after) {
        const auto shot = menuShown(*menuPicture);
        ASSERT_TRUE(shot) << "no screen " << after;
        EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "no menu " << after << kept(*shot, "menu");
        pause(1500);
        const auto later = screen();
        ASSERT_TRUE(later);
        EXPECT_GT(window_support::shareLike(*later, *menuPicture, Buttons), 0.98)
            << "the menu went away " << after << kept(*later, "menu-later");
    }

    // Esc quits from the menu; from a game it would lead to the highscores instead.
    void expectEscapeQuits() {
        tap("Escape", 0);
        EXPECT_EQ(game->waitForExit(20000), 0) << "Esc did not quit from the menu\n" << levels::readFile(output());
        EXPECT_EQ(levels::readFile(output()).find("Fehler"), std::string::npos) << levels::readFile(output());
    }

    std::unique_ptr<platform::Image> menuPicture;
    std::unique_ptr<window_support::GameProcess> game;
};

TEST_F(WineKeys, AReturnDuringTheLogosStartsNoGame) {
    tap("Return", 500);
    tap("Escape", 300);
    expectTheMenuStays("after a Return in the logos");
    expectEscapeQuits();
}

TEST_F(WineKeys, TheReturnThatClosesThePauseBoxStartsNoGame) {
    tap("Escape", 300);
    expectTheMenuStays("after Esc in the logos");
    tap("F1", 800);
    const auto box = screen();
    ASSERT_TRUE(box);
    // The panel covers the middle of the menu.
    EXPECT_LT(window_support::shareLikeWithin(*box, *menuPicture, {300, 260, 200, 80}), 0.5)
        << "no pause box over the menu" << kept(*box, "box");
    tap("Return", 300);
    expectTheMenuStays("after the Return that closed the pause box");
    expectEscapeQuits();
}

TEST_F(WineKeys, AltEnterSwitchesToAWindowAndBackAndStartsNoGame) {
    tap("Escape", 300);
    expectTheMenuStays("after Esc in the logos");
    window_support::run("xdotool key alt+Return");
    pause(1500);
    const auto windowed = screen();
    ASSERT_TRUE(windowed);
    // The window's title bar lies over the top of the screen, where the full screen
    // shows the menu's sky.
    EXPECT_LT(window_support::shareLikeWithin(*windowed, *menuPicture, {0, 0, 800, 16}), 0.5)
        << "no window's frame: the screen still shows the full-screen menu" << kept(*windowed, "windowed");
    // The window on this 800 x 600 screen holds the menu shrunk to fit, frame and all.
    EXPECT_GT(shareOfColoursOf(*windowed, *menuPicture, {100, 100, 600, 400}), 0.9)
        << "the window does not show the menu" << kept(*windowed, "windowed");
    window_support::run("xdotool key alt+Return");
    expectTheMenuStays("after Alt+Enter twice");
    expectEscapeQuits();
}

}  // namespace
