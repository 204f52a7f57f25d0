// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and unusual menu pictures. A picture that does not decode gives exactly one
// box and the menu goes on over whatever the surface holds; every variant the loader
// knows shows up right way round, stretched to the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "badinput/sample_files.h"
#include "badinput/scenario.h"
#include "platform/bitmap.h"

namespace badinput {
namespace {

// Tests here damage, remove or re-encode this one picture in a data tree of their own, run the
// game on a script, and judge the outcome from outside. The broken and failing cases expect one
// box, and the broken ones also an early quit by key. The variant cases expect no box and compare
// a screenshot with known colours. The tree must be prepared before runGame, because the picture
// is loaded when the menu opens.
constexpr const char* MenuPicture = "bilder/spielauswahl.bmp";  // 800 x 600, loaded once per menu visit

// The menu, then out.
Script menuThenQuit() {
    Script script;
    // Esc comes at 2000, far below the 10000 limit the callers give, so a run that lasts to the
    // limit means the key was not answered.
    script.toMenu().press(2000, "Escape");
    return script;
}

// The sound starting point for most broken cases, so that each differs from it in just the damage
// named. A row is 8 x 3 = 24 bytes, already a multiple of four and so without padding.
std::string validPicture() {
    return samples::bitmapFile(samples::makeBitmapSample(8, 6, 24));
}

struct BrokenCase {
    const char* name;
    // A function instead of a string, so the bytes are built when the test runs. Only lambdas
    // without captures convert to this pointer type.
    std::string (*bytes)();
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct, so it has to stay in the namespace of the type.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

// Overwrites four bytes of the valid picture. By the BMP layout, offset 10 holds the start of the
// pixels, 14 the info header size, 18 the width, 22 the height and 30 the compression.
std::string patched(std::size_t offset, std::uint32_t value) {
    std::string bytes = validPicture();
    samples::set32(bytes, offset, value);
    return bytes;
}

// The bit count at offset 28 is only 16 bits wide, so that case sets a single byte: a 32-bit patch
// would also overwrite the compression at 30. Height 0x80000000 is the signed 32-bit minimum,
// whose negation does not fit in 32 bits. Two sides of 16384 make 268,435,456 pixels, far more
// than the file holds. Cutting 30 bytes takes more than one 24-byte row.
const BrokenCase brokenCases[] = {
    {"Empty", [] { return std::string(); }},
    {"NotABitmap", [] { return std::string("GIF89a") + randomBytes(200, 21); }},
    {"WrongMagic", [] { std::string b = validPicture(); b[0] = 'X'; return b; }},
    {"HeaderCut", [] { return validPicture().substr(0, 20); }},
    {"PixelsCut", [] { std::string b = validPicture(); return b.substr(0, b.size() - 30); }},
    {"AbsurdWidth", [] { return patched(18, 100000000); }},
    {"AbsurdHeight", [] { return patched(22, 0x7FFFFFFF); }},
    {"MostNegativeHeight", [] { return patched(22, 0x80000000u); }},
    {"HugeButWithinEachSide", [] { std::string b = patched(18, 16384); samples::set32(b, 22, 16384); return b; }},
    {"ZeroWidth", [] { return patched(18, 0); }},
    {"PixelsPastTheEnd", [] { return patched(10, 0xFFFFFFF0u); }},
    {"InfoSizePastTheEnd", [] { return patched(14, 0x7FFFFFFF); }},
    {"SevenBitsAPixel", [] { std::string b = validPicture(); b[28] = 7; return b; }},
    {"UnknownCompression", [] { return patched(30, 9); }},
    {"RunLengthWithoutEnd", [] {
         std::string b = samples::bitmapFile(samples::makeBitmapSample(8, 6, 8, samples::BitmapCoding::Rle8));
         // Run-length data closes with a two-byte end-of-bitmap code, so the cut removes the end
         // and leaves the runs before it.
         return b.substr(0, b.size() - 2);
     }},
    {"RandomAfterTheMagic", [] { return "BM" + randomBytes(5000, 22); }},
};

class BrokenPicture : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPicture, OneBoxAndTheMenuGoesOn) {
    DataTree tree;
    tree.write(MenuPicture, GetParam().bytes());
    // Taken after the damaged file is written, so the comparison at the end shows changes made by
    // the game and not by the test.
    const auto before = tree.snapshot();
    const Outcome outcome = runGame(tree.path(), menuThenQuit(), runFor(10000));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    // Esc in the menu quit the game: the menu was running.
    EXPECT_LT(outcome.timeMs(), 10000u);
    // Comparing the whole list checks the number of boxes, their title and their text at once.
    EXPECT_EQ(outcome.messages(), (Messages{{"Error", PictureMissing}}));
    EXPECT_EQ(tree.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenPicture, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The box says only that a picture failed; the error output says which file, by its
// full name, and why, in the system's words where the system gave the reason.
TEST(PictureFailure, TheErrorOutputNamesTheFileAndTheReason) {
    const struct {
        const char* name;
        void (*damage)(const DataTree&);
        const char* reason;
    } cases[] = {
        {"missing", [](const DataTree& tree) { tree.remove(MenuPicture); }, "No such file or directory"},
        {"a folder",
         [](const DataTree& tree) {
             // The file has to go first, as a directory cannot be created under a name that a file
             // still holds.
             tree.remove(MenuPicture);
             std::filesystem::create_directories(tree / MenuPicture);
         },
         "Is a directory"},
        {"not a picture", [](const DataTree& tree) { tree.write(MenuPicture, "GIF89a" + randomBytes(200, 21)); },
         "not a BMP picture the game can read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataTree tree;
        c.damage(tree);
        const Outcome outcome = runGame(tree.path(), menuThenQuit(), runFor(10000));
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_EQ(outcome.messages(), (Messages{{"Error", PictureMissing}}));
        // Only the tree's folder is made canonical, because canonical fails on a path that does
        // not exist and the first case has removed the picture.
        const std::string file = (std::filesystem::canonical(tree.path()) / MenuPicture).string();
        const std::string line = "knoddel: cannot load the picture " + file + ": " + c.reason + "\n";
        EXPECT_NE(outcome.errors.find(line), std::string::npos) << "no line\n  " << line << "in\n" << outcome.errors;
        // Said once, before the box's own line.
        EXPECT_EQ(outcome.errors.find(line), outcome.errors.rfind(line));
        EXPECT_LT(outcome.errors.find(line), outcome.errors.find(PictureMissing)) << outcome.errors;
    }
}

// A picture of four quarters, so a flipped or shifted load shows.
constexpr std::uint32_t quarterColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Fills 40 x 30 pixels with one colour per quarter, numbered 0 top left, 1 top right, 2 bottom
// left and 3 bottom right. Up to 8 bits a pixel holds a palette index, above that the colour
// itself.
samples::BitmapSample quarters(int bitCount, samples::BitmapCoding coding) {
    const int width = 40;
    const int height = 30;
    samples::BitmapSample sample = samples::makeBitmapSample(width, height, bitCount, coding);
    if (bitCount <= 8) {
        sample.palette.assign(std::size_t{1} << bitCount, 0);
        // The second bound matters for one bit, where the palette has two entries and takes only
        // red and green. With 4 or 8 bits the entries after the fourth stay black.
        for (int i = 0; i < 4 && i < static_cast<int>(sample.palette.size()); ++i) sample.palette[i] = quarterColours[i];
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Right half adds 1, lower half adds 2: x 25, y 20 gives 1 + 2 = 3, the white quarter.
            int quarter = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
            // Diagonal quarters share a colour, so neighbours still differ and a picture flipped
            // along one axis still shows up. The check on the screenshot must use the same
            // mapping.
            if (bitCount == 1) quarter = (quarter == 0 || quarter == 3) ? 0 : 1;  // two colours only
            sample.pixels[static_cast<std::size_t>(y) * width + x] = bitCount <= 8 ? quarter : quarterColours[quarter];
        }
    }
    return sample;
}

// One way of storing the same picture. An infoSize of 12 is the old core header, 40 the usual info
// header and 124 the fifth version; topDown stores the top row first.
struct VariantCase {
    const char* name;
    int bitCount;
    samples::BitmapCoding coding;
    bool topDown;
    std::uint32_t infoSize;
    bool absoluteRuns;
};

void PrintTo(const VariantCase& c, std::ostream* out) { *out << c.name; }

const VariantCase variantCases[] = {
    {"OneBitPalette", 1, samples::BitmapCoding::Rgb, false, 40, false},
    {"FourBitPalette", 4, samples::BitmapCoding::Rgb, false, 40, false},
    {"EightBitPalette", 8, samples::BitmapCoding::Rgb, false, 40, false},
    {"EightBitTopDown", 8, samples::BitmapCoding::Rgb, true, 40, false},
    {"EightBitCoreHeader", 8, samples::BitmapCoding::Rgb, false, 12, false},
    {"RunLengthEight", 8, samples::BitmapCoding::Rle8, false, 40, true},
    {"RunLengthFour", 4, samples::BitmapCoding::Rle4, false, 40, true},
    {"SixteenBitFields", 16, samples::BitmapCoding::Bitfields, false, 40, false},
    {"TwentyFourTopDown", 24, samples::BitmapCoding::Rgb, true, 40, false},
    {"ThirtyTwoFifthVersion", 32, samples::BitmapCoding::Bitfields, false, 124, false},
};

class PictureVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(PictureVariant, ShowsRightWayRoundWithoutABox) {
    const VariantCase& variant = GetParam();
    samples::BitmapSample sample = quarters(variant.bitCount, variant.coding);
    // These three settings change how the file is written, not which quarter is expected where, so
    // one table of points serves every variant.
    sample.topDown = variant.topDown;
    sample.infoSize = variant.infoSize;
    sample.absoluteRuns = variant.absoluteRuns;
    DataTree tree;
    tree.write(MenuPicture, samples::bitmapFile(sample));

    // A folder apart from the data tree, so the screenshot does not end up among the game's own
    // files.
    testing_support::TempDir scratch;
    const std::string shot = (scratch / "menu.bmp").string();
    RunOptions options = runFor(3000);  // ends in the menu, its picture on screen
    options.extraArguments = {"--screenshot", shot};
    Script script;
    // No Esc here: the run must end by its time limit while the menu is still on screen.
    script.toMenu();
    const Outcome outcome = runGame(tree.path(), script, options);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(outcome.messages(), Messages{});
    ASSERT_EQ(outcome.screenState(), 6);

    const std::string bytes = readFile(shot);
    platform::DecodedBitmap screen;
    ASSERT_TRUE(platform::decodeBitmap(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), screen));
    // Asserted before any pixel is read, since the index below relies on rows of 800 pixels and on
    // 600 of them.
    ASSERT_EQ(screen.width, 800);
    ASSERT_EQ(screen.height, 600);
    // Points in each quarter clear of the buttons (x 200 to 382, y 200 to 382).
    struct Point {
        int x, y, quarter;
    };
    // 40 x 30 stretched to 800 x 600 makes each source pixel 20 x 20, with the quarters meeting at
    // x 400 and y 300. The points at y 280 and 320 lie one source pixel from that border, so they
    // also catch a small vertical shift.
    const Point points[] = {{20, 20, 0}, {150, 250, 0}, {780, 20, 1}, {600, 280, 1},
                            {20, 580, 2}, {150, 420, 2}, {780, 580, 3}, {600, 320, 3}};
    for (const Point& p : points) {
        int quarter = p.quarter;
        if (variant.bitCount == 1) quarter = (quarter == 0 || quarter == 3) ? 0 : 1;
        // An exact match works even for 16-bit pictures because each channel of the four colours
        // is either 0 or 255, the two values that survive fewer bits per channel.
        EXPECT_EQ(screen.pixels[static_cast<std::size_t>(p.y) * 800 + p.x], quarterColours[quarter])
            << "at (" << p.x << ", " << p.y << ")";
    }
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, PictureVariant, ::testing::ValuesIn(variantCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace badinput
