// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/sprite.h"
#include "platform/bitmap.h"
#include "support/fake_machine.h"
#include "support/test_support.h"

namespace {

using platform::Image;
using platform::Pixel;

constexpr int FrameSize = 4;
constexpr int Frames = 3;

// Frame n, pixel (x, y): a colour that names all three; the top-left pixel of every
// frame is the colour key.
Pixel sheetPixel(int n, int x, int y) {
    if (x == 0 && y == 0) return ColourKeyMagenta;
    // Frame 2 at (3, 1) gives 0x600204. Adding 1 to each part keeps every sheet colour different
    // from black, so a drawn pixel shows on an empty target.
    return 0x200000u * static_cast<Pixel>(n + 1) + 0x100u * static_cast<Pixel>(y + 1) + static_cast<Pixel>(x + 1);
}

// The green byte is 0x40, while the sheet's colours have 1 to 4 there, so background and sprite
// cannot be mistaken for each other. x must stay below 256 to keep out of the green byte.
Pixel backgroundPixel(int x, int y) { return 0x004000u + 0x10000u * static_cast<Pixel>(y % 40) + static_cast<Pixel>(x); }

// Gives each test an open display, whose globals the sprites are created and drawn with, and a
// sheet of three 4 x 4 frames in a temporary folder.
struct SpriteTest : testing::Test {
    fake::Machine machine;
    testing_support::TempDir dir;
    std::string sheetPath;

