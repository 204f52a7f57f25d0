// SPDX-License-Identifier: GPL-3.0-or-later
// Text through the game's own drawText onto a surface, with the real font writer.
#include <gtest/gtest.h>

#include <string>

#include "platform/image.h"
#include "platform/text/ttf_text.h"
#include "platform/services.h"
#include "shell/screen_text.h"

namespace {

using platform::Image;
using platform::Pixel;

// Measures what drawText and drawNumber leave on a surface when the real font writer paints. The
// fixture installs the writer, draw() fills a fresh image with one grey and writes at 20,10, and
// changedArea() finds the box around the pixels that are no longer grey. The tests compare such
// boxes and pixels with each other, so they need no stored picture and no known letter size. This
// works because opaque text gives pure black and white, neither of which equals the grey.
constexpr Pixel Grey = 0x808080;

struct Band {
    // The start values lie outside any image used here, so the first changed pixel sets all four
    // edges. If nothing changed, right stays -1 and the width is negative, which the check for a
    // width above 0 catches.
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;  // exclusive
    int bottom = -1;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Band changedArea(const Image& image) {
    Band band;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Grey) {
                band.left = std::min(band.left, x);
                band.top = std::min(band.top, y);
                // The added 1 makes the edge exclusive: a single changed pixel at x = 20 gives
                // left 20 and right 21, a width of 1.
                band.right = std::max(band.right, x + 1);
                band.bottom = std::max(band.bottom, y + 1);
            }
    return band;
}

struct ScreenTextBand : testing::Test {
    platform::TtfTextWriter writer;
    void SetUp() override {
        platform::Services services;
        // The services hold a pointer to the fixture's writer, so TearDown has to install empty
        // ones before the fixture and its writer are destroyed.
        services.text = &writer;
        platform::install(services);
    }
    void TearDown() override { platform::install({}); }

    // With number set, text is ignored and value is drawn, which is why those callers pass an
    // empty string.
    Image draw(const std::string& text, bool transparent, bool number = false, int value = 0) {
        Image image(400, 60);
        platform::fill(&image, Grey);
        if (number) drawNumber(value, 20, 10, transparent, &image);
        else drawText(text.c_str(), 20, 10, transparent, &image);
        return image;
    }
};

TEST_F(ScreenTextBand, OpaqueTextPaintsAWholeBlackBandFromItsTopLeftCorner) {
    for (const std::string text : {"Game Over", "gjpqy", "M\xFChle Lauka", "1"}) {
        const Image image = draw(text, false);
        const Band band = changedArea(image);
        ASSERT_GT(band.width(), 0) << text;
        EXPECT_EQ(band.left, 20) << text;
        EXPECT_EQ(band.top, 10) << text;
        int white = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x) {
                const Pixel pixel = image.pixel(x, y);
                // A grey pixel inside the box fails here too, so the band has no holes, and
                // neither do the letters have blended edges.
                ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << text << " at " << x << "," << y << ": " << std::hex << pixel;
                white += pixel == 0xFFFFFF;
            }
        EXPECT_GT(white, 0) << text;
    }
    // The band is one line high, whatever the letters reach.
    EXPECT_EQ(changedArea(draw("Game Over", false)).height(), changedArea(draw("gjpqy", false)).height());
    // A lone dash is far lower than a capital and a descender, yet both bands must have the same
    // height.
    EXPECT_EQ(changedArea(draw("-", false)).height(), changedArea(draw("Mj", false)).height());
}

TEST_F(ScreenTextBand, TransparentTextChangesOnlyTheLetterPixels) {
    for (const std::string text : {"Game Over", "Pause", "\xC4\xD6\xDC\xDF"}) {
        const Image opaque = draw(text, false);
        const Image transparent = draw(text, true);
        int letters = 0;
        for (int y = 0; y < opaque.height(); ++y)
            for (int x = 0; x < opaque.width(); ++x) {
                // The opaque picture serves as the mask: where it is white the transparent one
                // must be white, and where it is black or untouched the grey must still show.
                const Pixel expected = opaque.pixel(x, y) == 0xFFFFFF ? 0xFFFFFF : Grey;
                ASSERT_EQ(transparent.pixel(x, y), expected) << text << " at " << x << "," << y;
                letters += expected == 0xFFFFFF;
            }
        EXPECT_GT(letters, 0) << text;
    }
}

TEST_F(ScreenTextBand, ANumbersTrailingSpacesWidenTheBand) {
    const Band text = changedArea(draw("-5", false));
    // The number is written as the digits and four spaces, so it starts at the same left edge as
    // the bare "-5" but reaches further right.
    const Band number = changedArea(draw("", false, true, -5));
    EXPECT_EQ(number.left, text.left);
    EXPECT_EQ(number.height(), text.height());
    EXPECT_GT(number.width(), text.width()) << "the four spaces paint over what was there";
    // In transparent mode the spaces leave no trace: the same pixels as the bare number.
    EXPECT_EQ(draw("", true, true, -5).pixels(), draw("-5", true).pixels());
}

}  // namespace
