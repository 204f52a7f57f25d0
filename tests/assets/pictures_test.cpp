// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the data tree: sizes and frame layouts as the game loads them, hard
// edges against the colour key, and the pictures' parts that the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data_files.h"
#include "display/pictures.h"

namespace asset_tests {
namespace {

using platform::DecodedBitmap;

struct SheetCase {
    const char* name;
    int width;
    int height;
    int frameWidth;
};

// Every file the game loads, walked from its own table, and the window's icon.
std::vector<SheetCase> allPictures() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const PictureFile& file : pictureFiles) list.emplace_back(file.fileName());
        return list;
    }();
    std::vector<SheetCase> cases;
    for (const PictureFile& file : pictureFiles)
        if (file.id != PictureHoleMask)  // black.bmp once, at the first size it is loaded at
            cases.push_back({names[file.id].c_str(), file.width, file.height, file.frameWidth});
    cases.push_back({"icon.bmp", 64, 64, 64});
    return cases;
}

DecodedBitmap load(const std::string& name) {
    DecodedBitmap b;
    EXPECT_TRUE(readPicture(name, b)) << name << " is missing or not a readable BMP";
    return b;
}

// Pixels of frame `frame` that differ from frame `other`, over the rows the game draws.
int differingPixels(const DecodedBitmap& b, int frameWidth, int frame, int other) {
    int count = 0;
    for (int y = 0; y < b.height - 1; ++y)
        for (int x = 0; x < frameWidth; ++x)
            if (at(b, frame * frameWidth + x, y) != at(b, other * frameWidth + x, y)) ++count;
    return count;
}

TEST(Pictures, EveryFileHasTheSizeAndFrameLayoutItIsLoadedWith) {
    for (const SheetCase& c : allPictures()) {
        SCOPED_TRACE(c.name);
        DecodedBitmap b;
        ASSERT_TRUE(readPicture(c.name, b));
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        EXPECT_EQ(b.width % c.frameWidth, 0);
    }
}

// The table is the one place the sizes live, so a squeezed sheet there would pass every
// other check: the frame layouts that the play and the stories animate are fixed here.
TEST(Pictures, TheSheetsKeepTheFrameLayoutsThePlayAndStoriesAnimate) {
    const struct { PictureId id; int frameWidth, frameHeight, frames; } sheets[] = {
        {PictureBall, 21, 21, 12},       {PictureStones, 35, 35, 14},      {PictureBreakUp, 35, 35, 6},
        {PicturePushStones, 35, 35, 5},  {PictureBallDeath, 21, 21, 9},    {PictureEye1, 27, 40, 10},
        {PictureEye2, 31, 43, 10},       {PictureButtonStart, 102, 31, 2}, {PictureButtonIntro, 102, 31, 2},
        {PictureButtonList, 159, 31, 2}, {PictureButtonGreeting, 182, 32, 2}, {PictureStoryKnoddel, 97, 97, 4},
        {PictureBird, 20, 20, 5},        {PictureBigBird, 60, 35, 4},
    };
    for (const auto& sheet : sheets) {
        const PictureFile& file = picture(sheet.id);
        SCOPED_TRACE(file.path);
        EXPECT_EQ(file.frameWidth, sheet.frameWidth);
        EXPECT_EQ(file.height, sheet.frameHeight);
        EXPECT_EQ(file.frames(), sheet.frames);
        EXPECT_EQ(file.width, sheet.frameWidth * sheet.frames);
    }
    for (int level = 1; level <= 14; ++level) {
        EXPECT_EQ(picture(levelPictureId(level)).width, 560);
        EXPECT_EQ(picture(levelPictureId(level)).height, 525);
    }
}

TEST(Pictures, NoPixelIsCloseToTheColourKeyWithoutBeingIt) {
    for (const SheetCase& c : allPictures()) {
        const DecodedBitmap b = load(c.name);
        int fringe = 0;
        for (std::uint32_t p : b.pixels) {
            if (p == Key) continue;
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
            if (255 - r <= 72 && g <= 72 && 255 - bl <= 72) ++fringe;
        }
        EXPECT_EQ(fringe, 0) << c.name;
    }
}