    void SetUp() override {
        machine.openDisplay();
        Image sheet(FrameSize * Frames, FrameSize);
        // The frames lie side by side: frame 2 fills columns 8 to 11.
        for (int n = 0; n < Frames; ++n)
            for (int y = 0; y < FrameSize; ++y)
                for (int x = 0; x < FrameSize; ++x) sheet.row(y)[n * FrameSize + x] = sheetPixel(n, x, y);
        sheetPath = (dir / "sheet.bmp").string();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its sheet.
        ASSERT_TRUE(platform::writeBitmap(sheetPath.c_str(), sheet));
    }
    void create(Sprite& sprite, int x, int y) {
        ASSERT_TRUE(sprite.create(FrameSize, FrameSize, FrameSize * Frames, FrameSize, x, y, Frames, sheetPath.c_str(),
                                  ColourKeyMagenta, directDraw));
        // Sprite::create also returns true when the picture is missing, so the absence of message
        // boxes is what proves that the sheet was loaded.
        ASSERT_TRUE(machine.boxes().empty());
    }
};

// What a page must show: the background where the sprite is not, and the sprite's
// current frame (key pixels and its last row left out) where it is.
void expectPageShows(const Image& page, const Image& background, int offsetX, int offsetY, const Sprite& sprite,
                     const std::string& when) {
    // The whole page is compared, so an old image left anywhere is found. Five wrong pixels end
    // the search to keep the report short.
    int wrong = 0;
    for (int y = 0; y < page.height() && wrong < 5; ++y) {
        for (int x = 0; x < page.width() && wrong < 5; ++x) {
            Pixel expected = 0;
            const int bx = x - offsetX;
            const int by = y - offsetY;
            if (bx >= 0 && by >= 0 && bx < background.width() && by < background.height()) expected = background.pixel(bx, by);
            const int fx = x - sprite.x();
            const int fy = y - sprite.y();
            if (fx >= 0 && fy >= 0 && fx < FrameSize && fy < FrameSize - 1) {
                const Pixel drawn = sheetPixel(sprite.frame(), fx, fy);
                if (drawn != ColourKeyMagenta) expected = drawn;
            }
            if (page.pixel(x, y) != expected) {
                ADD_FAILURE() << when << ": pixel (" << x << ", " << y << ") is " << std::hex << page.pixel(x, y)
                              << ", not " << expected;
                ++wrong;
            }
        }
    }
}

// The pages take turns, so the page about to be drawn on still shows the sprite as it was two
// draws ago. Each draw has to remove that image and keep what lies under the new one. This is
// checked with the background read from a separate picture and from the page itself.
TEST_F(SpriteTest, SaveUnderLeavesOnlyTheCurrentImageOnEachPage) {
    struct Case {
        const char* name;
        bool pageIsSource;  // the page itself, or a picture drawn at an offset
        int offset;
    };
    const Case cases[] = {{"level picture at (35, 35)", false, 35}, {"the page itself", true, 0}};
    // Neighbouring positions are less than 4 px apart on both axes, so the images overlap, and one
    // position comes twice in a row. When the page is its own source, saving before restoring
    // would store pieces of the old sprite as background.
    const int path[][2] = {{40, 40}, {43, 41}, {46, 43}, {47, 46}, {47, 46}, {45, 49},
                           {42, 50}, {39, 48}, {38, 45}, {38, 42}, {41, 40}, {44, 40}};
    for (const Case& c : cases) {
        Image picture(40, 30);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.row(y)[x] = backgroundPixel(x, y);
        platform::fill(primarySurface, 0);
        platform::fill(backBuffer, 0);
        platform::bltFast(primarySurface, 35, 35, &picture, nullptr, false);
        // Both pages need the picture, because the draws land on them alternately.
        platform::bltFast(backBuffer, 35, 35, &picture, nullptr, false);
        Image* source = c.pageIsSource ? backBuffer : &picture;
        const int offset = c.pageIsSource ? 0 : c.offset;

        Sprite sprite;
        create(sprite, path[0][0], path[0][1]);
        // Without this the first two draws would put back the shrunk sheet that the buffers hold
        // after create. The coordinates are those of the source: page position 40 is 5 in the
        // picture drawn at 35, and 40 on the page itself.
        sprite.saveBackground(source, path[0][0] - offset, path[0][1] - offset);
        for (int k = 1; k < static_cast<int>(std::size(path)); ++k) {
            sprite.setFrame(k % Frames);
            sprite.setPosition(path[k][0], path[k][1]);
            sprite.drawSaveUnder(backBuffer, c.pageIsSource ? backBuffer : source, offset, offset);
            // The check comes before the flip, while the page just drawn is still the back page.
            expectPageShows(*backBuffer, picture, 35, 35, sprite, std::string(c.name) + ", draw " + std::to_string(k));
            flipDisplay();
        }
    }
}

TEST_F(SpriteTest, TheBuffersTakeTurnsFromTheSecondDrawOn) {
    Sprite sprite;
    create(sprite, 10, 10);
    // Until the first save both buffers hold the sheet shrunk to one frame; the first
    // draw restores buffer 1 at the creating position, the second buffer 2.
    const std::vector<Pixel> shrunk1 = sprite.saveBuffer(0).surface()->pixels();
    // Both are copied before drawing, since each draw stores new background in the buffer it has
    // just restored.
    const std::vector<Pixel> shrunk2 = sprite.saveBuffer(1).surface()->pixels();
    Image target(40, 40);
    platform::fill(&target, 0x123456);
    EXPECT_FALSE(sprite.usesSecondBuffer());
    // Moving away keeps the new image off the square at (10, 10), so the restored pixels there can
    // be read.
    sprite.setPosition(20, 20);
    sprite.drawSaveUnder(&target, &target, 0, 0);
    EXPECT_TRUE(sprite.usesSecondBuffer());
    for (int y = 0; y < FrameSize; ++y)
        for (int x = 0; x < FrameSize; ++x) EXPECT_EQ(target.pixel(10 + x, 10 + y), shrunk1[y * FrameSize + x]);
    // Painting over the first restore makes sure that the next check sees the second buffer's
    // pixels.
    platform::fill(&target, 0x123456);
    sprite.setPosition(30, 30);
    sprite.drawSaveUnder(&target, &target, 0, 0);
    EXPECT_FALSE(sprite.usesSecondBuffer());
    // The positions ran 10, 20, 30. The restore uses the oldest of the three, which after create
    // is the creating position as well.
    EXPECT_EQ(sprite.olderX(), 10);
    for (int y = 0; y < FrameSize; ++y)
        for (int x = 0; x < FrameSize; ++x) EXPECT_EQ(target.pixel(10 + x, 10 + y), shrunk2[y * FrameSize + x]);
}

TEST_F(SpriteTest, RestoreBackgroundCopiesBothBuffers) {
    Sprite sprite;
    create(sprite, 0, 0);
    Image source(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) source.row(y)[x] = backgroundPixel(x, y);
    // Buffer 1 saves at (2, 3), buffer 2 at (9, 11).
    sprite.setPosition(2, 3);
    // What is drawn here is of no interest; the two draws serve to fill the buffers from source.
    Image scratch(40, 40);
    sprite.drawSaveUnder(&scratch, &source, 0, 0);
    sprite.setPosition(9, 11);
    sprite.drawSaveUnder(&scratch, &source, 0, 0);

    struct Case {
        int secondOffsetY;
    };
    // The second buffer lands on top of the first, directly below it, or below it with a gap of
    // three rows.
    for (const Case c : {Case{0}, Case{FrameSize}, Case{FrameSize + 3}}) {
        Image target(20, 30);
        platform::fill(&target, 0xABCDEF);
        sprite.restoreBackground(&target, 5, 6, c.secondOffsetY);
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                Pixel expected = 0xABCDEF;
                if (x >= 5 && x < 5 + FrameSize && y >= 6 && y < 6 + FrameSize)
                    expected = backgroundPixel(2 + x - 5, 3 + y - 6);
                const int y2 = y - 6 - c.secondOffsetY;
                // Checked last because the second buffer is copied last and wins where the two
                // overlap, as at offset 0. All four rows come back, although a drawn frame leaves
                // its last row out. With offset 4, target (5, 10) shows source (9, 11).
                if (x >= 5 && x < 5 + FrameSize && y2 >= 0 && y2 < FrameSize) expected = backgroundPixel(9 + x - 5, 11 + y2);
                ASSERT_EQ(target.pixel(x, y), expected) << "offset " << c.secondOffsetY << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(SpriteTest, SetFrameLeavesOutTheLastRowAndFramesPastTheSheetDrawNothing) {
    Sprite sprite;
    create(sprite, 2, 2);
    // The loop runs one past the last frame: frame 3 gets the rectangle 12 to 16, outside the 12
    // px sheet. setFrame takes it as it is, and draw then leaves the target alone.
    for (int n = 0; n <= Frames; ++n) {
        sprite.setFrame(n);
        EXPECT_EQ(sprite.frameRect().left, n * FrameSize);
        EXPECT_EQ(sprite.frameRect().top, 0);
        EXPECT_EQ(sprite.frameRect().right, (n + 1) * FrameSize);
        EXPECT_EQ(sprite.frameRect().bottom, FrameSize - 1);

        Image target(10, 10);
        platform::fill(&target, 0xFFFFFF);
        sprite.draw(&target);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                Pixel expected = 0xFFFFFF;
                const int fx = x - 2;
                const int fy = y - 2;
                if (n < Frames && fx >= 0 && fx < FrameSize && fy >= 0 && fy < FrameSize - 1 &&
                    sheetPixel(n, fx, fy) != ColourKeyMagenta)
                    expected = sheetPixel(n, fx, fy);
                ASSERT_EQ(target.pixel(x, y), expected) << "frame " << n << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(SpriteTest, AbsurdFramesDrawNothing) {
    Sprite sprite;
    create(sprite, 2, 2);
    // These reach the limits of int: 1 << 29 times the frame width of 4 is 2147483648, one more
    // than an int holds. The smallest int is written as a difference because its digits alone do
    // not fit an int.
    for (int n : {-1, 1 << 29, 2147483647, -2147483647 - 1}) {
        sprite.setFrame(n);
        Image target(10, 10);
        sprite.draw(&target);
        for (Pixel pixel : target.pixels()) ASSERT_EQ(pixel, 0u) << "frame " << n;
    }
}

TEST_F(SpriteTest, DrawAtLeavesThePositionAlone) {
    Sprite sprite;
    create(sprite, 1, 1);
    sprite.setFrame(2);
    Image target(10, 10);
    sprite.drawAt(&target, 5, 4);
    // Column 1 is read because column 0 of the top row is the colour key. The next check looks
    // where the same pixel would be had the sprite's own position been used.
    EXPECT_EQ(target.pixel(6, 4), sheetPixel(2, 1, 0));
    EXPECT_EQ(target.pixel(2, 1), 0u);
    EXPECT_EQ(sprite.x(), 1);
    EXPECT_EQ(sprite.previousX(), 1);
}

TEST_F(SpriteTest, AReleasedSpriteDrawsNothing) {
    Sprite sprite;
    create(sprite, 3, 3);
    // After this each drawing and saving call must do nothing, without a surface to work on, and
    // the target's colour must survive them all.
    sprite.release();
    EXPECT_EQ(sprite.sheetSurface().surface(), nullptr);
    EXPECT_EQ(sprite.saveBuffer(0).surface(), nullptr);
    EXPECT_EQ(sprite.saveBuffer(1).surface(), nullptr);
    Image target(20, 20);
    platform::fill(&target, 0x0F0F0F);
    sprite.draw(&target);
    sprite.drawAt(&target, 6, 6);
    sprite.setPosition(8, 8);
    sprite.drawSaveUnder(&target, &target, 0, 0);
    sprite.restoreBackground(&target, 1, 1, 0);
    sprite.saveBackground(&target, 0, 0);
    for (Pixel pixel : target.pixels()) ASSERT_EQ(pixel, 0x0F0F0Fu);
    // Created again, it draws.
    create(sprite, 3, 3);
    sprite.draw(&target);
    EXPECT_EQ(target.pixel(4, 3), sheetPixel(0, 1, 0));
}

TEST_F(SpriteTest, CreatingResetsPositionsFrameAndBufferTurn) {
    Sprite sprite;
    create(sprite, 3, 3);
    sprite.setFrame(2);
    sprite.setPosition(7, 8);
    Image target(30, 30);
    // One draw passes the turn to the second buffer, so frame, positions and turn all differ from
    // their starting values before the sprite is created again without a release.
    sprite.drawSaveUnder(&target, &target, 0, 0);
    create(sprite, 12, 13);
    EXPECT_EQ(sprite.x(), 12);
    EXPECT_EQ(sprite.previousY(), 13);
    EXPECT_EQ(sprite.olderX(), 12);
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_FALSE(sprite.usesSecondBuffer());
}

TEST_F(SpriteTest, CreateFailuresShowTheirMessages) {
    struct Case {
        const char* name;
        bool withDisplay;
        const char* path;
        bool result;
        std::vector<std::string> boxes;
    };
    const std::string missing = (dir / "fehlt.bmp").string();
    // Without a display create fails with a box for the surface and one for the sprite. A missing
    // picture gives three boxes, for the sheet and the two save buffers, which load the same file,
    // and still returns true. The literal is split because the c after \xE4 would be read as
    // another hex digit.
    const Case cases[] = {
        {"no display", false, sheetPath.c_str(), false,
         {"Fehler bei anlegen der Oberfl\xE4" "che", "Fehler beim Anlegen des Sprite"}},
        {"missing picture", true, missing.c_str(), true,
         {"Fehler beim Laden des Bildes", "Fehler beim Laden des Bildes", "Fehler beim Laden des Bildes"}},
    };
    for (const Case& c : cases) {
        // Both cases share one machine, so the boxes of the case before must go first.
        machine.backend.dialogs().clearMessages();
        Sprite sprite;
        EXPECT_EQ(sprite.create(FrameSize, FrameSize, 12, 4, 0, 0, 3, c.path, ColourKeyMagenta,
                                c.withDisplay ? directDraw : nullptr),
                  c.result)
            << c.name;
        std::vector<std::string> shown;
        for (const auto& box : machine.boxes()) shown.push_back(box.text);
        EXPECT_EQ(shown, c.boxes) << c.name;
    }
}

}  // namespace
