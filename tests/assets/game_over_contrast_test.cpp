// SPDX-License-Identifier: GPL-3.0-or-later
// "Game Over" is written at (270, 250) straight onto the last picture of play. The
// level pictures hold nothing for it (no dark plate floats in the field all game
// long); the text brings its own dark edge, and against that edge its letters stand
// out by at least 4.5 : 1 on every level picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data_files.h"
#include "display/pictures.h"
#include "platform/text/ttf_text.h"
#include "platform/text_edge.h"

namespace asset_tests {
namespace {

constexpr int TextX = 270, TextY = 250;
constexpr int PlayAreaLeft = 35, PlayAreaTop = 35;
constexpr platform::Pixel White = 0xFFFFFF;

// Relative luminance of an sRGB pixel, 0 (black) to 1 (white).
double relativeLuminance(std::uint32_t p) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((p >> 16) & 0xFF) + 0.7152 * linear((p >> 8) & 0xFF) + 0.0722 * linear(p & 0xFF);
}

double contrast(std::uint32_t lighter, std::uint32_t darker) {
    return (relativeLuminance(lighter) + 0.05) / (relativeLuminance(darker) + 0.05);
}

// The play screen at the end of a game: the level picture in the play area.
platform::Image playPage(const platform::DecodedBitmap& level) {
    platform::Image page(800, 600);
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) page.row(PlayAreaTop + y)[PlayAreaLeft + x] = at(level, x, y);
    return page;
}

// Where the text stands, in the picture's own coordinates, and a band around that
// place as wide as the text is high.
constexpr int PlaceLeft = 222, PlaceTop = 209, PlaceRight = 320, PlaceBottom = 237, Band = 28;

TEST(GameOver, NoLevelPictureIsDarkenedWhereTheTextWillStand) {
    for (int level = 1; level <= 14; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        platform::DecodedBitmap bitmap;
        ASSERT_TRUE(readPicture(std::string(picture(levelPictureId(level)).fileName()), bitmap));
        const double place = meanLuminance(bitmap, PlaceLeft, PlaceTop, PlaceRight, PlaceBottom);
        const double around = meanLuminance(bitmap, PlaceLeft - Band, PlaceTop - Band, PlaceRight + Band, PlaceBottom + Band);
        const double ring = (around * (PlaceRight - PlaceLeft + 2 * Band) * (PlaceBottom - PlaceTop + 2 * Band) -
                             place * (PlaceRight - PlaceLeft) * (PlaceBottom - PlaceTop)) /
                            ((PlaceRight - PlaceLeft + 2 * Band) * (PlaceBottom - PlaceTop + 2 * Band) -
                             (PlaceRight - PlaceLeft) * (PlaceBottom - PlaceTop));
        std::printf("level %2d: mean luminance %.3f at the text's place, %.3f around it\n", level, place, ring);
        EXPECT_GT(place, 0.7 * ring) << "a dark patch in the picture where \"Game Over\" will stand";
    }
}

TEST(GameOver, ItsLettersStandOutFromTheirEdgeOnEveryLevelPicture) {
    platform::TtfTextWriter writer;
    for (int level = 1; level <= 14; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        platform::DecodedBitmap bitmap;
        ASSERT_TRUE(readPicture(std::string(picture(levelPictureId(level)).fileName()), bitmap));
        const platform::Image before = playPage(bitmap);
        platform::Image after = before;
        writer.drawOutlined(&after, TextX, TextY, "Game Over");

        int letters = 0, edge = 0;
        double weakest = 21;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (after.pixel(x, y) == before.pixel(x, y)) continue;
                if (after.pixel(x, y) == White) {
                    ++letters;
                    continue;
                }
                ++edge;
                weakest = std::min(weakest, contrast(White, after.pixel(x, y)));
            }
        ASSERT_GT(letters, 100) << "no font to draw with";
        EXPECT_GT(edge, letters) << "the letters have no edge around them";
        // Every pixel that touches a letter, across a side or a corner, is edge or letter.
        for (int y = 1; y < 599; ++y)
            for (int x = 1; x < 799; ++x) {
                if (after.pixel(x, y) != White || before.pixel(x, y) == White) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const platform::Pixel next = after.pixel(x + dx, y + dy);
                        if (next == White) continue;
                        EXPECT_GE(contrast(White, next), 4.5) << "beside the letter pixel at " << x << ", " << y;
                    }
            }
        std::printf("level %2d: %d letter pixels, %d edge pixels, the weakest edge pixel %.2f : 1\n", level, letters, edge,
                    weakest);
        EXPECT_GE(weakest, 4.5);
    }
}

}  // namespace
}  // namespace asset_tests
