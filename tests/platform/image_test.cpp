// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "platform/image.h"

using platform::Image;
using platform::Pixel;
using platform::Rect;

namespace {

// A source whose every pixel is different, so a copy shows where each pixel went.
std::unique_ptr<Image> numbered(int width, int height) {
    auto image = platform::makeImage(width, height);
    for (int y = 0; y < height; ++y) {
        // The column goes into the low byte and the row into the one above, so pixel (3, 2) is
        // 0x010203. Values stay distinct while the width is at most 256, and the 0x010000 offset
        // keeps them all different from 0, the colour of a new image.
        for (int x = 0; x < width; ++x) image->row(y)[x] = static_cast<Pixel>(0x010000 + y * 256 + x);
    }
    return image;
}

// Stops at the first pixel that differs. An image without pixels would pass, so callers have to
// know that the image exists and has a size.
bool allEqual(const Image& image, Pixel colour) {
    for (Pixel p : image.pixels()) {
        if (p != colour) return false;
    }
    return true;
}

// One call of bltFast and its expected return value. The rect is read only when useRect is set;
// otherwise the test passes a null pointer, which stands for the whole source. Right and bottom
// are exclusive, so {1, 1, 4, 3} is 3 pixels wide and 2 high.
struct PlacementCase {
    const char* name;
    int x, y;
    bool useRect;
    Rect rect;
    bool draws;
};

// Target 20 x 10, source 6 x 4.
const PlacementCase placements[] = {
    {"inside", 3, 2, false, {}, true},
    {"top left corner", 0, 0, false, {}, true},
    {"touching right edge", 14, 0, false, {}, true},
    {"touching bottom edge", 0, 6, false, {}, true},
    {"touching bottom right", 14, 6, false, {}, true},
    {"one over right", 15, 0, false, {}, false},
    {"one over bottom", 0, 7, false, {}, false},
    {"one over left", -1, 0, false, {}, false},
    {"one over top", 0, -1, false, {}, false},
    {"far negative", -100000, -100000, false, {}, false},
    {"huge position", 2147483600, 0, false, {}, false},
    {"rect inside source", 5, 5, true, {1, 1, 4, 3}, true},
    {"rect whole source", 0, 0, true, {0, 0, 6, 4}, true},
    {"rect past source right", 0, 0, true, {1, 0, 7, 4}, false},
    {"rect past source bottom", 0, 0, true, {0, 1, 6, 5}, false},
    {"rect negative left", 0, 0, true, {-1, 0, 3, 3}, false},
    {"rect negative top", 0, 0, true, {0, -1, 3, 3}, false},
    {"rect empty", 0, 0, true, {2, 2, 2, 3}, false},
    {"rect inverted", 0, 0, true, {4, 1, 2, 3}, false},
    {"rect fits but destination not", 18, 0, true, {0, 0, 3, 1}, false},
    {"rect fits touching destination edge", 17, 9, true, {0, 0, 3, 1}, true},
};

}  // namespace

TEST(BltFast, DrawsWhollyOrNotAtAll) {
    const Pixel background = 0x123456;
    for (const PlacementCase& c : placements) {
        SCOPED_TRACE(c.name);
        // Target and source are made anew for each case, so a stray write in one case cannot hide
        // or cause a failure in the next.
        auto target = platform::makeImage(20, 10);
        platform::fill(target.get(), background);
        auto source = numbered(6, 4);
        // The expectation needs real bounds even when bltFast gets a null rect, so the full 6 x 4
        // source is filled in here.
        const Rect from = c.useRect ? c.rect : Rect{0, 0, 6, 4};
        const bool drawn = platform::bltFast(target.get(), c.x, c.y, source.get(), c.useRect ? &c.rect : nullptr, false);
        EXPECT_EQ(drawn, c.draws);
        if (!c.draws) {
            // Returning false is not enough: a copy that does not fit must be refused before the
            // first pixel is written, not clipped. At x = 18 a rect 3 wide would end at 21, past
            // the width of 20, and even its two columns that fit must stay background.
            EXPECT_TRUE(allEqual(*target, background)) << "a refused copy changed the target";
            continue;
        }
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                // Maps the target pixel back into the source. For the rect {1, 1, 4, 3} placed at
                // (5, 5), target (5, 5) comes from source (1, 1) and target (7, 6) from (3, 2),
                // while x = 8 gives sx = 4, which is already outside.
                const int sx = x - c.x + from.left;
                const int sy = y - c.y + from.top;
                const bool covered = x >= c.x && y >= c.y && sx < from.right && sy < from.bottom;
                // The source is read only for covered pixels, because sx and sy can lie outside it
                // everywhere else.
                const Pixel expected = covered ? source->pixel(sx, sy) : background;
                ASSERT_EQ(target->pixel(x, y), expected) << "at " << x << "," << y;
            }
        }
    }
}

