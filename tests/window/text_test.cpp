// SPDX-License-Identifier: GPL-3.0-or-later
// Screen text from the TrueType writer: hard white letters, the black band of an
// opaque text exactly as wide as the text's advance and one line high, umlauts, and
// clipping at the edges of the target.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/text/ttf_text.h"

namespace {

using platform::Image;
using platform::Pixel;

constexpr Pixel Grey = 0x808080;
constexpr Pixel White = 0xFFFFFF;
constexpr Pixel Black = 0x000000;
constexpr int LineHeight = 16;

struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;  // exclusive
    int bottom = INT_MIN;
    bool empty() const { return right == INT_MIN; }
    int width() const { return empty() ? 0 : right - left; }
    int height() const { return empty() ? 0 : bottom - top; }
};

Box boxOf(const Image& image, Pixel unlike) {
    Box box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == unlike) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

int count(const Image& image, Pixel colour) {
    int found = 0;
    for (Pixel pixel : image.pixels()) found += pixel == colour;
    return found;
}

std::unique_ptr<Image> greyImage(int width = 300, int height = 60) {
    auto image = std::make_unique<Image>(width, height);
    platform::fill(image.get(), Grey);
    return image;
}

class TtfTextTest : public testing::Test {
protected:
    // The opaque band of text at (20, 10) on grey.
    Box band(const std::string& text) {
        auto image = greyImage();
        writer.draw(image.get(), 20, 10, text, false);
        return boxOf(*image, Grey);
    }

    platform::TtfTextWriter writer;
};

TEST_F(TtfTextTest, OpaqueTextFillsExactlyItsAdvanceBandWithBlackAndWhite) {
    const char* texts[] = {"Game Over", "0    ", "M\xFChle Lauka", "\xC4\xD6\xDC\xDF", "-5    ", "j"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto image = greyImage();
        writer.draw(image.get(), 20, 10, text, false);
        const Box box = boxOf(*image, Grey);
        EXPECT_EQ(box.left, 20);
        EXPECT_EQ(box.top, 10);
        EXPECT_EQ(box.height(), LineHeight);
        ASSERT_GT(box.width(), 0);
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const Pixel pixel = image->pixel(x, y);
                ASSERT_TRUE(pixel == Black || pixel == White) << "(" << x << ", " << y << ") is " << std::hex << pixel;
            }
        }
        EXPECT_GT(count(*image, White), 5) << "no letters";
    }
}

// The band is the advance of the text: digits are all as wide as each other, and the
// four spaces after a number (which wipe a longer number drawn before) count in full.
TEST_F(TtfTextTest, BandWidthIsTheTextsAdvance) {
    const int digit = band("1").width();
    const int space = band(" ").width();
    ASSERT_GT(digit, 4);
    ASSERT_GT(space, 1);
    EXPECT_EQ(band("12345").width(), 5 * digit);
    EXPECT_EQ(band("0    ").width(), digit + 4 * space);
    EXPECT_EQ(band("-5    ").width() - band("-5").width(), 4 * space);
    EXPECT_TRUE(band("").empty()) << "an empty text draws nothing";
}

TEST_F(TtfTextTest, TransparentTextChangesOnlyItsLetterPixels) {
    auto opaque = greyImage();
    auto transparent = greyImage();
    writer.draw(opaque.get(), 30, 20, "Punkte 120", false);
    writer.draw(transparent.get(), 30, 20, "Punkte 120", true);
    EXPECT_GT(count(*transparent, White), 40);
    for (std::size_t i = 0; i < transparent->pixels().size(); ++i) {
        const Pixel pixel = transparent->pixels()[i];
        ASSERT_TRUE(pixel == Grey || pixel == White) << "pixel " << i;
        // The same letters in the same places as the opaque text's.
        ASSERT_EQ(pixel == White, opaque->pixels()[i] == White) << "pixel " << i;
    }
}

// Windows-1252 umlauts and sharp s: each shows, and differently from its plain letter
// (the dots sit above the letter's top).
TEST_F(TtfTextTest, UmlautsShowAboveTheirLetters) {
    const struct {
        const char* accented;
        const char* plain;
    } pairs[] = {{"\xC4", "A"}, {"\xD6", "O"}, {"\xDC", "U"}, {"\xE4", "a"}, {"\xF6", "o"}, {"\xFC", "u"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.plain);
        auto accented = greyImage();
        auto plain = greyImage();
        writer.draw(accented.get(), 10, 10, pair.accented, true);
        writer.draw(plain.get(), 10, 10, pair.plain, true);
        EXPECT_LT(boxOf(*accented, Grey).top, boxOf(*plain, Grey).top);
        EXPECT_GT(count(*accented, White), count(*plain, White));
        EXPECT_LE(boxOf(*accented, Grey).top, 10 + LineHeight) << "inside the line";
        EXPECT_GE(boxOf(*accented, Grey).top, 10);
    }
    auto sharp = greyImage();
    auto b = greyImage();
    writer.draw(sharp.get(), 10, 10, "\xDF", true);
    writer.draw(b.get(), 10, 10, "B", true);
    EXPECT_GT(count(*sharp, White), 10);
    EXPECT_NE(sharp->pixels(), b->pixels());
}

// Text is not a blit: what lies outside the target is cut off, what lies inside is
// drawn as it would be on a larger target.
TEST_F(TtfTextTest, TextClipsToTheTarget) {
    const struct {
        int x;
        int y;
    } places[] = {{-7, -5}, {25, 12}, {-40, 0}, {0, -15}, {35, 4}, {-1000, -1000}, {INT_MAX, INT_MAX}, {INT_MIN, 3}};
    constexpr int Margin = 100;
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
        Image small(40, 20);
        platform::fill(&small, Grey);
        writer.draw(&small, place.x, place.y, "Zeit 99", false);
        const bool near = place.x > -Margin && place.x < Margin && place.y > -Margin && place.y < Margin;
        if (!near) {
            EXPECT_EQ(count(small, Grey), 40 * 20) << "far outside draws nothing";
            continue;
        }
        auto large = greyImage(40 + 2 * Margin, 20 + 2 * Margin);
        writer.draw(large.get(), place.x + Margin, place.y + Margin, "Zeit 99", false);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(small.pixel(x, y), large->pixel(x + Margin, y + Margin)) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(TtfTextTest, SameTextGivesTheSamePixelsEveryTime) {
    platform::TtfTextWriter other;
    auto first = greyImage();
    auto again = greyImage();
    auto fresh = greyImage();
    writer.draw(first.get(), 5, 5, "Level 7: Gro\xDF" "e Kirche", false);
    writer.draw(again.get(), 5, 5, "Level 7: Gro\xDF" "e Kirche", false);
    other.draw(fresh.get(), 5, 5, "Level 7: Gro\xDF" "e Kirche", false);
    EXPECT_EQ(first->pixels(), again->pixels());
    EXPECT_EQ(first->pixels(), fresh->pixels());
    writer.draw(nullptr, 0, 0, "nothing", false);  // no target, no harm
}

}  // namespace
