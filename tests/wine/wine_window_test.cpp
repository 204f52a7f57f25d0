// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a real window under wine, on an 800 x 600 X screen: it takes the
// display, shows the logos and the menu, starts a game from real key events, steers,
// and quits on Esc, with and without a sound device; a failed save's box is the
// game's own panel, closed by a click on OK; the editor takes the mouse and its keys.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "editor/level_bytes.h"
#include "levels/level_support.h"
#include "platform/enlargement.h"
#include "platform/message_panel.h"
#include "wine/wine_support.h"
#include "window/screen_checks.h"

namespace fs = std::filesystem;
using namespace wine_support;
using window_support::hold;
using window_support::pause;
using window_support::tap;

namespace {

// The pointer moved to (x, y) of the screen, which the game's display fills, and a
// button pressed and let go there (1 the left, 3 the right one).
void clickAt(int x, int y, int button = 1, int afterMs = 150) {
    window_support::run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                        std::to_string(button));
    pause(afterMs);
}

// Draws no letters and measures every text as wide as it is told: the game's panel
// for a text of that width, with the letters left out.
class BlankText : public platform::TextWriter {
public:
    explicit BlankText(int width) : width_(width) {}
    void draw(platform::Image* target, int x, int y, std::string_view, bool transparent) override {
        if (!target || transparent) return;
        for (int row = std::max(y, 0); row < std::min(y + 16, target->height()); ++row)
            for (int column = std::max(x, 0); column < std::min(x + width_, target->width()); ++column)
                target->row(row)[column] = 0;
    }

private:
    int width_;
};

constexpr platform::Pixel PanelGold = 0xF2B632;  // the panel's frame

// Where a panel in the middle of the screen begins and ends on its middle row: its
// gold frame, inside a one-pixel outline. False when there is none.
bool panelEdges(const platform::Image& shot, int& left, int& right) {
    left = right = -1;
    for (int x = 100; x < 400 && left < 0; ++x)
        if ((shot.pixel(x, 300) & 0xFFFFFF) == PanelGold) left = x - 1;
    for (int x = 699; x >= 400 && right < 0; --x)
        if ((shot.pixel(x, 300) & 0xFFFFFF) == PanelGold) right = x + 2;
    return left >= 0 && right > left;
}

// The pixels that differ between the screen and the expected picture, outside the
// given areas.
int differencesOutside(const platform::Image& shot, const platform::Image& expected,
                       const std::vector<window_support::Area>& leftOut) {
    int count = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (std::any_of(leftOut.begin(), leftOut.end(), [&](const window_support::Area& a) { return a.contains(x, y); }))
                continue;
            count += (shot.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
        }
    return count;
}

// Pixels of an area that are not the given colour: the letters written there.
int pixelsOtherThan(const platform::Image& shot, const window_support::Area& area, platform::Pixel colour) {
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) count += (shot.pixel(x, y) & 0xFFFFFF) != colour;
    return count;
}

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

// "Game Over" goes onto the shown page, and the game then only waits, five seconds,
// handling no messages: the screen shows the text during that wait, over the play
// screen it ends.
TEST_F(WineWindow, GameOverShowsOnTheScreenDuringItsWait) {
    const auto menuPicture = window_support::picture(data.path(), "spielauswahl.bmp", 800, 600);
    const auto playScreen = window_support::picture(data.path(), "hintergrund.bmp", 800, 600);
    ASSERT_TRUE(menuPicture && playScreen);
    const auto game = startWindowsGame(data.path(), {"KNODDEL_WINE_AUDIO=none"}, output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    ASSERT_TRUE(logoShown());
    tap("Escape", 300);
    ASSERT_TRUE(menuShown(*menuPicture));
    tap("Return", 2500);  // the level comes in
    tap("F3", 2500);      // two balls given up: the level starts again, each time
    tap("F3", 2500);
    tap("F3", 1500);  // the last one: "Game Over", and five seconds of nothing else
    const auto shot = screen();
    ASSERT_TRUE(shot && shot->width() == 800 && shot->height() == 600);
    const window_support::Area frame{0, 0, 600, 30};
    EXPECT_GT(window_support::shareLikeWithin(*shot, *playScreen, frame), 0.95) << "not the play screen any more"
                                                                                << kept(*shot, "game-over-late");
    const window_support::Area text{262, 244, 110, 30};
    const int white = text.width * text.height - pixelsOtherThan(*shot, text, 0xFFFFFF);
    EXPECT_GT(white, 80)
        << "no white letters where \"Game Over\" is written" << kept(*shot, "game-over");
    pause(5000);  // the name entry
    tap("Escape", 1500);
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(20000), 0) << levels::readFile(output());
}