TEST(BltFast, NullImagesDrawNothing) {
    auto image = platform::makeImage(4, 4);
    EXPECT_FALSE(platform::bltFast(nullptr, 0, 0, image.get(), nullptr, false));
    // With the key flag set, the null source has to be noticed before its colour key is looked up.
    EXPECT_FALSE(platform::bltFast(image.get(), 0, 0, nullptr, nullptr, true));
}

TEST(BltFast, ColourKeyLeavesKeyPixelsOut) {
    // Rows of width 11 cover the vector part and the remainder of a row copy.
    auto source = platform::makeImage(11, 3);
    source->setColourKey(0xFF00FF);
    for (int y = 0; y < 3; ++y) {
        // The key pixels lie on diagonals: columns 0, 3, 6, 9 in row 0, then 2, 5, 8, then 1, 4,
        // 7, 10. The other values reach at most 10 * 16 + 2 = 162, so none equals the key or the
        // green background by accident.
        for (int x = 0; x < 11; ++x) source->row(y)[x] = (x + y) % 3 == 0 ? 0xFF00FF : static_cast<Pixel>(x * 16 + y);
    }
    auto keyed = platform::makeImage(12, 4);
    auto plain = platform::makeImage(12, 4);
    platform::fill(keyed.get(), 0x00AA00);
    platform::fill(plain.get(), 0x00AA00);
    ASSERT_TRUE(platform::bltFast(keyed.get(), 1, 1, source.get(), nullptr, true));
    ASSERT_TRUE(platform::bltFast(plain.get(), 1, 1, source.get(), nullptr, false));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 11; ++x) {
            const Pixel s = source->pixel(x, y);
            EXPECT_EQ(keyed->pixel(x + 1, y + 1), s == 0xFF00FF ? 0x00AA00u : s) << x << "," << y;
            EXPECT_EQ(plain->pixel(x + 1, y + 1), s) << "a plain copy copies the key colour too";
        }
    }
}

TEST(BltFast, KeyIsTheSourcesNotTheTargets) {
    auto source = platform::makeImage(2, 1);
    source->row(0)[0] = 0;
    source->row(0)[1] = 0x777777;
    source->setColourKey(0);  // the stone layer's black key
    auto target = platform::makeImage(2, 1);
    target->setColourKey(0x777777);
    platform::fill(target.get(), 0x111111);
    // If the target's key were used, both results would turn round: the 0 would be copied and
    // 0x777777 left out.
    ASSERT_TRUE(platform::bltFast(target.get(), 0, 0, source.get(), nullptr, true));
    EXPECT_EQ(target->pixel(0, 0), 0x111111u);
    EXPECT_EQ(target->pixel(1, 0), 0x777777u);
}

TEST(BltFast, OverlappingCopyWithinOneImage) {
    auto image = numbered(8, 8);
    const auto original = numbered(8, 8);
    const Rect from{0, 0, 5, 5};
    // The 5 x 5 block moves by 2 right and 1 down inside the same image. Copying rows from the top
    // would overwrite source row 1 before it is read, so the order of the copy matters; the
    // expected pixels come from a second image that is never written.
    ASSERT_TRUE(platform::bltFast(image.get(), 2, 1, image.get(), &from, false));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) ASSERT_EQ(image->pixel(x + 2, y + 1), original->pixel(x, y));
    }
}

TEST(Image, MakeImageRefusesAbsurdSizes) {
    const struct {
        int width, height;
        bool made;
    } cases[] = {{1, 1, true}, {800, 600, true}, {16384, 1, true}, {0, 5, false}, {5, 0, false},
                 {-1, 5, false}, {16385, 1, false}, {1, 16385, false}};
    // Either side may be 16384 but not 16385, and zero or negative sides are refused. Refusal is a
    // null pointer, so size and content are checked only when an image came back.
    for (const auto& c : cases) {
        auto image = platform::makeImage(c.width, c.height);
        EXPECT_EQ(image != nullptr, c.made) << c.width << " x " << c.height;
        if (image) {
            EXPECT_EQ(image->width(), c.width);
            EXPECT_EQ(image->height(), c.height);
            EXPECT_TRUE(allEqual(*image, 0)) << "a new image starts black";
        }
    }
}

TEST(Image, FillCoversEveryPixel) {
    auto image = platform::makeImage(7, 3);
    platform::fill(image.get(), 0xABCDEF);
    EXPECT_TRUE(allEqual(*image, 0xABCDEF));
    platform::fill(nullptr, 1);  // harmless
}

