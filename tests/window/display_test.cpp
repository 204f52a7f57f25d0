// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend's window and pages under a real X server: what a flip shows, when
// a picture drawn straight onto the visible page appears, how flips are paced and
// what a waiting game costs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/bitmap.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window.h"
#include "support/test_support.h"
#include "window/sdl_setup.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace {

using platform::Image;
using platform::Pixel;
using namespace window_support;
using testing_support::ScopedEnvironment;

constexpr int Width = 800;
constexpr int Height = 600;

// Every pixel different from its neighbours, so a shift, a swap of the colour
// channels or a blurred enlargement all show.
Pixel pattern(int x, int y) { return static_cast<Pixel>((x * 0x010307 + y * 0x0B0501) ^ (x << 16)) & 0xFFFFFF; }

void drawPattern(Image& page) {
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) page.row(y)[x] = pattern(x, y);
    }
}

// The first position where picture, read in window pixels, is not page enlarged by scale.
std::string firstDifference(const Image& picture, const Image& page, int scale) {
    if (picture.width() != page.width() * scale || picture.height() != page.height() * scale) {
        return "size " + std::to_string(picture.width()) + " x " + std::to_string(picture.height());
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != page.pixel(x / scale, y / scale)) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %06X instead of %06X", x, y, picture.pixel(x, y),
                              page.pixel(x / scale, y / scale));
                return text;
            }
        }
    }
    return "";
}

// The pattern on both pages, then a square moved six times by 3 px from (x, y) on the
// back page, the way sprites move: after every flip the window, fed only what changed,
// must show the visible page exactly.
void expectMovingSquareShown(platform::SdlDisplay& display, int x, int y, int scale) {
    drawPattern(*display.back());
    drawPattern(*display.primary());
    display.flip();
    Image square(21, 21);
    platform::fill(&square, 0xFFD000);
    for (int step = 0; step < 6; ++step) {
        platform::bltFast(display.back(), x + 3 * step, y + 3 * step, &square, nullptr, false);
        display.flip();
        const std::unique_ptr<Image> rendered = display.readWindowPixels();
        ASSERT_TRUE(rendered);
        ASSERT_EQ(firstDifference(*rendered, std::as_const(*display.primary()), scale), "") << "flip " << step;
    }
}

class SdlWindowTest : public testing::Test {
protected:
    void open(int scale = 1, int refreshHz = 60) {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        platform::SdlOptions options;
        options.scale = scale;
        options.refreshHz = refreshHz;
        backend = windowedBackend(options);
        services = backend->services();
        ASSERT_TRUE(openWindowAndDisplay(services, Width, Height));
        display = static_cast<platform::SdlDisplay*>(services.display);
    }

    void drainEvents() {
        platform::WindowEvent event;
        while (services.window->nextEvent(event)) {
        }
    }

    std::unique_ptr<platform::SdlBackend> backend;
    platform::Services services;
    platform::SdlDisplay* display = nullptr;
};

class SdlWindowScaleTest : public SdlWindowTest, public testing::WithParamInterface<int> {};

TEST_P(SdlWindowScaleTest, FlipShowsTheBackPageEnlargedWithHardPixels) {
    const int scale = GetParam();
    open(scale);
    if (IsSkipped() || HasFatalFailure()) return;
    drawPattern(*services.display->back());
    services.display->flip();

    Image expected(Width, Height);
    drawPattern(expected);
    ASSERT_EQ(services.display->primary()->pixels(), expected.pixels()) << "the pages did not trade places";

    const std::unique_ptr<Image> rendered = display->readWindowPixels();
    ASSERT_TRUE(rendered);
    EXPECT_EQ(firstDifference(*rendered, expected, scale), "") << "read back from the renderer";

    // The enlarged window is larger than the test server's screen, so only the window
    // of scale 1 lies whole on screen for a screenshot.
    if (scale != 1) return;
    const std::unique_ptr<Image> onScreen = screenshotWindow("Knoddel");
    ASSERT_TRUE(onScreen) << "xwd could not read the window";
    EXPECT_EQ(firstDifference(*onScreen, expected, scale), "") << "as the X server shows it";
}

