// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen window, and the message boxes the game draws over its picture, under
// a real X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/message_panel.h"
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

constexpr Pixel Blue = 0x3060A0;
constexpr Pixel Yellow = 0xFFE000;

class SdlFullscreenTest : public testing::Test {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        backend = std::make_unique<platform::SdlBackend>(platform::SdlOptions{});
        services = backend->services();
        ASSERT_TRUE(openWindowAndDisplay(services));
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

// The boxes are drawn by the game over its own picture, in a window of 800 x 600, so
// the window's pixels are the page's pixels.
class GameBoxTest : public testing::Test {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        KNODDEL_NEEDS(testing_support::haveProgram("xdotool"), "xdotool");
        KNODDEL_NEEDS(testing_support::haveProgram("xwd"), "xwd (x11-apps)");
        backend = windowedBackend();
        services = backend->services();
        ASSERT_TRUE(openWindowAndDisplay(services));
        for (Image* page : {services.display->back(), services.display->primary()})
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x) page->row(y)[x] = (x / 40 + y / 40) % 2 ? Blue : 0x204070;
        services.display->flip();
        // "Game Over" goes straight onto the visible page before its box may open.
        for (int y = 100; y < 116; ++y)
            for (int x = 100; x < 200; ++x) services.display->primary()->row(y)[x] = Yellow;
        drain();
    }

    void drain() {
        platform::WindowEvent event;
        while (services.window->nextEvent(event)) {
        }
    }

    // Opens the box; half a second later takes a picture of the window, sends the keys
    // that must leave it open (if any), marks the moment and sends the xdotool command
    // that should close it. waited: the box was still open at the mark, so it was the
    // closing command that closed it. The picture while open, or null.
    std::unique_ptr<Image> showBox(const std::string& text, const std::string& caption, const std::string& close,
                                   bool& waited, const std::string& leaveOpen = "") {
        const std::string shot = (scratch / "box.xwd").string();
        const std::string mark = (scratch / "closing").string();
        std::filesystem::remove(shot);
        std::filesystem::remove(mark);
        const std::string before = leaveOpen.empty() ? "" : "xdotool " + leaveOpen + "; sleep 0.5; ";
        run("(sleep 0.6; xwd -silent -name Knoddel -out '" + shot + "'; " + before + "touch '" + mark + "'; xdotool " +
            close + ") >/dev/null 2>&1 &");
        services.dialogs->messageBox(text, caption);
        waited = std::filesystem::exists(mark);
        return readXwd(shot);
    }

    // The page with the box as the game draws it.
    Image expectedBox(const std::string& text, const std::string& caption, platform::MessagePanel& panel) {
        Image page = *services.display->primary();
        panel = platform::drawMessagePanel(page, *services.text, text, caption);
        return page;
    }

    static int differingPixels(const Image& a, const Image& b) {
        if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        return count;
    }

    testing_support::TempDir scratch;
    std::unique_ptr<platform::SdlBackend> backend;
    platform::Services services;
};

const std::string SoundsMissing =
    "Fehler beim Initialisieren der Sounds. Diese m\xFCsssen vollst\xE4ndig im Verzeichnis \"media\" enthalten "
    "sein! Bitte installieren Sie das Spiel erneut.";

// Each kind of box the game shows: short, wrapped over several lines, with umlauts and
// the sound loader's own caption. On screen it is exactly the panel over the picture;
// when it closes the picture comes back as it was.
TEST_F(GameBoxTest, EachKindOfBoxShowsOverThePictureAndLeavesItAsItWas) {
    const struct { std::string text, caption; } boxes[] = {
        {"Pause", "Error"},
        {"Fehler beim Anlegen des Hintergrundbildes", "Error"},
        {SoundsMissing, "Fehler"},
    };
    const Image before = *services.display->primary();
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.text);
        platform::MessagePanel panel;
        const Image expected = expectedBox(box.text, box.caption, panel);
        bool waited = false;
        const std::unique_ptr<Image> shown = showBox(box.text, box.caption, "key Return", waited);
        EXPECT_TRUE(waited) << "the box did not wait for Return";
        ASSERT_TRUE(shown);
        EXPECT_EQ(differingPixels(*shown, expected), 0);
        EXPECT_EQ(shown->pixel(150, 108) & 0xFFFFFF, Yellow) << "the visible page's own drawing is under the box";
        EXPECT_LT(panel.frame.right - panel.frame.left, 560);
        const std::unique_ptr<Image> after = screenshotWindow("Knoddel");
        ASSERT_TRUE(after);
        EXPECT_EQ(differingPixels(*after, before), 0) << "the picture under the box came back";
    }
}

// Enter, Space, Esc, F1 and a click on OK close the box, and the closing key does
// nothing else: no window event for the game, and Enter is not seen as held.
TEST_F(GameBoxTest, EveryClosingKeyAndAClickOnOkCloseTheBoxAndDoNothingElse) {
    platform::MessagePanel panel;
    expectedBox("Pause", "Error", panel);
    const int okX = (panel.okButton.left + panel.okButton.right) / 2, okY = (panel.okButton.top + panel.okButton.bottom) / 2;
    const std::string click = "mousemove --window $(xdotool search --name '^Knoddel$' | head -1) " + std::to_string(okX) +
                              " " + std::to_string(okY) + " click 1";
    for (const std::string& close : {std::string("key Return"), std::string("key space"), std::string("key Escape"),
                                     std::string("key F1"), click}) {
        SCOPED_TRACE(close);
        bool waited = false;
        ASSERT_TRUE(showBox("Pause", "Error", close, waited));
        EXPECT_TRUE(waited) << "the box did not wait for the closing key";
        platform::WindowEvent event;
        EXPECT_FALSE(services.window->nextEvent(event)) << "the closing key reached the game";
        platform::KeyState keys;
        services.keyboard->read(keys);
        EXPECT_FALSE(keys.enter);
    }
    // Other keys leave it open; a click beside the button too.
    bool waited = false;
    ASSERT_TRUE(showBox("Pause", "Error", "key Return", waited, "key a Left F3"));
    EXPECT_TRUE(waited) << "a, Left or F3 closed the box";
    platform::WindowEvent event;
    EXPECT_FALSE(services.window->nextEvent(event)) << "F3 while the box was open reached the game";
}

}  // namespace
