// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "display/surface.h"
#include "platform/bitmap.h"
#include "support/fake_machine.h"
#include "support/test_support.h"

namespace {

using platform::Image;
using platform::Pixel;

// Row by row, so the key is the lower right quarter of the picture at any size it is stretched to.
constexpr Pixel quadrant[4] = {0xFF0000, 0x00FF00, 0x0000FF, ColourKeyMagenta};

// Opens a display for each test and writes the tiny picture that the loading tests stretch.
struct SurfaceTest : testing::Test {
    fake::Machine machine;
    testing_support::TempDir dir;
    std::string picture;  // 2 x 2: red, green / blue, key

    void SetUp() override {
        machine.openDisplay();
        Image image(2, 2);
        for (int i = 0; i < 4; ++i) image.row(i / 2)[i % 2] = quadrant[i];
        picture = (dir / "bild.bmp").string();
        ASSERT_TRUE(platform::writeBitmap(picture.c_str(), image));
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : machine.boxes()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(SurfaceTest, ANewSurfaceIsBlackAndCarriesItsKey) {
    Surface surface;
    ASSERT_TRUE(surface.create(30, 20, 0, directDraw));
    ASSERT_NE(surface.surface(), nullptr);
    EXPECT_EQ(surface.surface()->width(), 30);
    EXPECT_EQ(surface.surface()->height(), 20);
    EXPECT_EQ(surface.width, 30);
    EXPECT_EQ(surface.surface()->colourKey(), 0u);
    for (Pixel pixel : surface.surface()->pixels()) ASSERT_EQ(pixel, 0u);
    // Creating again without a release replaces the surface, with its size and key.
    ASSERT_TRUE(surface.create(5, 6, ColourKeyMagenta, directDraw));
    EXPECT_EQ(surface.surface()->colourKey(), ColourKeyMagenta);
    EXPECT_EQ(surface.colourKey, ColourKeyMagenta);
    EXPECT_EQ(surface.surface()->width(), 5);
}

TEST_F(SurfaceTest, CreatingWithoutADisplayFails) {
    Surface surface;
    EXPECT_FALSE(surface.create(10, 10, 0, nullptr));
    // The first try had no display object at all; this one passes an object that is closed. Both
    // end in the same box.
    machine.backend.display().close();
    EXPECT_FALSE(surface.create(10, 10, 0, directDraw));
    EXPECT_EQ(surface.surface(), nullptr);
    // The literal is split after \xE4 because the following c would count as a hex digit.
    EXPECT_EQ(boxes(), (std::vector<std::string>(2, "Fehler bei anlegen der Oberfl\xE4" "che")));
}

TEST_F(SurfaceTest, APictureIsStretchedToTheSizeItIsLoadedWith) {
    // Each picture pixel becomes a block of scale x scale. At scale 5, (3, 7) falls into column 0
    // of row 1, which is quadrant[2], blue. The key colour is copied like any other here; it is
    // left out when the surface is drawn.
    for (int scale : {1, 2, 5}) {
        Surface surface;
        ASSERT_TRUE(surface.load(2 * scale, 2 * scale, picture.c_str(), ColourKeyMagenta, directDraw));
        const Image& image = *surface.surface();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), quadrant[(y / scale) * 2 + x / scale]) << scale << ": " << x << "," << y;
    }
    EXPECT_TRUE(machine.boxes().empty());
}

TEST_F(SurfaceTest, AMissingPictureGivesOneBoxAndTheSurfaceStays) {
    Surface surface;
    // The result is true because the surface itself was made, black and in the size asked for. The
    // box is what tells of the missing file.
    EXPECT_TRUE(surface.load(8, 8, (dir / "fehlt.bmp").string().c_str(), ColourKeyMagenta, directDraw));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Fehler beim Laden des Bildes"});
    ASSERT_NE(surface.surface(), nullptr);
    for (Pixel pixel : surface.surface()->pixels()) ASSERT_EQ(pixel, 0u);
}

TEST_F(SurfaceTest, ACorruptPictureIsTreatedAsMissing) {
    // The length is given because the text contains zero bytes, at the first of which a plain C
    // string would end. It counts the closing zero too.
    dir.write("kaputt.bmp", std::string("BM\x10\x00\x00\x00garbage", 14));
    Surface surface;
    EXPECT_TRUE(surface.load(8, 8, (dir / "kaputt.bmp").string().c_str(), ColourKeyMagenta, directDraw));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Fehler beim Laden des Bildes"});
}

TEST_F(SurfaceTest, DrawLeavesOutTheKeyAndNeverClips) {
    Surface surface;
    ASSERT_TRUE(surface.load(214, 100, picture.c_str(), ColourKeyMagenta, directDraw));
    struct Case {
        int x;
        int y;
        bool drawn;
    };
    // On the 800 x 600 target, 586 + 214 = 800 and 500 + 100 = 600 just fit. One pixel too low or
    // too far left and the whole picture is dropped, not cut at the edge.
    const Case cases[] = {{586, 500, true}, {650, 0, false}, {0, 501, false}, {-1, 0, false}, {0, 0, true}};
    for (const Case& c : cases) {
        Image target(800, 600);
        platform::fill(&target, 0x777777);
        // The result is true even when nothing is drawn, so the pixels have to be counted.
        EXPECT_TRUE(surface.draw(c.x, c.y, &target));
        int changed = 0;
        for (Pixel pixel : target.pixels()) changed += pixel != 0x777777;
        if (!c.drawn) {
            EXPECT_EQ(changed, 0) << c.x << "," << c.y;
            continue;
        }
        // Three quadrants drawn, the keyed one left out.
        EXPECT_EQ(changed, 214 * 100 - 107 * 50) << c.x << "," << c.y;
        EXPECT_EQ(target.pixel(c.x, c.y), quadrant[0]);
        // The last pixel lies in the keyed quarter, so the target's own colour must still be
        // there.
        EXPECT_EQ(target.pixel(c.x + 213, c.y + 99), 0x777777u);
    }
}

TEST_F(SurfaceTest, FillAndRelease) {
    Surface surface;
    ASSERT_TRUE(surface.create(4, 4, 0, directDraw));
    EXPECT_TRUE(surface.fill(0x00ABCDEF));
    for (Pixel pixel : surface.surface()->pixels()) ASSERT_EQ(pixel, 0x00ABCDEFu);
    surface.release();
    EXPECT_EQ(surface.surface(), nullptr);
    // A second release, and fill and draw without a surface, must be harmless and still report
    // success.
    surface.release();
    EXPECT_TRUE(surface.fill(1));
    Image target(4, 4);
    EXPECT_TRUE(surface.draw(0, 0, &target));
    for (Pixel pixel : target.pixels()) ASSERT_EQ(pixel, 0u);
}

TEST(DisplayGlobals, ReleaseClearsThePagesAndMayRunTwice) {
    fake::Machine machine;
    machine.openDisplay();
    ASSERT_NE(primarySurface, nullptr);
    ASSERT_NE(backBuffer, nullptr);
    ASSERT_EQ(directDraw, &machine.backend.display());
    releaseDisplay();
    EXPECT_EQ(primarySurface, nullptr);
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_EQ(directDraw, nullptr);
    releaseDisplay();
    // Two releases close the display once.
    EXPECT_EQ(machine.log().displayCloses, 1);
    const std::uint64_t before = flipCount();
    flipDisplay();
    // Without pages a flip does nothing and is not counted.
    EXPECT_EQ(flipCount(), before);
}

TEST(DisplayGlobals, WhatIsDrawnOnTheBackPageShowsWithTheNextFlip) {
    fake::Machine machine;
    machine.openDisplay();
    platform::fill(backBuffer, 0x00FF00);
    const std::uint64_t before = flipCount();
    flipDisplay();
    EXPECT_EQ(flipCount(), before + 1);
    EXPECT_EQ(primarySurface->pixel(5, 5), 0x00FF00u);
    // The flip exchanges the pages and does not copy: the back page is now the other one, still
    // black. Anything that should stay on the screen must therefore be drawn on both pages.
    EXPECT_EQ(backBuffer->pixel(5, 5), 0u);
}

}  // namespace