// Only what changed goes to the window; a square moving over the pattern on the back
// page, the way sprites move, must still leave the window showing the page exactly.
TEST_P(SdlWindowScaleTest, MovingSquareLeavesTheWindowShowingThePage) {
    const int scale = GetParam();
    open(scale);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(expectMovingSquareShown(*display, 100, 200, scale));
    if (scale != 1) return;
    const std::unique_ptr<Image> onScreen = screenshotWindow("Knoddel");
    ASSERT_TRUE(onScreen) << "xwd could not read the window";
    EXPECT_EQ(firstDifference(*onScreen, std::as_const(*services.display->primary()), scale), "") << "as the X server shows it";
}

INSTANTIATE_TEST_SUITE_P(Scales, SdlWindowScaleTest, testing::Values(1, 2));

// After a box or an uncovered window the whole picture goes out again, although the
// page did not change.
TEST_F(SdlWindowTest, PresentEverythingNextTimeSendsAnUnchangedPicture) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    services.display->flip();
    services.display->flip();
    services.display->flip();
    const std::uint64_t before = display->presentCount();
    display->showPrimaryIfChanged();
    services.display->flip();
    EXPECT_EQ(display->presentCount(), before) << "nothing changed";
    services.display->presentEverythingNextTime();
    display->showPrimaryIfChanged();
    EXPECT_EQ(display->presentCount(), before + 1);
    display->showPrimaryIfChanged();
    EXPECT_EQ(display->presentCount(), before + 1) << "only once";
}

// "Game Over" is written straight onto the visible page, and the game then waits: the
// window has to show it during that wait, whichever way the game waits.
TEST_F(SdlWindowTest, PictureDrawnOntoTheVisiblePageShowsWhenTheGameWaits) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    using Wait = void (*)(platform::Clock&);
    const struct {
        const char* name;
        Wait wait;
    } waits[] = {
        {"sleepUntil", [](platform::Clock& clock) { clock.sleepUntil(clock.now() + 5); }},
        {"idleUntil", [](platform::Clock& clock) { clock.idleUntil(clock.now() + 5); }},
    };
    Pixel colour = 0x204060;
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.name);
        platform::fill(services.display->back(), 0x000000);
        platform::fill(services.display->primary(), 0x000000);
        services.display->flip();
        colour += 0x102030;
        for (int y = 250; y < 266; ++y) {
            for (int x = 270; x < 350; ++x) services.display->primary()->row(y)[x] = colour;
        }
        wait.wait(*services.clock);
        const std::unique_ptr<Image> onScreen = screenshotWindow("Knoddel");
        ASSERT_TRUE(onScreen);
        EXPECT_EQ(onScreen->pixel(300, 258), colour);
        EXPECT_EQ(onScreen->pixel(269, 258), 0x000000u);
    }
}

// 60 Hz means no more than one flip per sixtieth of a second, whatever the machine could
// do, and the waits sleep. Which boundary each flip returns at is RefreshPacing's rule
// (tests/platform); how close to the rate a real window keeps is measured by the
// flip benchmark (scripts/measure.sh), since a busy machine may make it late.
TEST_F(SdlWindowTest, FlipsArePacedToTheRefreshRateWithoutSpinning) {
    const struct {
        int refreshHz;
        int flips;
    } cases[] = {{60, 60}, {30, 30}, {100, 50}};
    for (const auto& pace : cases) {
        SCOPED_TRACE(pace.refreshHz);
        backend.reset();
        open(1, pace.refreshHz);
        if (IsSkipped() || HasFatalFailure()) return;
        // A static picture: both pages hold it, as on the game's still screens.
        drawPattern(*services.display->back());
        drawPattern(*services.display->primary());
        services.display->flip();
        const std::uint64_t presentsBefore = display->presentCount();
        const double wallStart = wallSeconds();
        const double processStart = processSeconds();
        for (int flip = 0; flip < pace.flips; ++flip) {
            drainEvents();
            services.display->flip();
        }
        const double wall = wallSeconds() - wallStart;
        const double process = processSeconds() - processStart;
        const double expected = static_cast<double>(pace.flips) / pace.refreshHz;
        std::printf("%d flips at %d Hz: %.3f s, processor %.1f%% of one core\n", pace.flips, pace.refreshHz, wall,
                    100.0 * process / wall);
        EXPECT_GT(wall, expected * 0.95) << "flips outran the refresh rate";
        EXPECT_LT(process / wall, 0.25) << "a waiting flip must sleep";
        EXPECT_EQ(display->presentCount(), presentsBefore) << "an unchanged picture need not be sent again";
    }
}

