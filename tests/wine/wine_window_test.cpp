// The game in a real window under wine, on an 800 x 600 X screen: it takes the
// display, shows the logos and the menu, starts a game from real key events, steers,
// and quits on Esc, with and without a sound device.
#include <string>

#include "levels/level_support.h"
#include "wine/wine_support.h"
#include "window/screen_checks.h"

namespace fs = std::filesystem;
using namespace wine_support;
using window_support::hold;
using window_support::pause;
using window_support::tap;

namespace {

TEST_F(WineWindow, TakesTheDisplayShowsLogosAndMenuPlaysSteeredAndQuits) {
    const auto menuPicture = window_support::picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    const auto game = startWindowsGame(data.path(), {}, output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    EXPECT_TRUE(logoShown()) << "the first logo is not on the screen";

    tap("Escape", 300);
    auto shot = menuShown(*menuPicture);
    ASSERT_TRUE(shot);
    EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "no menu after Esc" << kept(*shot, "menu");
    // The menu stays whole while it waits for a key.
    for (int i = 0; i < 6; ++i) {
        pause(90);
        shot = screen();
        ASSERT_TRUE(shot);
        EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "the menu moved" << kept(*shot, "menu-moved");
    }

    tap("Return", 300);
    shot = screenWhen([&](const platform::Image& s) { return window_support::shareLike(s, *menuPicture) < 0.3; });
    ASSERT_TRUE(shot);
    EXPECT_LT(window_support::shareLike(*shot, *menuPicture), 0.3) << "no game after Return" << kept(*shot, "play");
    EXPECT_GT(window_support::shareNotBlack(*shot), 0.5);
    pause(2500);  // the level comes in

    // Every picture shows the play area where it belongs: between two of them only the
    // ball moves. A page shown a few pixels off (wine showed every other page of a
    // flip chain so) moves the whole field, walls and all.
    int movesSeen = 0;
    for (int i = 0; i < 10; ++i) {
        const auto moved = window_support::movedArea("Knoddel");
        if (!moved) continue;  // the same picture caught twice
        ++movesSeen;
        EXPECT_TRUE(moved->width < 100 && moved->height < 100)
            << "more than the ball moved: " << moved->width << " x " << moved->height << " at " << moved->left
            << ", " << moved->top;
    }
    EXPECT_GE(movesSeen, 3) << "the ball was seen to move in only " << movesSeen << " of 10 pairs of pictures";

    hold("Left", 3000);
    const int leftColumn = ballColumnSoon();
    hold("Right", 3000);
    const int rightColumn = ballColumnSoon();
    ASSERT_GE(leftColumn, 0) << "no ball seen";
    ASSERT_GE(rightColumn, 0) << "no ball seen";
    EXPECT_LT(leftColumn, 150);
    EXPECT_GT(rightColumn, leftColumn + 250);

    tap("Escape", 2000);  // the name entry for the 10 points
    tap("Return", 300);   // saves the name; the menu comes back
    shot = menuShown(*menuPicture);
    ASSERT_TRUE(shot);
    EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "no menu after the name entry"
                                                                           << kept(*shot, "menu-again");
    EXPECT_EQ(fs::file_size(data / "his.dat"), 180u);
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(20000), 0) << levels::readFile(output());
    EXPECT_EQ(levels::readFile(output()).find("Fehler"), std::string::npos) << levels::readFile(output());
}

TEST_F(WineWindow, WithoutASoundDeviceTheGamePlaysSilent) {
    const auto menuPicture = window_support::picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    const auto game = startWindowsGame(data.path(), {"KNODDEL_WINE_AUDIO=none"}, output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    EXPECT_TRUE(logoShown());
    tap("Escape", 300);
    auto shot = menuShown(*menuPicture);
    ASSERT_TRUE(shot);
    EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << kept(*shot, "silent-menu");
    tap("Return", 300);
    shot = screenWhen([&](const platform::Image& s) { return window_support::shareLike(s, *menuPicture) < 0.3; });
    ASSERT_TRUE(shot);
    EXPECT_LT(window_support::shareLike(*shot, *menuPicture), 0.3);
    pause(2500);
    tap("Escape", 1500);
    tap("Escape", 1500);
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(20000), 0) << levels::readFile(output());
    const std::string text = levels::readFile(output());
    EXPECT_NE(text.find("no sound device"), std::string::npos) << text;
    EXPECT_EQ(text.find("Fehler"), std::string::npos) << text;
}

}  // namespace
