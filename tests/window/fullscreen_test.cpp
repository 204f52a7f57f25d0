// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+Enter and F11 switch the window to desktop full screen and back; a window of
// any size shows the whole picture in its own shape with black bars, by whole
// factors with --integer-scale; the pointer hides in full screen only.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window.h"
#include "window/sdl_setup.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace {

using platform::Image;
using window_support::eventsWithin;
using window_support::haveDisplay;
using window_support::openWindowAndDisplay;
using window_support::run;
using window_support::windowedBackend;

class SdlFullscreenToggleTest : public testing::Test {
protected:
    void open(bool integerScale = false) {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        platform::SdlOptions options;
        options.integerScale = integerScale;
        backend = windowedBackend(options);
        services = backend->services();
        ASSERT_TRUE(openWindowAndDisplay(services, 800, 600, true));
        window()->hideCursor();
        // Left half red, right half blue: any part of the picture lost or squeezed shows.
        Image& back = *services.display->back();
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) back.row(y)[x] = x < 400 ? 0xC00000 : 0x0000C0;
        }
        services.display->flip();
        ASSERT_EQ(run("xdotool search --name '^Knoddel$' windowfocus --sync"), 0);
        pump(50);
    }

    void TearDown() override {
        if (backend) run("xdotool keyup alt Return 2>/dev/null");
    }

    platform::SdlWindow* window() { return static_cast<platform::SdlWindow*>(services.window); }
    platform::SdlDisplay* display() { return static_cast<platform::SdlDisplay*>(services.display); }

    void pump(int milliseconds) { eventsWithin(services, milliseconds); }

    // The window resized as a window manager would, and the picture it then shows.
    std::unique_ptr<Image> pictureAfterResizeTo(int width, int height) {
        if (run("xdotool search --name '^Knoddel$' windowsize --sync " + std::to_string(width) + " " +
                std::to_string(height)) != 0)
            return nullptr;
        pump(150);
        return display()->readWindowPixels();
    }

    // Runs until the window's full-screen state is the one wanted, or a second passes.
    bool waitForFullscreen(bool wanted) {
        for (int i = 0; i < 50 && window()->isFullscreen() != wanted; ++i) pump(20);
        pump(100);  // the size change settles
        return window()->isFullscreen() == wanted;
    }

    struct Size {
        int width, height;
    };
    Size windowSize() {
        Size size{0, 0};
        SDL_GetWindowSize(window()->handle(), &size.width, &size.height);
        return size;
    }

    // The shown picture is all red on the left and all blue on the right half.
    void expectWholePicture(const Image& picture) {
        const int middle = picture.width() / 2;
        for (int y : {0, picture.height() / 2, picture.height() - 1}) {
            EXPECT_EQ(picture.pixel(0, y), 0xC00000u) << y;
            EXPECT_EQ(picture.pixel(middle - 2, y), 0xC00000u) << y;
            EXPECT_EQ(picture.pixel(middle + 2, y), 0x0000C0u) << y;
            EXPECT_EQ(picture.pixel(picture.width() - 1, y), 0x0000C0u) << y;
        }
    }

    std::unique_ptr<platform::SdlBackend> backend;
    platform::Services services;
};

TEST_F(SdlFullscreenToggleTest, AltEnterAndF11SwitchToFullScreenAndBack) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_FALSE(window()->isFullscreen());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "a window shows the pointer";
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);

    for (const char* keys : {"alt+Return", "F11"}) {
        SCOPED_TRACE(keys);
        ASSERT_EQ(run(std::string("xdotool key ") + keys), 0);
        ASSERT_TRUE(waitForFullscreen(true));
        EXPECT_EQ(windowSize().width, desktop.w);
        EXPECT_EQ(windowSize().height, desktop.h);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "full screen hides the pointer";
        std::unique_ptr<Image> picture = display()->readWindowPixels();
        ASSERT_TRUE(picture);
        // The picture keeps its 4:3 shape on the desktop.
        EXPECT_NEAR(picture->width() * 3.0 / picture->height(), 4.0, 0.02);
        EXPECT_TRUE(picture->width() == desktop.w || picture->height() == desktop.h);
        expectWholePicture(*picture);

        ASSERT_EQ(run(std::string("xdotool key ") + keys), 0);
        ASSERT_TRUE(waitForFullscreen(false));
        EXPECT_EQ(windowSize().width, 800);
        EXPECT_EQ(windowSize().height, 600);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    }
}

TEST_F(SdlFullscreenToggleTest, AltEnterTakesNoMenuButton) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(run("xdotool keydown alt keydown Return"), 0);
    pump(100);
    platform::KeyState state;
    ASSERT_TRUE(services.keyboard->read(state));
    EXPECT_FALSE(state.enter);
    ASSERT_EQ(run("xdotool keyup alt"), 0);
    pump(50);
    ASSERT_TRUE(services.keyboard->read(state));
    EXPECT_TRUE(state.enter) << "Enter alone is Enter again";
    ASSERT_EQ(run("xdotool keyup Return"), 0);
}

TEST_F(SdlFullscreenToggleTest, AResizedWindowShowsTheWholePictureInItsShape) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    const struct {
        int width, height, pictureWidth, pictureHeight;
    } cases[] = {{1000, 500, 666, 500}, {640, 900, 640, 480}, {1600, 1200, 1600, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::unique_ptr<Image> picture = pictureAfterResizeTo(c.width, c.height);
        ASSERT_TRUE(picture);
        ASSERT_EQ(windowSize().width, c.width);
        EXPECT_NEAR(picture->width(), c.pictureWidth, 1);
        EXPECT_NEAR(picture->height(), c.pictureHeight, 1);
        expectWholePicture(*picture);
    }
}

TEST_F(SdlFullscreenToggleTest, IntegerScaleEnlargesByWholeFactorsOnly) {
    open(true);
    if (IsSkipped() || HasFatalFailure()) return;
    // A window too small for the picture shrinks it to fit rather than show nothing.
    const struct {
        int width, height, pictureWidth, pictureHeight;
    } cases[] = {{1000, 700, 800, 600}, {1700, 1300, 1600, 1200}, {790, 590, 786, 590}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::unique_ptr<Image> picture = pictureAfterResizeTo(c.width, c.height);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), c.pictureWidth);
        EXPECT_EQ(picture->height(), c.pictureHeight);
        expectWholePicture(*picture);
    }
}

}  // namespace