// The game idles between its steps: that sleeps until the time, or until a key
// arrives, and the key is still there for the window to hand over. A busy machine
// may wake it late, so only the rules are checked: never early, asleep meanwhile, and
// a key ends a wait of a minute long before its end.
TEST_F(SdlWindowTest, IdleSleepsUntilTheTimeOrTheNextKey) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    const double processStart = processSeconds();
    const double wallStart = wallSeconds();
    services.clock->idleUntil(services.clock->now() + 200);
    const double idle = wallSeconds() - wallStart;
    EXPECT_GE(idle, 0.195);
    EXPECT_LT(processSeconds() - processStart, 0.04) << "the idle spun";

    ASSERT_EQ(run("(sleep 0.1; xdotool key F1) &"), 0);
    const std::uint32_t keyStart = services.clock->now();
    services.clock->idleUntil(keyStart + 60000);
    EXPECT_LT(services.clock->now() - keyStart, 60000u) << "the key did not end the wait";
    platform::WindowEvent event;
    bool sawF1 = false;
    const std::uint32_t giveUp = services.clock->now() + 1000;
    while (!sawF1 && static_cast<std::int32_t>(giveUp - services.clock->now()) > 0) {
        while (services.window->nextEvent(event)) {
            if (event.type == platform::WindowEvent::Type::KeyDown && event.key == platform::Key::F1) sawF1 = true;
        }
        services.clock->idleUntil(services.clock->now() + 10);
    }
    EXPECT_TRUE(sawF1);
}

TEST_F(SdlWindowTest, ClockCountsMillisecondsLikeTheWallClock) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    // The clock's readings enclose the wall clock's over the same sleep, and the wall
    // clock's enclose a second pair of readings: neither runs faster than the other,
    // however late a busy machine wakes the sleep.
    const double outerWallStart = wallSeconds();
    const std::uint32_t start = services.clock->now();
    const double wallStart = wallSeconds();
    services.clock->sleepUntil(start + 120);
    const double wall = wallSeconds() - wallStart;
    const std::uint32_t passed = services.clock->now() - start;
    const double outerWall = wallSeconds() - outerWallStart;
    EXPECT_GE(passed, 120u) << "the sleep ended early";
    EXPECT_GE(passed / 1000.0, wall - 0.001);
    EXPECT_GE(outerWall, (passed - 1) / 1000.0);
    // A time that has passed (also across the wrap) does not wait: waiting for either
    // would take weeks, so coming back at all is the proof.
    services.clock->sleepUntil(start - 5);
    services.clock->sleepUntil(start - 0x7FFFFF00u);
}

TEST_F(SdlWindowTest, DisplayWithoutWindowFailsAndClosedDisplayHasNoPages) {
    open();
    if (IsSkipped() || HasFatalFailure()) return;
    services.window->destroy();
    EXPECT_FALSE(services.display->open(Width, Height));
    EXPECT_FALSE(services.display->isOpen());
    EXPECT_EQ(services.display->primary(), nullptr);
    EXPECT_EQ(services.display->back(), nullptr);
    services.display->flip();  // harmless
    services.display->close();
}