// Where the display mode cannot be had (a 1920 x 1080 desktop under wine refuses
// 800 x 600), the game still fills the screen, as the Linux build does: the picture
// scaled to 1440 x 1080 in the middle, black bars left and right. Seen on an X
// server of its own, on the first logo (white, the logo at 220, 120 of the picture).
TEST_F(Wine, WithoutItsDisplayModeTheGameFillsTheScreenScaledWithBlackBars) {
    KNODDEL_NEEDS(testing_support::haveProgram("Xvfb"), "Xvfb");
    const window_support::OwnScreen wide(1920, 1080);
    ASSERT_TRUE(wide.ready()) << "no X server of its own";
    testing_support::TempDir data;
    testing_support::copyBuiltData(data.path());
    const auto logo = window_support::picture(data.path(), "Pardologo.bmp", 388, 330);
    ASSERT_TRUE(logo);
    const fs::path output = scratch / "wine.txt";
    const auto game = startWindowsGame(data.path(), {"KNODDEL_WINE_AUDIO=none", "DISPLAY=" + wide.display()}, output);

    // Screen points sampled all over, and where on the picture each one lies.
    const platform::Enlargement scaled(800, 600, 1920, 1080);
    ASSERT_EQ(scaled.picture(), (platform::Rect{240, 0, 1680, 1080}));
    const auto logoShare = [&](const platform::Image& shot) {
        int same = 0, total = 0;
        for (int y = 0; y < 1080; y += 6)
            for (int x = 240; x < 1680; x += 6) {
                int px = 0, py = 0;
                scaled.pagePoint(x, y, px, py);
                const bool inLogo = px >= 220 && px < 220 + 388 && py >= 120 && py < 120 + 330;
                const platform::Pixel expected = inLogo ? logo->pixel(px - 220, py - 120) : 0xFFFFFF;
                if (expected == 0xFF00FF) continue;  // the logo's see-through pixels
                ++total;
                same += (shot.pixel(x, y) & 0xFFFFFF) == expected;
            }
        return total ? static_cast<double>(same) / total : 0.0;
    };
    std::unique_ptr<platform::Image> shot;
    for (int waited = 0; waited < 15000; waited += 250) {
        shot = wide.shot();
        if (shot && shot->width() == 1920 && shot->height() == 1080 && logoShare(*shot) > 0.95) break;
        window_support::pause(250);
    }
    ASSERT_TRUE(shot && shot->width() == 1920 && shot->height() == 1080);
    EXPECT_GT(logoShare(*shot), 0.95) << "the first logo does not fill the screen's middle" << kept(*shot, "wide-logo")
                                      << "\n" << levels::readFile(output);
    int lit = 0;
    for (int y = 0; y < 1080; y += 4)
        for (const int x : {0, 100, 239, 1680, 1800, 1919}) lit += (shot->pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 0) << "the bars beside the picture are not black" << kept(*shot, "wide-bars");

    const std::string id = wide.outputOf("xdotool search --name '^Knoddel$' | head -1");
    wide.run("xdotool windowfocus --sync " + id.substr(0, id.find('\n')) + " key Escape");
    pause(1500);
    wide.run("xdotool key Escape");
    EXPECT_EQ(game->waitForExit(20000), 0) << levels::readFile(output);
}

// --window=2 on a 1280 x 1024 screen: 1600 x 1200 would be cut off, so the Windows
// game opens its window at 800 x 600 and says so, as the Linux build does.
TEST_F(Wine, AWindowTooLargeForTheScreenOpensAtTheLargestSizeThatFits) {
    KNODDEL_NEEDS(testing_support::haveProgram("Xvfb"), "Xvfb");
    const window_support::OwnScreen small(1280, 1024);
    ASSERT_TRUE(small.ready()) << "no X server of its own";
    testing_support::TempDir data;
    testing_support::copyBuiltData(data.path());
    const fs::path output = scratch / "wine.txt";
    const auto game = startWindowsGame(data.path(), {"KNODDEL_WINE_AUDIO=none", "DISPLAY=" + small.display()}, output,
                                       {"--window=2"});
    std::string id;
    for (int i = 0; i < 300 && id.empty(); ++i) {
        id = small.outputOf("xdotool search --name '^Knoddel$' 2>/dev/null | head -1");
        if (id.empty()) pause(100);
    }
    ASSERT_FALSE(id.empty()) << levels::readFile(output);
    id = id.substr(0, id.find('\n'));
    pause(1500);
    const std::string size = small.outputOf("xwininfo -id " + id + " | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'");
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &width, &height), 2) << size;
    EXPECT_LE(width, 1280);
    EXPECT_LE(height, 1024);
    EXPECT_GE(width, 800) << "the inside is 800 x 600, the frame round it";
    const std::string text = levels::readFile(output);
    EXPECT_NE(text.find("knoddel: --window=2 (1600 x 1200) does not fit on the screen"), std::string::npos) << text;
    EXPECT_NE(text.find("the window opens at 800 x 600 instead"), std::string::npos) << text;
    small.run("xdotool windowfocus --sync " + id + " key Escape");
    pause(1500);
    small.run("xdotool key Escape");
    EXPECT_EQ(game->waitForExit(20000), 0) << text;
}

