// "Game Over" is written white and transparent at (270, 250) straight onto the last
// picture of play: on every level picture its letters must stand out from what lies
// around them by at least 4.5 : 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data_files.h"
#include "display/pictures.h"
#include "platform/text/ttf_text.h"

namespace asset_tests {
namespace {

constexpr int TextX = 270, TextY = 250;
constexpr int PlayAreaLeft = 35, PlayAreaTop = 35;
constexpr int Margin = 3;  // the pixels around the letters that the eye compares them with

// Relative luminance of an sRGB pixel, 0 (black) to 1 (white).
double relativeLuminance(std::uint32_t p) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((p >> 16) & 0xFF) + 0.7152 * linear((p >> 8) & 0xFF) + 0.0722 * linear(p & 0xFF);
}

double contrast(double lighter, double darker) { return (lighter + 0.05) / (darker + 0.05); }

struct Letters {
    std::vector<bool> mask;  // over the whole screen
    int left = 800, top = 600, right = 0, bottom = 0;
};

Letters gameOverLetters() {
    platform::TtfTextWriter writer;
    platform::Image screen(800, 600);
    writer.draw(&screen, TextX, TextY, "Game Over", true);
    Letters letters;
    letters.mask.assign(800 * 600, false);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (screen.pixel(x, y) != 0) {
                letters.mask[y * 800 + x] = true;
                letters.left = std::min(letters.left, x), letters.right = std::max(letters.right, x + 1);
                letters.top = std::min(letters.top, y), letters.bottom = std::max(letters.bottom, y + 1);
            }
    return letters;
}

TEST(GameOver, TheTextStandsOutOnEveryLevelPicture) {
    const Letters letters = gameOverLetters();
    ASSERT_LT(letters.left, letters.right) << "no font to draw with";
    for (int level = 1; level <= 14; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        platform::DecodedBitmap bitmap;
        ASSERT_TRUE(readPicture(std::string(picture(levelPictureId(level)).fileName()), bitmap));
        std::vector<double> around;
        for (int y = letters.top - Margin; y < letters.bottom + Margin; ++y)
            for (int x = letters.left - Margin; x < letters.right + Margin; ++x)
                if (!letters.mask[y * 800 + x]) around.push_back(relativeLuminance(at(bitmap, x - PlayAreaLeft, y - PlayAreaTop)));
        double mean = 0;
        for (double l : around) mean += l;
        mean /= static_cast<double>(around.size());
        std::sort(around.begin(), around.end());
        const double brightest = around[around.size() * 95 / 100];  // all but the brightest twentieth
        const double white = relativeLuminance(0xFFFFFF);
        std::printf("level %2d: contrast %.2f : 1 against the mean, %.2f : 1 against the 95th percentile\n", level,
                    contrast(white, mean), contrast(white, brightest));
        EXPECT_GE(contrast(white, mean), 4.5);
        EXPECT_GE(contrast(white, brightest), 3.0);
    }
}

}  // namespace
}  // namespace asset_tests