TEST(Pictures, PicturesDrawnWithoutTransparencyHaveNoKeyPixels) {
    // These are drawn over black pages or over the play screen: a key pixel would be a hole.
    std::vector<std::string> names = {"spielauswahl.bmp", "Intro.bmp", "Pardologo.bmp", "tepilogo.bmp", "black.bmp"};
    for (int i = 1; i <= 14; ++i) names.push_back("hinter" + std::to_string(i) + ".bmp");
    for (const std::string& name : names) {
        const DecodedBitmap b = load(name);
        int keyed = 0;
        for (std::uint32_t p : b.pixels) keyed += p == Key;
        EXPECT_EQ(keyed, 0) << name;
    }
    // The play screen is solid everywhere but in the play area, which the level picture covers.
    const DecodedBitmap screen = load("hintergrund.bmp");
    ASSERT_EQ(screen.width, 800);
    int holes = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if ((x < 35 || x >= 595 || y < 35 || y >= 560) && at(screen, x, y) == Key) ++holes;
    EXPECT_EQ(holes, 0);
}

TEST(Pictures, SpritesAreRoundWithTransparentCorners) {
    const SheetCase cases[] = {{"ball.bmp", 0, 0, 21},         {"balltod.bmp", 0, 0, 21},     {"auge1.bmp", 0, 0, 27},
                               {"auge2.bmp", 0, 0, 31},        {"intro_knoddel.bmp", 0, 0, 97}, {"knoddelextro.bmp", 0, 0, 97},
                               {"anim_bird.bmp", 0, 0, 20},    {"anim_bird2.bmp", 0, 0, 60},  {"buttonstart.bmp", 0, 0, 102},
                               {"buttongruss.bmp", 0, 0, 182}, {"icon.bmp", 0, 0, 64},        {"anim_clouds.bmp", 0, 0, 400}};
    for (const SheetCase& c : cases) {
        const DecodedBitmap b = load(c.name);
        for (int frame = 0; frame * c.frameWidth < b.width; ++frame) {
            const int left = frame * c.frameWidth, right = left + c.frameWidth - 1;
            EXPECT_EQ(at(b, left, 0), Key) << c.name << " frame " << frame;
            EXPECT_EQ(at(b, right, 0), Key) << c.name << " frame " << frame;
            EXPECT_EQ(at(b, left, b.height - 2), Key) << c.name << " frame " << frame;
            EXPECT_EQ(at(b, right, b.height - 2), Key) << c.name << " frame " << frame;
        }
    }
}

TEST(Pictures, NeighbouringAnimationFramesDiffer) {
    const SheetCase cases[] = {{"ball.bmp", 0, 0, 21},      {"killstein.bmp", 0, 0, 35},      {"balltod.bmp", 0, 0, 21},
                               {"auge1.bmp", 0, 0, 27},     {"auge2.bmp", 0, 0, 31},          {"schiebsteine.bmp", 0, 0, 35},
                               {"anim_bird.bmp", 0, 0, 20}, {"anim_bird2.bmp", 0, 0, 60},     {"intro_knoddel.bmp", 0, 0, 97},
                               {"buttonstart.bmp", 0, 0, 102}, {"buttonintro.bmp", 0, 0, 102}, {"buttonliste.bmp", 0, 0, 159},
                               {"buttongruss.bmp", 0, 0, 182}};
    for (const SheetCase& c : cases) {
        const DecodedBitmap b = load(c.name);
        const int frames = b.width / c.frameWidth;
        const int enough = c.frameWidth * (b.height - 1) / 50;  // two in a hundred pixels
        for (int frame = 0; frame + 1 < frames; ++frame)
            EXPECT_GE(differingPixels(b, c.frameWidth, frame, frame + 1), enough)
                << c.name << " frames " << frame << " and " << frame + 1;
        // The bird cycles loop: the last frame leads back to the first.
        if (std::string(c.name).rfind("anim_bird", 0) == 0) {
            EXPECT_GE(differingPixels(b, c.frameWidth, frames - 1, 0), enough) << c.name;
        }
    }
    // Every stone kind has a stamp of its own.
    const DecodedBitmap stones = load("steine.bmp");
    for (int a = 0; a < 14; ++a)
        for (int b = a + 1; b < 14; ++b)
            EXPECT_GE(differingPixels(stones, 35, a, b), 35 * 34 / 10) << "stones " << a + 1 << " and " << b + 1;
}

