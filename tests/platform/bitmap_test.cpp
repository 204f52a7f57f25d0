// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "platform/bitmap.h"
#include "bmp_builder.h"
#include "support/test_support.h"

using bmp::Builder;
using bmp::Bytes;
using platform::DecodedBitmap;
using platform::Pixel;

namespace {

// Checks the BMP decoder, together with the loader and the writer that work on real files. Most
// tests fill a Builder, turn it into file bytes with build(), decode them through this helper and
// compare the result with a list of pixels. File bytes run blue, green, red and, for a positive
// height, from the bottom row up, while expected pixels are 0x00RRGGBB from the top row down.
// Refusal tests spoil one valid file at a time, and the last test damages valid files with a
// repeatable random sequence.
bool decode(const Bytes& file, DecodedBitmap& out) { return platform::decodeBitmap(file.data(), file.size(), out); }

// Decoded rows follow each other without padding, so a pixel sits at y * width + x. The cast comes
// first so that the product is formed in std::size_t. There is no range check here; expectPixels
// compares the sizes before it calls this.
Pixel at(const DecodedBitmap& bitmap, int x, int y) { return bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x]; }

// The size checks come before the loops because both vectors are then indexed without further
// checks. A failed ASSERT leaves this helper but not the test that called it, so a test with
// several cases goes on to its next one.
void expectPixels(const DecodedBitmap& bitmap, int width, int height, const std::vector<Pixel>& topRowFirst) {
    ASSERT_EQ(bitmap.width, width);
    ASSERT_EQ(bitmap.height, height);
    ASSERT_EQ(bitmap.pixels.size(), topRowFirst.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(at(bitmap, x, y), topRowFirst[y * width + x]) << "pixel " << x << "," << y;
        }
    }
}

// The third colour has three different channels, so a swap of red and blue shows: 0x2040C0 would
// come out as 0xC04020. Black, magenta and white would look the same after such a swap.
const std::vector<std::uint32_t> fourColours = {0x000000, 0xFF00FF, 0x2040C0, 0xFFFFFF};

}  // namespace

TEST(Bitmap, TwentyFourBitBottomUpWithRowPadding) {
    Builder b;
    b.width = 3;
    b.height = 2;
    // Bottom row first, blue green red, each row padded from 9 to 12 bytes.
    b.pixels = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,
                0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0};
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    // The first file bytes 01 02 03 are blue, green and red and give 0x030201. They belong to the
    // bottom row, so that pixel comes fourth in this list.
    expectPixels(out, 3, 2, {0x131211, 0x161514, 0x191817, 0x030201, 0x060504, 0x090807});
}

TEST(Bitmap, TopDownRowsComeFirst) {
    Builder b;
    b.width = 1;
    // A negative height marks rows stored from the top down. The decoded height is still the
    // positive 2, and the first three file bytes become the top pixel.
    b.height = -2;
    b.pixels = {0x01, 0x02, 0x03, 0, 0x11, 0x12, 0x13, 0};
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    expectPixels(out, 1, 2, {0x030201, 0x131211});
}

TEST(Bitmap, ThirtyTwoBitIgnoresTheFourthByte) {
    Builder b;
    b.width = 2;
    b.height = 1;
    b.bitCount = 32;
    // The fourth bytes, 0x80 and 0xFF, are not zero, so a decoder that copied all 32 bits would
    // leave them in the top byte of the pixel and miss the expected values.
    b.pixels = {0xFF, 0x00, 0xFF, 0x80, 0x10, 0x20, 0x30, 0xFF};
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    expectPixels(out, 2, 1, {0xFF00FF, 0x302010});
}