// A missing picture's box says only that a picture failed: the Windows game writes
// which file and why to its error output and to the debugger.
TEST_F(WineWindow, AMissingPictureIsNamedOnTheErrorOutputAndToTheDebugger) {
    fs::remove(data / "bilder" / "spielauswahl.bmp");
    const auto game = startWindowsGame(data.path(), {"KNODDEL_WINE_AUDIO=none", "WINEDEBUG=-all,+debugstr"}, output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    ASSERT_TRUE(logoShown());
    tap("Escape", 0);  // the menu, without its picture: the box
    std::string text;
    for (int waited = 0; waited < 8000 && text.find("Fehler beim Laden des Bildes") == std::string::npos; waited += 250) {
        pause(250);
        text = levels::readFile(output());
    }
    std::string windowsPath = "Z:" + (fs::canonical(data.path()) / "bilder" / "spielauswahl.bmp").string();
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    const std::string line = "knoddel: cannot load the picture " + windowsPath + ": No such file or directory";
    EXPECT_NE(text.find(line), std::string::npos) << "not on the error output:\n" << line << "\n" << text;
    std::string quoted;  // as wine's debugger channel writes it, backslashes doubled
    for (const char c : line) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(text.find("OutputDebugStringA \"" + quoted + "\""), std::string::npos) << "not to the debugger:\n" << text;
    tap("Escape", 1500);  // closes the box
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(20000), 0) << text;
}

// A save that fails (his.dat is a folder) shows the game's own panel over the name
// entry, which stays whole around it. A click beside OK, or a press beside it let go
// on it, leaves the panel open; a click on OK closes it, and the menu comes back.
TEST_F(WineWindow, AFailedSaveShowsThePanelOverTheNameEntryTillOkIsClicked) {
    const auto menuPicture = window_support::picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    fs::create_directories(data / "his.dat");
    const auto game = startWindowsGame(data.path(), {"KNODDEL_WINE_AUDIO=none"}, output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    ASSERT_TRUE(logoShown());
    tap("Escape", 300);
    ASSERT_TRUE(menuShown(*menuPicture));
    tap("Return", 300);
    pause(2500);          // the level comes in, and its one stone scores
    tap("Escape", 1500);  // the name entry for the 10 points
    // A folder in the table's place cannot be read: the name entry says so first, and
    // OK takes that panel away before the name is saved.
    int left = 0, right = 0;
    const auto readShot = screenWhen([&](const platform::Image& s) { return panelEdges(s, left, right); }, 5000);
    ASSERT_TRUE(readShot && panelEdges(*readShot, left, right))
        << "no panel for the unreadable table" << (readShot ? kept(*readShot, "no-read-panel") : "");
    {
        BlankText readBlank(right - left - 42);
        platform::Image drawn = *readShot;
        const platform::Rect readOk = platform::drawMessagePanel(drawn, readBlank, "Fehler", "Error").okButton;
        clickAt((readOk.left + readOk.right) / 2, (readOk.top + readOk.bottom) / 2, 1, 500);
    }
    const auto entry = screen();
    ASSERT_TRUE(entry && entry->width() == 800 && entry->height() == 600);
    ASSERT_FALSE(panelEdges(*entry, left, right)) << "the read panel stayed" << kept(*entry, "read-panel-stayed");

    tap("Return", 0);
    const auto boxShot = screenWhen([&](const platform::Image& s) { return panelEdges(s, left, right); }, 5000);
    ASSERT_TRUE(boxShot && panelEdges(*boxShot, left, right)) << "no panel" << (boxShot ? kept(*boxShot, "no-panel") : "");
    EXPECT_LE(std::abs((left + right) - 800), 1) << "the panel is not in the middle: " << left << " to " << right;

    // The panel as the game draws it over the name entry, for a text as wide as the one
    // shown: everything but the letters is exactly on the screen.
    platform::Image expected = *entry;
    BlankText blank(right - left - 42);
    const platform::MessagePanel panel = platform::drawMessagePanel(expected, blank, "Fehler", "Error");
    ASSERT_EQ(panel.frame.right - panel.frame.left, right - left);
    const platform::Rect& frame = panel.frame;
    const platform::Rect& ok = panel.okButton;
    const window_support::Area caption{frame.left + 13, frame.top + 8, frame.right - frame.left - 16, 16};
    const window_support::Area line{frame.left + 21, frame.top + 47, frame.right - frame.left - 42, 16};
    const window_support::Area okLabel{ok.left + 2, ok.top + 5, ok.right - ok.left - 4, 16};
    EXPECT_EQ(frame.top, 236) << "a one-line panel";
    EXPECT_EQ(differencesOutside(*boxShot, expected, {caption, line, okLabel}), 0)
        << "the panel or the name entry around it is not as the game draws them" << kept(*boxShot, "panel")
        << kept(expected, "panel-expected");
    EXPECT_GT(pixelsOtherThan(*boxShot, caption, 0x2A3C64), 20) << "no caption";
    EXPECT_GT(pixelsOtherThan(*boxShot, line, 0x1A2438), 100) << "no text";
    EXPECT_GT(pixelsOtherThan(*boxShot, okLabel, 0x4A6496), 10) << "no OK on the button";

    const int okX = (ok.left + ok.right) / 2, okY = (ok.top + ok.bottom) / 2;
    clickAt(ok.left - 30, okY, 1, 500);
    window_support::run("xdotool mousemove " + std::to_string(ok.right + 20) + " " + std::to_string(okY) +
                        " mousedown 1 mousemove " + std::to_string(okX) + " " + std::to_string(okY) + " mouseup 1");
    pause(500);
    auto shot = screen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(differencesOutside(*shot, *boxShot, {}), 0) << "the panel closed without a click on OK" << kept(*shot, "panel-beside");

    clickAt(okX, okY, 1, 300);
    shot = menuShown(*menuPicture);
    ASSERT_TRUE(shot);
    EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "no menu after OK" << kept(*shot, "after-ok");
    EXPECT_TRUE(fs::is_directory(data / "his.dat"));
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(20000), 0) << levels::readFile(output());
}