TEST(Pictures, EraseSquaresAreExactlyBlack) {
    const struct { const char* name; int frame; } cases[] = {{"killstein.bmp", 5}, {"schiebsteine.bmp", 4}};
    for (const auto& c : cases) {
        const DecodedBitmap b = load(c.name);
        ASSERT_EQ(b.height, 35) << c.name;
        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 35; ++x) ASSERT_EQ(at(b, c.frame * 35 + x, y), 0u) << c.name << " at " << x << "," << y;
    }
    const DecodedBitmap black = load("black.bmp");
    for (std::uint32_t p : black.pixels) ASSERT_EQ(p, 0u);
}

// The break-up and the ball's death do not wipe themselves: their last frame stays
// on the screen, so it must show nothing.
TEST(Pictures, LastFramesThatStayOnTheScreenAreEmpty) {
    const struct { const char* name; int sheetWidth; int frameWidth; int frame; } cases[] = {
        {"killstein.bmp", 210, 35, 4}, {"balltod.bmp", 189, 21, 8}};
    for (const auto& c : cases) {
        const DecodedBitmap b = load(c.name);
        ASSERT_EQ(b.width, c.sheetWidth) << c.name;
        int drawn = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < c.frameWidth; ++x) drawn += at(b, c.frame * c.frameWidth + x, y) != Key;
        EXPECT_EQ(drawn, 0) << c.name;
    }
}

TEST(Pictures, StonesOnTheStoneLayerHaveNoBlackHoles) {
    // The stone layer takes black as transparent: a black pixel in a removable stone
    // would show the level picture through it.
    const struct { const char* name; int frames; } cases[] = {{"steine.bmp", 9}, {"schiebsteine.bmp", 4}, {"killstein.bmp", 5}};
    for (const auto& c : cases) {
        const DecodedBitmap b = load(c.name);
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < c.frames * 35; ++x) ASSERT_NE(at(b, x, y), 0u) << c.name << " at " << x << "," << y;
    }
}

TEST(Pictures, PushedStonesLookAsTheyDidBeforeTheirPush) {
    const DecodedBitmap push = load("schiebsteine.bmp"), stones = load("steine.bmp");
    for (int colour = 0; colour < 4; ++colour)
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 35; ++x)
                ASSERT_EQ(at(push, colour * 35 + x, y), at(stones, (4 + colour) * 35 + x, y)) << "colour " << colour;
}

// Mean hue, in degrees, of the clearly coloured pixels in a rectangle; -1 when there are none.
double meanHue(const DecodedBitmap& bm, int x0, int y0, int x1, int y1) {
    double sx = 0, sy = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = at(bm, x, y);
            if (p == Key) continue;
            const double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
            const double high = std::max({r, g, b}), low = std::min({r, g, b});
            if (high < 0.25 || (high - low) / high < 0.45) continue;  // outlines, whites and greys
            const double hue = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
            sx += std::cos(hue);
            sy += std::sin(hue);
        }
    if (sx == 0 && sy == 0) return -1;
    double degrees = std::atan2(sy, sx) * 180 / M_PI;
    return degrees < 0 ? degrees + 360 : degrees;
}

double hueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

int nearestColourStone(const DecodedBitmap& stones, double hue) {
    int best = -1;
    double bestDistance = 1e9;
    for (int colour = 0; colour < 4; ++colour) {
        const double d = hueDistance(hue, meanHue(stones, colour * 35 + 2, 2, colour * 35 + 33, 32));
        if (d < bestDistance) bestDistance = d, best = colour;
    }
    return best;
}