TEST(Bitmap, PaletteDepths) {
    struct Case {
        const char* name;
        int bitCount;
        int width;
        Bytes rows;  // one row, padded to four bytes
        std::vector<Pixel> expected;
    };
    const Case cases[] = {
        // 10 pixels of 1 bit span two bytes, most significant bit first.
        {"1 bit", 1, 10, {0b10110000, 0b01000000, 0, 0},
         {fourColours[1], fourColours[0], fourColours[1], fourColours[1], fourColours[0], fourColours[0],
          fourColours[0], fourColours[0], fourColours[0], fourColours[1]}},
        // High nibble first.
        {"4 bit", 4, 3, {0x12, 0x30, 0, 0}, {fourColours[1], fourColours[2], fourColours[3]}},
        {"8 bit", 8, 5, {3, 2, 1, 0, 3, 0, 0, 0},
         {fourColours[3], fourColours[2], fourColours[1], fourColours[0], fourColours[3]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b;
        b.width = c.width;
        b.height = 1;
        b.bitCount = c.bitCount;
        // One bit can name just two colours, so that case gets a palette of two. The 4 and 8 bit
        // cases also carry fewer colours than their depth allows; the builder writes the real
        // count into the header, which tells the decoder where the palette ends.
        b.palette = c.bitCount == 1 ? std::vector<std::uint32_t>{fourColours[0], fourColours[1]} : fourColours;
        b.pixels = c.rows;
        DecodedBitmap out;
        ASSERT_TRUE(decode(b.build(), out));
        expectPixels(out, c.width, 1, c.expected);
    }
}

// The header announces two colours and the second pixel asks for number 200. That is no reason to
// refuse the file: the pixel becomes black and the rest decodes as usual.
TEST(Bitmap, IndexPastTheUsedColoursIsBlack) {
    Builder b;
    b.width = 2;
    b.height = 1;
    b.bitCount = 8;
    b.palette = {0x112233, 0x445566};
    b.pixels = {1, 200, 0, 0};
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    expectPixels(out, 2, 1, {0x445566, 0x000000});
}

TEST(Bitmap, OldCoreHeaderWithThreeBytePalette) {
    Builder b;
    b.headerSize = 12;
    b.width = 2;
    b.height = 1;
    b.bitCount = 8;
    // The 12-byte header has no field for a colour count, so the palette is written in full: 256
    // entries of three bytes, 768 in all.
    b.palette = std::vector<std::uint32_t>(256, 0);
    // Entry 7 starts at byte 7 * 3 = 21 of the palette. A reader that stepped by four bytes, as
    // for the newer headers, would look at byte 28 and find the wrong colour.
    b.palette[7] = 0xFF00FF;
    b.palette[9] = 0x102030;
    b.pixels = {9, 7, 0, 0};
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    expectPixels(out, 2, 1, {0x102030, 0xFF00FF});
}

// A full five-bit channel is 31 and must widen to 255. A plain shift left by three would stop at
// 248 and turn magenta into 0xF800F8. The green pixel covers the channel whose width differs: 31
// << 5 is 0x03E0 in the 555 layout, 63 << 5 is 0x07E0 in 565.
TEST(Bitmap, SixteenBitFormatsKeepMagentaExact) {
    struct Case {
        const char* name;
        std::uint32_t compression;
        std::uint32_t headerSize;
        std::vector<std::uint32_t> masks;
        std::uint16_t magenta;
        std::uint16_t white;
        std::uint16_t green;  // full green alone
    };
    const Case cases[] = {
        {"555 plain", 0, 40, {}, 0x7C1F, 0x7FFF, 0x03E0},
        {"565 bitfields", 3, 40, {0xF800, 0x07E0, 0x001F}, 0xF81F, 0xFFFF, 0x07E0},
        {"565 in a version 4 header", 3, 108, {0xF800, 0x07E0, 0x001F}, 0xF81F, 0xFFFF, 0x07E0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b;
        b.width = 3;
        b.height = 1;
        b.bitCount = 16;
        b.compression = c.compression;
        b.headerSize = c.headerSize;
        // For a 40-byte header the builder appends the masks after it; for 108 bytes they are part
        // of the header. In both cases they begin 40 bytes into the header data, but the pixels
        // start further back in the larger one.
        b.masks = c.masks;
        // Three pixels take 6 bytes, so one more 16-bit zero is needed to bring the row to 8.
        for (std::uint16_t v : {c.magenta, c.white, c.green}) bmp::put16(b.pixels, v);
        bmp::put16(b.pixels, 0);  // row padding
        DecodedBitmap out;
        ASSERT_TRUE(decode(b.build(), out));
        expectPixels(out, 3, 1, {0xFF00FF, 0xFFFFFF, 0x00FF00});
    }
}

TEST(Bitmap, ThirtyTwoBitBitfieldsInAnyOrder) {
    Builder b;
    b.width = 1;
    b.height = 1;
    b.bitCount = 32;
    b.compression = 3;
    b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red in the lowest byte
    // The red mask takes 0x11 from the lowest byte, green takes 0x22 and blue 0x33, which gives
    // 0x112233. The 0xAA lies outside the three masks and must vanish.
    bmp::put32(b.pixels, 0xAA332211);
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    expectPixels(out, 1, 1, {0x112233});
}

TEST(Bitmap, RunLengthEightBit) {
    // Colour 0 is not black here, so that the pixels the stream skips can be told apart.
    const std::vector<std::uint32_t> colours = {0x0A0B0C, 0xFF00FF, 0x2040C0, 0xFFFFFF};
    Builder b;
    b.width = 4;
    b.height = 3;
    b.bitCount = 8;
    b.compression = 1;
    b.palette = colours;
    // A pair is a count and a colour number. A count of 0 turns the second byte into a command: 0
    // ends the line, 1 ends the bitmap, 2 moves by the next two bytes, and 3 or more copies that
    // many literal pixels.
    b.pixels = {
        3, 1,              // bottom row: three of colour 1
        0, 0,              // end of line
        0, 3, 2, 3, 1, 0,  // absolute run of three, padded to an even count
        1, 0,              // one of colour 0 ends the middle row
        0, 0,              // end of line
        0, 2, 2, 0,        // delta: two to the right in the top row
        2, 3,              // two of colour 3 at x 2 and 3
        0, 1,              // end of bitmap
    };
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    // Pixels the stream never writes hold colour 0 of the palette, not plain black. Here these are
    // the last pixel of the bottom row and the first two of the top row.
    const Pixel skipped = colours[0];
    expectPixels(out, 4, 3,
                 {skipped, skipped, colours[3], colours[3],
                  colours[2], colours[3], colours[1], colours[0],
                  colours[1], colours[1], colours[1], skipped});
}

TEST(Bitmap, RunLengthDeltaMovesUp) {
    Builder b;
    b.width = 3;
    b.height = 3;
    b.bitCount = 8;
    b.compression = 1;
    b.palette = fourColours;
    b.pixels = {1, 3, 0, 2, 1, 1, 1, 2, 0, 1};  // one at the bottom left; a delta of one right and one up
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    const Pixel o = fourColours[0];
    // The first pixel leaves x at 1. The delta makes it 2 and goes one row up, so colour 2 lands
    // in the last column of the middle row, index 5 of this list. Colour 3 at the bottom left is
    // index 6.
    expectPixels(out, 3, 3, {o, o, o, o, o, fourColours[2], fourColours[3], o, o});
}

TEST(Bitmap, RunLengthFourBit) {
    Builder b;
    b.width = 5;
    b.height = 2;
    b.bitCount = 4;
    b.compression = 2;
    b.palette = fourColours;
    // Each byte holds two colour numbers, high nibble first, and counts are in pixels, not bytes.
    // A run of 5 with 0x12 therefore ends on its high nibble, and the literal run of 3 leaves the
    // low nibble of 0x10 unused.
    b.pixels = {
        5, 0x12,           // alternating 1 2 1 2 1
        0, 0,              // end of line
        0, 3, 0x32, 0x10,  // absolute: 3 2 1 (two bytes, already even)
        2, 0x33,           // 3 3
        0, 1,
    };
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    expectPixels(out, 5, 2,
                 {fourColours[3], fourColours[2], fourColours[1], fourColours[3], fourColours[3],
                  fourColours[1], fourColours[2], fourColours[1], fourColours[2], fourColours[1]});
}

// The run of 200 fills the two pixels of the bottom row and the other 198 are lost. The end of
// line then moves up exactly one row, where colour 3 is drawn. Had the run wrapped, it would have
// used up the top row as well.
TEST(Bitmap, RunPastTheRowEndIsDroppedNotWrapped) {
    Builder b;
    b.width = 2;
    b.height = 2;
    b.bitCount = 8;
    b.compression = 1;
    b.palette = fourColours;
    b.pixels = {200, 2, 0, 0, 2, 3, 0, 1};
    DecodedBitmap out;
    ASSERT_TRUE(decode(b.build(), out));
    expectPixels(out, 2, 2, {fourColours[3], fourColours[3], fourColours[2], fourColours[2]});
}

TEST(Bitmap, RefusesWhatDoesNotDecodeCleanly) {
    // Two pixels take 6 bytes and are padded to 8, so two rows need exactly these 16 bytes. The
    // file decodes until a case below changes it.
    auto valid24 = [] {
        Builder b;
        b.width = 2;
        b.height = 2;
        b.pixels = Bytes(16, 0x40);
        return b;
    };
    // The stream draws two pixels of colour 1 and then ends the bitmap, which is complete for a 2
    // x 1 picture. The cases below each disturb one part of it.
    auto rle8 = [] {
        Builder b;
        b.width = 2;
        b.height = 1;
        b.bitCount = 8;
        b.compression = 1;
        b.palette = fourColours;
        b.pixels = {2, 1, 0, 1};
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    {
        // The last row ends in two bytes of padding, so cutting five bytes removes three bytes of
        // real pixel data too.
        Bytes file = valid24().build();
        file.pop_back();
        file.pop_back();
        file.pop_back();
        file.pop_back();
        file.pop_back();  // into the last row's pixels, not only its padding
        cases.push_back({"truncated pixels", file});
    }
    {
        Bytes file = valid24().build();
        // 30 bytes hold the 14-byte file header and just 16 of the 40 bytes that follow it.
        file.resize(30);
        cases.push_back({"truncated header", file});
    }
    // An empty vector may hand over a null data pointer, so the size has to be looked at before
    // the first byte is read.
    cases.push_back({"empty", {}});
    {
        Bytes file = valid24().build();
        file[0] = 'X';
        cases.push_back({"not BM", file});
    }
    // A side may be at most 16384, so 16385 is one too many in either direction. 16384 x 16384
    // keeps to that limit on both sides but asks for 268,435,456 pixels. 1000 x 1000 is a
    // reasonable size, yet it needs 3,000,000 bytes where the file has 16.
    for (auto [w, h, name] : {std::tuple{0, 2, "zero width"}, std::tuple{2, 0, "zero height"},
                              std::tuple{-2, 2, "negative width"}, std::tuple{16385, 1, "too wide"},
                              std::tuple{1, -16385, "too high top-down"}, std::tuple{16384, 16384, "far too many pixels"},
                              std::tuple{1000, 1000, "more than the data holds"}}) {
        Builder b = valid24();
        b.width = w;
        b.height = h;
        cases.push_back({name, b.build()});
    }
    {
        Builder b = valid24();
        b.bitCount = 2;
        cases.push_back({"two bits a pixel", b.build()});
    }
    {
        Builder b = valid24();
        b.compression = 4;
        cases.push_back({"embedded JPEG", b.build()});
    }
    {
        Builder b = valid24();
        b.compression = 3;
        // These masks describe the usual order of a 24-bit pixel, so it is the pairing of
        // bitfields with 24 bits that gets the file refused, not the masks.
        b.masks = {0xFF0000, 0xFF00, 0xFF};
        cases.push_back({"bitfields at 24 bits", b.build()});
    }
    {
        Builder b;
        b.width = 1;
        b.height = 1;
        b.bitCount = 16;
        b.compression = 3;
        // The red mask has bits 12 to 15 and 0 to 3 with a hole between them. The three masks do
        // not overlap and cover all 16 bits, so the hole is the one thing wrong with them.
        b.masks = {0xF00F, 0x0F00, 0x00F0};
        b.pixels = Bytes(4, 0);
        cases.push_back({"mask with a gap", b.build()});
    }
    {
        Builder b = rle8();
        // Both pixels are drawn, but the stream stops after an end of line. A full picture is not
        // enough; the end-of-bitmap command must be there.
        b.pixels = {2, 1, 0, 0};
        cases.push_back({"run length without its end", b.build()});
    }
    {
        Builder b = rle8();
        // The command announces five literal pixels and two bytes are left.
        b.pixels = {0, 5, 1, 2};
        cases.push_back({"absolute run cut off", b.build()});
    }
    {
        Builder b = rle8();
        b.pixels = {0, 2, 1};
        cases.push_back({"delta cut off", b.build()});
    }
    {
        Builder b = rle8();
        b.height = -1;
        cases.push_back({"top-down run length", b.build()});
    }
    {
        Builder b = rle8();
        // Both sides are within the limit, and a run-length stream has no fixed number of bytes
        // per row to compare with. The stream also ends properly, so the refusal has to come from
        // the claimed size: 64,000,000 pixels out of four bytes.
        b.width = 8000;
        b.height = 8000;
        cases.push_back({"run length claiming a huge picture", b.build()});
    }
    {
        Builder b = rle8();
        b.bitCount = 4;
        cases.push_back({"RLE8 at four bits", b.build()});
    }
    {
        Builder b = rle8();
        // The header claims 256 colours, 1024 bytes of palette, while just the four stream bytes
        // follow it.
        b.palette.clear();
        b.colourCount = 256;
        cases.push_back({"palette past the end", b.build()});
    }
    {
        Bytes file = valid24().build();
        // Bytes 10 to 13 hold the pixel offset, low byte first. It was 54, 14 plus 40; with these
        // two bytes it becomes 0xFFF0, or 65520.
        file[10] = 0xF0;  // pixel offset far past the end
        file[11] = 0xFF;
        cases.push_back({"pixel offset past the end", file});
    }
    for (const Case& c : cases) {
        DecodedBitmap out;
        // A mark that a decoder would overwrite if it stored the size before it had finished
        // checking the file.
        out.width = 77;
        EXPECT_FALSE(platform::decodeBitmap(c.file.data(), c.file.size(), out)) << c.name;
        EXPECT_EQ(out.width, 77) << c.name << ": a refused file must leave the result alone";
    }
}

TEST(Bitmap, EveryCutOfAValidFileIsHandled) {
    Builder b;
    b.width = 5;
    b.height = 3;
    b.bitCount = 8;
    b.compression = 1;
    b.palette = fourColours;
    // The end-of-bitmap command is the last two bytes, so each shorter piece of the file lacks at
    // least part of it and must be refused, however much of the picture it holds.
    b.pixels = {5, 1, 0, 0, 0, 5, 1, 2, 3, 2, 1, 0, 0, 0, 2, 2, 1, 0, 0, 1};
    const Bytes file = b.build();
    DecodedBitmap whole;
    ASSERT_TRUE(decode(file, whole));
    // A decoder that reads past the end shows up under the sanitizers here.
    for (std::size_t size = 0; size < file.size(); ++size) {
        // A copy of exactly this length puts the end of the allocation at the cut. Passing the
        // whole file with a smaller size would hide a read past the end.
        std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        DecodedBitmap out;
        EXPECT_FALSE(platform::decodeBitmap(cut.data(), cut.size(), out)) << "cut at " << size;
    }
}

namespace {

// A 2 x 2 checkerboard of magenta and blue blocks of blockSize pixels each.
Pixel block(int x, int y, int blockSize) { return ((x / blockSize + y / blockSize) % 2) ? 0xFF00FF : 0x0000FF; }

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    // Binary mode keeps bytes that look like line ends unchanged on Windows. The stream closes
    // when the function returns, so the caller can open the complete file at once.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes checkerboard(int size, int blockSize) {
    Builder b;
    b.width = size;
    b.height = size;
    for (int fileRow = 0; fileRow < size; ++fileRow) {
        // The height is positive, so the first row written is the bottom one: with size 4, file
        // row 0 holds y 3.
        const int y = size - 1 - fileRow;
        for (int x = 0; x < size; ++x) {
            const Pixel p = block(x, y, blockSize);
            // Blue goes first, then green and red, the order a 24-bit row has in the file.
            b.pixels.push_back(static_cast<std::uint8_t>(p));
            b.pixels.push_back(static_cast<std::uint8_t>(p >> 8));
            b.pixels.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        while (b.pixels.size() % 4) b.pixels.push_back(0);
    }
    return b.build();
}

}  // namespace

TEST(Bitmap, StretchedWithNearestNeighbour) {
    testing_support::TempDir dir;
    const auto path = dir / "board.bmp";
    // 100 x 100 of 2-pixel blocks: at half size every block becomes one pixel.
    writeFile(path, checkerboard(100, 2));
    struct Case {
        // The expected block grows with the target: blocks of 2 in a picture of 100 become 1 at 50
        // and 4 at 200. Since blocks, not single pixels, are compared, it does not matter which
        // pixel of a block is sampled at half size.
        int size;
        int expectedBlock;
    } cases[] = {{50, 1}, {100, 2}, {200, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The size of the target alone sets the scale; loadBitmapInto fills the whole of it.
        platform::Image target(c.size, c.size);
        ASSERT_TRUE(platform::loadBitmapInto(path.c_str(), target));
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                ASSERT_EQ(target.pixel(x, y), block(x, y, c.expectedBlock)) << x << "," << y;
            }
        }
    }
}

TEST(Bitmap, StretchedToOtherShapes) {
    testing_support::TempDir dir;
    const auto path = dir / "board.bmp";
    writeFile(path, checkerboard(4, 1));
    // 4 x 4 single pixels stretched to 12 x 2: each source column three wide, every
    // second source row sampled.
    platform::Image target(12, 2);
    ASSERT_TRUE(platform::loadBitmapInto(path.c_str(), target));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 12; ++x) {
            const Pixel p = target.pixel(x, y);
            ASSERT_TRUE(p == 0xFF00FF || p == 0x0000FF) << "no blended colours";
            // x / 3 * 3 is the first column of each group of three, so columns 3, 4 and 5 are
            // compared with 3. Which source row was sampled is left open, because neighbouring
            // rows of the board have opposite colours.
            EXPECT_EQ(p, target.pixel(x / 3 * 3, y)) << "columns come in threes";
        }
    }
    EXPECT_NE(target.pixel(0, 0), target.pixel(3, 0)) << "the checkerboard still alternates";
}

TEST(Bitmap, MissingOrBadFileLeavesTargetAlone) {
    testing_support::TempDir dir;
    // The file starts with the right two letters but ends long before its header does, so it fails
    // later than a missing file would.
    writeFile(dir / "bad.bmp", Bytes{'B', 'M', 1, 2, 3});
    for (const auto& path : {dir / "missing.bmp", dir / "bad.bmp"}) {
        platform::Image target(3, 3);
        platform::fill(&target, 0x424242);
        EXPECT_FALSE(platform::loadBitmapInto(path.c_str(), target));
        for (Pixel p : target.pixels()) ASSERT_EQ(p, 0x424242u);
    }
}

TEST(Bitmap, WrittenFileReadsBack) {
    testing_support::TempDir dir;
    const auto path = dir / "shot.bmp";
    platform::Image image(7, 5);  // odd width: rows need padding
    for (int y = 0; y < 5; ++y) {
        // The factors keep each channel within a byte, at most 6 * 37 = 222 and 4 * 51 = 204, so
        // nothing spills into its neighbour. Red depends on x and green on y, so no two pixels are
        // equal and a swapped row or column shows.
        for (int x = 0; x < 7; ++x) image.row(y)[x] = static_cast<Pixel>((x * 37) << 16 | (y * 51) << 8 | (x ^ y));
    }
    ASSERT_TRUE(platform::writeBitmap(path.c_str(), image));
    std::ifstream in(path, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 14 and 40 bytes of headers make 54. A row of 7 pixels is 21 bytes, padded to 24, so the file
    // has 174 bytes.
    EXPECT_EQ(file.size(), 54u + 5 * 24);
    DecodedBitmap out;
    ASSERT_TRUE(decode(file, out));
    ASSERT_EQ(out.width, 7);
    ASSERT_EQ(out.height, 5);
    EXPECT_EQ(out.pixels, image.pixels());
}

TEST(Bitmap, CorruptedFilesDecodeSafely) {
    // Start from valid files of each kind and flip bytes at random (with a fixed seed).
    // Whatever comes out must be a consistent picture; under the sanitizers this
    // also shows any read past the data.
    std::vector<Bytes> seeds;
    seeds.push_back(checkerboard(6, 2));
    {
        Builder b;
        b.width = 5;
        b.height = 3;
        b.bitCount = 8;
        b.compression = 1;
        b.palette = fourColours;
        b.pixels = {5, 1, 0, 0, 0, 5, 1, 2, 3, 2, 1, 0, 0, 0, 2, 2, 1, 0, 0, 1};
        seeds.push_back(b.build());
    }
    {
        Builder b;
        b.width = 5;
        b.height = 2;
        b.bitCount = 4;
        b.compression = 2;
        b.palette = fourColours;
        b.pixels = {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 2, 0x33, 0, 1};
        seeds.push_back(b.build());
    }
    {
        Builder b;
        b.width = 3;
        b.height = 2;
        b.bitCount = 16;
        b.compression = 3;
        b.masks = {0xF800, 0x07E0, 0x001F};
        b.pixels = Bytes(16, 0x5A);
        seeds.push_back(b.build());
    }
    std::uint32_t random = 12345;
    auto next = [&random] {
        // The product wraps at 32 bits, as unsigned arithmetic does. The low bits of such a
        // sequence repeat quickly, the lowest two after four steps, and next() % 4 would see just
        // that; the shift drops them.
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    int decoded = 0;
    for (const Bytes& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            Bytes file = seed;
            const int flips = 1 + static_cast<int>(next() % 4);
            for (int i = 0; i < flips; ++i) file[next() % file.size()] = static_cast<std::uint8_t>(next());
            // About one round in four also cuts the file, to a length from 0 up to one byte less
            // than it had.
            if (next() % 4 == 0) file.resize(next() % file.size());
            DecodedBitmap out;
            // A refusal is a fair answer to a damaged file. The checks below concern files that
            // are still accepted.
            if (!decode(file, out)) continue;
            ++decoded;
            ASSERT_GE(out.width, 1);
            ASSERT_GE(out.height, 1);
            ASSERT_LE(out.width, 16384);
            ASSERT_LE(out.height, 16384);
            // Together with the limits above this ties the pixel count to the size, so code that
            // indexes by y * width + x stays inside the vector.
            ASSERT_EQ(out.pixels.size(), static_cast<std::size_t>(out.width) * out.height);
            for (Pixel p : out.pixels) ASSERT_EQ(p & 0xFF000000u, 0u) << "pixels are 0x00RRGGBB";
        }
    }
    // Without this count the test would also pass if the decoder refused all of the damaged files
    // and none of the checks above ever ran.
    EXPECT_GT(decoded, 0) << "some corruptions (in pixel bytes) still decode";
}
