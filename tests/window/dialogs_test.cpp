// The full-screen window and the message box over it, under a real X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window.h"
#include "support/test_support.h"
#include "window/window_support.h"

namespace {

using platform::Image;
using platform::Pixel;
using namespace window_support;

constexpr Pixel Blue = 0x3060A0;
constexpr Pixel Yellow = 0xFFE000;

struct Geometry {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// The geometry of the top-level window called name in the output of
// "xwininfo -root -children", e.g.   0x600003 "Error": ()  331x100+346+222  +346+222
bool findWindow(const std::string& listing, const std::string& name, Geometry& geometry) {
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t quoted = line.find("\"" + name + "\"");
        if (quoted == std::string::npos) continue;
        const std::size_t size = line.find_first_of("0123456789", line.find(')', quoted));
        if (size == std::string::npos) continue;
        return std::sscanf(line.c_str() + size, "%dx%d+%d+%d", &geometry.width, &geometry.height, &geometry.x,
                           &geometry.y) == 4;
    }
    return false;
}

class SdlFullscreenTest : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "needs an X display";
        backend = std::make_unique<platform::SdlBackend>(platform::SdlOptions{});
        services = backend->services();
        ASSERT_TRUE(services.window->create("Knoddel"));
        ASSERT_TRUE(services.display->open(800, 600));
        platform::WindowEvent event;
        while (services.window->nextEvent(event)) {
        }
    }

    std::unique_ptr<platform::SdlBackend> backend;
    platform::Services services;
};

// The picture fills the screen's height or width, keeps its shape and sits in the middle.
TEST_F(SdlFullscreenTest, PictureCoversTheDesktopInItsOwnShape) {
    auto* window = static_cast<platform::SdlWindow*>(services.window);
    EXPECT_TRUE(window->isFullscreen());
    Image& back = *services.display->back();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) back.row(y)[x] = (x < 400 ? 0x100000 : 0x200000) | (y < 300 ? 0x10 : 0x20);
    }
    services.display->flip();
    const std::unique_ptr<Image> screen = screenshotWindow("Knoddel");
    ASSERT_TRUE(screen);
    const std::unique_ptr<Image> picture = static_cast<platform::SdlDisplay*>(services.display)->readWindowPixels();
    ASSERT_TRUE(picture);
    // The scale is a fraction: on a 1920 x 1280 screen the picture is 1706.67 pixels wide.
    EXPECT_LE(std::abs(picture->width() * 600 - picture->height() * 800), 800)
        << picture->width() << " x " << picture->height();
    EXPECT_TRUE(picture->width() == screen->width() || picture->height() == screen->height());

    const int left = (screen->width() - picture->width()) / 2;
    const int top = (screen->height() - picture->height()) / 2;
    const int quarterX = picture->width() / 4;
    const int quarterY = picture->height() / 4;
    EXPECT_EQ(screen->pixel(left + quarterX, top + quarterY), 0x100010u);
    EXPECT_EQ(screen->pixel(left + 3 * quarterX, top + quarterY), 0x200010u);
    EXPECT_EQ(screen->pixel(left + quarterX, top + 3 * quarterY), 0x100020u);
    EXPECT_EQ(screen->pixel(left + 3 * quarterX, top + 3 * quarterY), 0x200020u);
}

// F1 writes nothing new but opens "Pause"; "Game Over" is written onto the visible
// page just before a box may open. Both must be on screen, the box over the game.
TEST_F(SdlFullscreenTest, MessageBoxShowsOverTheGameAndReturnsWhenClosed) {
    platform::fill(services.display->back(), Blue);
    platform::fill(services.display->primary(), Blue);
    services.display->flip();
    for (int y = 100; y < 116; ++y) {
        for (int x = 100; x < 200; ++x) services.display->primary()->row(y)[x] = Yellow;
    }

    testing_support::TempDir scratch;
    const std::string shot = (scratch / "box.xwd").string();
    const std::string listing = (scratch / "windows.txt").string();
    // While the box is open: list the windows, take a picture of the screen, then give
    // the box the keyboard and press Return.
    ASSERT_EQ(run("(sleep 0.5; xwininfo -root -children > '" + listing + "'; xwd -root -silent -out '" + shot +
                  "'; xdotool windowfocus --sync $(awk '/\"Error\"/{print $1}' '" + listing +
                  "') key Return) > /dev/null 2>&1 &"),
              0);
    const double start = wallSeconds();
    services.dialogs->messageBox("Pause", "Error");
    const double open = wallSeconds() - start;
    EXPECT_GT(open, 0.4) << "the box did not wait";
    EXPECT_LT(open, 5.0);

    std::ifstream listed(listing);
    const std::string windows((std::istreambuf_iterator<char>(listed)), std::istreambuf_iterator<char>());
    Geometry box;
    Geometry game;
    ASSERT_TRUE(findWindow(windows, "Error", box)) << windows;
    ASSERT_TRUE(findWindow(windows, "Knoddel", game)) << windows;
    EXPECT_LT(box.width, game.width);
    EXPECT_GT(box.width, 0);

    const std::unique_ptr<Image> screen = readXwd(shot);
    ASSERT_TRUE(screen);
    // Where the game's picture lies on the screen, and where a point of it shows.
    const int pictureWidth = std::min(game.width, game.height * 800 / 600);
    const int pictureHeight = pictureWidth * 600 / 800;
    const auto onScreen = [&](int x, int y) {
        return screen->pixel(game.x + (game.width - pictureWidth) / 2 + x * pictureWidth / 800,
                             game.y + (game.height - pictureHeight) / 2 + y * pictureHeight / 600);
    };
    EXPECT_EQ(onScreen(150, 108), Yellow) << "drawn onto the visible page, but not shown with the box";
    EXPECT_EQ(onScreen(20, 580), Blue);
    int boxBlue = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) boxBlue += screen->pixel(x, y) == Blue;
    }
    EXPECT_LT(boxBlue, box.width * box.height / 10) << "the box is not over the game";
}

}  // namespace