TEST(Pictures, BallsPushStonesAndColourChangersShareTheColourStonesColours) {
    const DecodedBitmap stones = load("steine.bmp"), ball = load("ball.bmp");
    for (int colour = 0; colour < 4; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        for (int pose = 0; pose < 3; ++pose)
            EXPECT_EQ(nearestColourStone(stones, meanHue(ball, (3 * colour + pose) * 21, 0, (3 * colour + pose + 1) * 21, 20)), colour);
        EXPECT_EQ(nearestColourStone(stones, meanHue(stones, (4 + colour) * 35 + 2, 2, (5 + colour) * 35 - 2, 32)), colour);
        // A colour changer shows the colour it gives in its middle.
        EXPECT_EQ(nearestColourStone(stones, meanHue(stones, (8 + colour) * 35 + 13, 13, (8 + colour) * 35 + 22, 21)), colour);
    }
}

TEST(Pictures, ThePlayScreenIsDarkWhereTheGameWritesWhite) {
    const DecodedBitmap screen = load("hintergrund.bmp");
    ASSERT_EQ(screen.width, 800);
    const struct { const char* what; int x, y, width; } places[] = {
        {"lives", 700, 50, 80}, {"score", 700, 100, 88}, {"time", 700, 150, 80}, {"place name", 650, 250, 136}};
    for (const auto& p : places) {
        EXPECT_LT(meanLuminance(screen, p.x, p.y, p.x + p.width, p.y + 16), 40) << p.what;
        // The field stands out from the panel round it.
        EXPECT_GT(meanLuminance(screen, 600, p.y - 14, 800, p.y + 30) - meanLuminance(screen, p.x, p.y, p.x + p.width, p.y + 16), 30)
            << p.what;
    }
}

TEST(Pictures, TheMenuBoardIsDarkUnderTheWhiteTexts) {
    const DecodedBitmap menu = load("spielauswahl.bmp");
    ASSERT_EQ(menu.width, 800);
    // Highscore rows, the web address lines and the name entry texts.
    for (int row = 0; row < 5; ++row) EXPECT_LT(meanLuminance(menu, 150, 200 + 30 * row, 560, 216 + 30 * row), 80) << "row " << row;
    EXPECT_LT(meanLuminance(menu, 190, 350, 560, 366), 80);
    EXPECT_LT(meanLuminance(menu, 160, 190, 460, 416), 80);
    // The title above the board is bright and colourful, not a dark patch.
    EXPECT_GT(meanLuminance(menu, 200, 30, 600, 130), 110);
}

TEST(Pictures, TheBoardHoldsTheGreetingCardAndTheToyLandSitsInTheMiddle) {
    // The card is drawn at (160, 210) and is 220 high: the board goes on below it.
    const DecodedBitmap menu = load("spielauswahl.bmp");
    EXPECT_LT(meanLuminance(menu, 160, 432, 420, 444), 60);
    EXPECT_LT(meanLuminance(menu, 450, 150, 670, 436), 80) << "the legend's side of the board";
    // The land is drawn at x = 100 of 800: its brightness has its middle at the screen's.
    const DecodedBitmap land = load("Intro.bmp");
    double weighted = 0, total = 0;
    for (int y = 0; y < land.height; ++y)
        for (int x = 0; x < land.width; ++x) {
            const double l = luminance(at(land, x, y));
            weighted += l * (100 + x);
            total += l;
        }
    EXPECT_NEAR(weighted / total, 400, 12);
}

// Pupil: the centroid of the darkest pixels of a frame.
bool pupil(const DecodedBitmap& b, int frameWidth, int frame, double& x, double& y) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int py = 0; py < b.height - 1; ++py)
        for (int px = 0; px < frameWidth; ++px) {
            const std::uint32_t p = at(b, frame * frameWidth + px, py);
            if (p != Key && luminance(p) < 50) sx += px, sy += py, ++n;
        }
    if (n < 3) return false;
    x = sx / n;
    y = sy / n;
    return true;
}