// The editor under wine: a click places the chosen stone, a right click empties the
// cell, a drag paints every cell it passes (also one begun with a quick second press),
// a digit and Tab choose the kind, keypad Plus adds to the time. The saved file holds
// exactly that.
TEST_F(WineWindow, TheEditorTakesClicksDragsAndItsKeysAndSavesThem) {
    const fs::path file = scratch / "edited.dat";
    const auto game = startWindowsGame(data.path(), {"KNODDEL_WINE_AUDIO=none"}, output(), {"--edit", file.string()});
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    ASSERT_TRUE(screenWhen([](const platform::Image& s) { return window_support::shareNotBlack(s) > 0.5; }))
        << "no editor on the screen";
    pause(300);
    const auto cellX = [](int column) { return 35 * column + 17; };
    const auto cellY = [](int row) { return 35 * row + 17; };
    LoadedLevel level = emptyLevel();

    clickAt(cellX(3), cellY(2));  // a red colour stone, the first choice
    level.grid[3][2] = StoneColourFirst;
    clickAt(cellX(9), cellY(6));
    clickAt(cellX(9), cellY(6), 3);  // emptied again
    // A row painted by a drag, and one begun right after a click on its first cell.
    for (const int row : {10, 12}) {
        std::string drag = "xdotool mousemove " + std::to_string(cellX(2)) + " " + std::to_string(cellY(row));
        if (row == 12) drag += " click 1";
        drag += " mousedown 1";
        // Twelve colour stones in all: thirteen is a count the game's file cannot hold.
        const int last = row == 10 ? 7 : 6;
        for (int column = 3; column <= last; ++column)
            drag += " mousemove " + std::to_string(cellX(column)) + " " + std::to_string(cellY(row));
        window_support::run(drag + " mouseup 1");
        pause(150);
        for (int column = 2; column <= last; ++column) level.grid[column][row] = StoneColourFirst;
    }
    tap("5", 150);  // a red push stone
    clickAt(cellX(12), cellY(9));
    level.grid[12][9] = 5;
    tap("Tab", 150);  // the next kind, the yellow push stone
    clickAt(cellX(13), cellY(9));
    level.grid[13][9] = 6;
    tap("KP_Add", 150);
    level.timeLeft += TimeUnit;
    tap("s", 500);
    level.stonesLeft = colourStonesIn(level);

    // The whole file: the painted cells, the count of colour stones, the time.
    EXPECT_EQ(levels::readFile(file), levelFileBytes(level)) << levels::readFile(output());
    if (const auto shot = screen(); shot && HasFailure()) ADD_FAILURE() << "the editor at the end" << kept(*shot, "editor");
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(20000), 0) << levels::readFile(output());
}

}  // namespace