// A renderer chosen by name (as with a graphics card) takes the texture path: only the
// changed rectangles go into the texture, and the window still shows the page exactly.
TEST(SdlTextureScreenTest, ChosenRendererShowsEveryFlipOfAMovingSquare) {
    KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
#if defined(__SANITIZE_ADDRESS__)
    // Choosing a renderer loads the GL driver, whose code generator registers its unwind
    // tables while the address sanitizer's slow unwinder holds the same lock: the process
    // hangs there, inside the libraries. The plain build runs this test.
    GTEST_SKIP() << "the GL driver's code generator deadlocks with the sanitizer's unwinder";
#endif
    ScopedEnvironment driver("SDL_RENDER_DRIVER", "software");
    const std::unique_ptr<platform::SdlBackend> backend = windowedBackend();
    platform::Services services = backend->services();
    ASSERT_TRUE(openWindowAndDisplay(services, Width, Height));
    expectMovingSquareShown(*static_cast<platform::SdlDisplay*>(services.display), 300, 100, 1);
}

// A machine without any display: nothing opens, and nothing of the backend breaks or
// blocks; the message still reaches the user on stderr.
TEST(SdlWithoutVideoTest, NothingOpensAndNothingBlocks) {
    ScopedEnvironment driver("SDL_VIDEODRIVER", "no-such-display");
    ScopedEnvironment display("DISPLAY", nullptr);
    platform::SdlBackend backend{platform::SdlOptions{}};
    platform::Services services = backend.services();
    EXPECT_FALSE(services.window->create("Knoddel"));
    EXPECT_FALSE(services.display->open(Width, Height));
    EXPECT_EQ(services.display->primary(), nullptr);
    services.display->flip();
    services.window->hideCursor();
    platform::WindowEvent event;
    EXPECT_FALSE(services.window->nextEvent(event));
    platform::KeyState keys;
    EXPECT_FALSE(services.keyboard->read(keys));

    testing::internal::CaptureStderr();
    const double start = wallSeconds();
    services.dialogs->messageBox("Fehler beim Erzeugen des Fenster", "Error");
    services.clock->idleUntil(services.clock->now() + 20);
    const double spent = wallSeconds() - start;
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Fehler beim Erzeugen des Fenster"), std::string::npos) << output;
    EXPECT_GE(spent, 0.019) << "the idle after the box ended early";
}

}  // namespace

namespace {

// The window is titled and takes its icon from "icon.bmp" of the working directory,
// with the magenta of the pictures see-through.
TEST(SdlWindowIconTest, WindowTakesItsTitleAndIconFromIconBmp) {
    KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
    testing_support::TempDir folder;
    Image icon(3, 2);
    for (int x = 0; x < 3; ++x) {
        icon.row(0)[x] = 0xFF00FF;
        icon.row(1)[x] = 0x123456 + x;
    }
    ASSERT_TRUE(platform::writeBitmap((folder / "icon.bmp").string().c_str(), icon));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    platform::SdlOptions options;
    options.windowed = true;
    platform::SdlBackend backend(options);
    const bool created = backend.services().window->create("Knoddel");
    std::filesystem::current_path(before);
    ASSERT_TRUE(created);

    const std::string iconProperty = outputOf("xprop -name Knoddel -notype -f _NET_WM_ICON 32c _NET_WM_ICON");
    // Width, height, then the rows top first as 0xAARRGGBB.
    const std::string expected = "_NET_WM_ICON = 3, 2, 0, 0, 0, " + std::to_string(0xFF123456u) + ", " +
                                 std::to_string(0xFF123457u) + ", " + std::to_string(0xFF123458u);
    EXPECT_EQ(iconProperty.substr(0, iconProperty.find('\n')), expected);
    EXPECT_NE(outputOf("xprop -name Knoddel WM_NAME").find("\"Knoddel\""), std::string::npos);
}

}  // namespace