TEST(Pictures, EyesRollRoundAndLookLeftTowardThePlayArea) {
    for (const SheetCase& c : {SheetCase{"auge1.bmp", 0, 0, 27}, SheetCase{"auge2.bmp", 0, 0, 31}}) {
        SCOPED_TRACE(c.name);
        const DecodedBitmap b = load(c.name);
        double x0, y0;
        ASSERT_TRUE(pupil(b, c.frameWidth, 0, x0, y0));
        EXPECT_NEAR(x0, c.frameWidth / 2.0, 2.0);  // resting: straight ahead
        double previousAngle = -1;
        double y3 = 0, y4 = 0, y5 = 0;
        for (int frame = 1; frame <= 7; ++frame) {
            double x, y;
            ASSERT_TRUE(pupil(b, c.frameWidth, frame, x, y)) << frame;
            double angle = std::atan2(y0 - y, x - x0);
            if (angle < 0) angle += 2 * M_PI;
            EXPECT_GT(angle, previousAngle) << "frame " << frame << " goes on round";
            EXPECT_GT(std::hypot(x - x0, y - y0), 2.0) << "frame " << frame << " looks away from the middle";
            previousAngle = angle;
            if (frame >= 3 && frame <= 5) {
                EXPECT_LT(x, x0 - 2) << "frame " << frame << " looks left";
            }
            if (frame == 3) y3 = y;
            if (frame == 4) y4 = y;
            if (frame == 5) y5 = y;
        }
        EXPECT_LT(y3, y4);
        EXPECT_LT(y4, y5);
        double x, y;
        EXPECT_FALSE(pupil(b, c.frameWidth, 8, x, y)) << "frame 8 is closed";
        // Wide open shows more white than resting.
        auto whites = [&](int frame) {
            int n = 0;
            for (int py = 0; py < b.height - 1; ++py)
                for (int px = 0; px < c.frameWidth; ++px) n += luminance(at(b, frame * c.frameWidth + px, py)) > 215;
            return n;
        };
        EXPECT_GT(whites(9), whites(0));
    }
}

TEST(Pictures, TheHoleIsCutFromTheToyLandAndOpenAboveItsRim) {
    const DecodedBitmap land = load("Intro.bmp"), hole = load("loch.bmp");
    ASSERT_EQ(land.width, 550);
    ASSERT_EQ(hole.width, 214);
    ASSERT_EQ(hole.height, 67);
    int open = 0;
    for (int y = 0; y < 67; ++y)
        for (int x = 0; x < 214; ++x) {
            const std::uint32_t p = at(hole, x, y);
            if (p == Key) ++open;
            else ASSERT_EQ(p, at(land, 108 + x, 283 + y)) << "at " << x << "," << y;
        }
    EXPECT_GT(open, 214 * 67 / 5);
    for (int x = 0; x < 214; ++x) EXPECT_EQ(at(hole, x, 0), Key) << "top row open at " << x;
    for (int x = 0; x < 214; ++x) EXPECT_NE(at(hole, x, 66), Key) << "bottom row solid at " << x;
}

TEST(Pictures, LevelPicturesStayCalmBehindTheStones) {
    // Measured per 35 x 35 cell: the spread of brightness inside a cell stays low, so a
    // stone's outline and colour are what the eye finds.
    for (int level = 1; level <= 14; ++level) {
        const DecodedBitmap b = load("hinter" + std::to_string(level) + ".bmp");
        ASSERT_EQ(b.width, 560);
        double spread = 0;
        int cells = 0;
        for (int cy = 0; cy + 35 <= 525; cy += 35)
            for (int cx = 0; cx + 35 <= 560; cx += 35) {
                const double mean = meanLuminance(b, cx, cy, cx + 35, cy + 35);
                double square = 0;
                for (int y = cy; y < cy + 35; ++y)
                    for (int x = cx; x < cx + 35; ++x) square += std::pow(luminance(at(b, x, y)) - mean, 2);
                spread += std::sqrt(square / (35 * 35));
                ++cells;
            }
        EXPECT_LT(spread / cells, 22.0) << "level " << level;
    }
}

}  // namespace
}  // namespace asset_tests
