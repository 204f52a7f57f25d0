// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture and seed writers themselves: every variant they make must decode to
// the picture or sound they meant, or the bad-input tests and the fuzz seeds would
// test something else than they say.
#include "badinput/sample_files.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/wave.h"

namespace {

using samples::BitmapCoding;

// One row of the table below. The table fills rows by position, so a new field has to be added to
// both in the same place. The name becomes part of the test's name, so it must be unique and made
// of letters, digits and underscores.
struct BitmapCase {
    const char* name;
    int width, height, bitCount;
    BitmapCoding coding;
    bool topDown;
    std::uint32_t infoSize;
    bool absoluteRuns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BitmapCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* out) { *out << c.name; }

// Most widths leave a row that needs padding: 9 pixels at 1 bit take 2 bytes and 7 pixels at 24
// bits take 21, padded to 4 and 24.
const BitmapCase bitmapCases[] = {
    {"Mono", 9, 4, 1, BitmapCoding::Rgb, false, 40, false},
    {"Nibbles", 5, 3, 4, BitmapCoding::Rgb, false, 40, false},
    {"Palette", 7, 5, 8, BitmapCoding::Rgb, false, 40, false},
    {"PaletteTopDown", 7, 5, 8, BitmapCoding::Rgb, true, 40, false},
    {"CoreHeader", 6, 4, 8, BitmapCoding::Rgb, false, 12, false},
    {"Rgb555", 5, 3, 16, BitmapCoding::Rgb, false, 40, false},
    {"Rgb565", 5, 3, 16, BitmapCoding::Bitfields, false, 40, false},
    {"Rgb24", 7, 5, 24, BitmapCoding::Rgb, false, 40, false},
    {"Rgb24TopDown", 7, 5, 24, BitmapCoding::Rgb, true, 40, false},
    {"Rgb32", 4, 4, 32, BitmapCoding::Rgb, false, 40, false},
    {"Rgb32FifthVersion", 4, 4, 32, BitmapCoding::Bitfields, false, 124, false},
    {"Rle8", 12, 5, 8, BitmapCoding::Rle8, false, 40, false},
    {"Rle8Absolute", 12, 5, 8, BitmapCoding::Rle8, false, 40, true},
    {"Rle4", 12, 5, 4, BitmapCoding::Rle4, false, 40, false},
    {"Rle4AbsoluteOddLength", 13, 5, 4, BitmapCoding::Rle4, false, 40, true},
};

// A channel of 5 or 6 bits widened back to 8 the way the decoder rounds.
std::uint32_t widen(std::uint32_t value, int bits) {
    const std::uint32_t maximum = (1u << bits) - 1;
    // Adding half the divisor rounds to the nearest value instead of down. With 5 bits, 16 gives
    // (4080 + 15) / 31 = 132, and the largest value, 31, gives exactly 255.
    return (value * 255 + maximum / 2) / maximum;
}

// Only 16-bit files lose colour. The shifts drop the same low bits as packRow, so grey 0x808080 is
// expected back as 0x848484 from 5-5-5 and as 0x848284 from 5-6-5.
std::uint32_t expectedColour(std::uint32_t colour, int bitCount, BitmapCoding coding) {
    if (bitCount != 16) return colour;
    const int greenBits = coding == BitmapCoding::Bitfields ? 6 : 5;
    const std::uint32_t r = widen(((colour >> 16) & 0xFF) >> 3, 5);
    const std::uint32_t g = widen(((colour >> 8) & 0xFF) >> (8 - greenBits), greenBits);
    const std::uint32_t b = widen((colour & 0xFF) >> 3, 5);
    return r << 16 | g << 8 | b;
}

class SampleBitmap : public ::testing::TestWithParam<BitmapCase> {};

// The expected colour comes from samplePixel again, not from the sample's pixels, so a mistake in
// the palette lookup shows up too. Both row orders must decode to the same top-first picture.
TEST_P(SampleBitmap, DecodesToTheSamplePicture) {
    const BitmapCase& c = GetParam();
    samples::BitmapSample sample = samples::makeBitmapSample(c.width, c.height, c.bitCount, c.coding);
    sample.topDown = c.topDown;
    sample.infoSize = c.infoSize;
    sample.absoluteRuns = c.absoluteRuns;
    const std::string file = samples::bitmapFile(sample);
    platform::DecodedBitmap decoded;
    // The fatal checks here and on the size end the test before the loop indexes pixels that may
    // not exist.
    ASSERT_TRUE(platform::decodeBitmap(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), decoded));
    ASSERT_EQ(decoded.width, c.width);
    ASSERT_EQ(decoded.height, c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // One bit holds two colours only: key and red.
            std::uint32_t colour = samples::samplePixel(x, y, c.width, c.height);
            // The two-entry palette lacks the other stripe colours, and makeBitmapSample gives a
            // colour it cannot find index 0, which is the key.
            if (c.bitCount == 1 && colour != 0xFF00FF) colour = colour == 0xFF0000 ? 0xFF0000 : 0xFF00FF;
            EXPECT_EQ(decoded.pixels[static_cast<std::size_t>(y) * c.width + x], expectedColour(colour, c.bitCount, c.coding))
                << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, SampleBitmap, ::testing::ValuesIn(bitmapCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaveCase {
    const char* name;
    int channels, rate, bits, frames;
    bool extensible, extraChunks;
};

void PrintTo(const WaveCase& c, std::ostream* out) { *out << c.name; }

// Mono8 has 41 one-byte frames, so its data chunk has an odd size and needs a pad byte. NoSamples
// expects an empty data chunk to parse successfully.
const WaveCase waveCases[] = {
    {"Mono16", 1, 22050, 16, 40, false, false},       {"Stereo16", 2, 44100, 16, 30, false, false},
    {"Mono8", 1, 11025, 8, 41, false, false},         {"Stereo8WithChunks", 2, 8000, 8, 9, false, true},
    {"Extensible", 2, 48000, 16, 12, true, false},    {"NoSamples", 1, 22050, 16, 0, false, false},
};

class SampleWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SampleWave, ParsesToTheSampleSound) {
    const WaveCase& c = GetParam();
    samples::WaveSample sample = samples::makeWaveSample(c.channels, c.rate, c.bits, c.frames);
    sample.extensible = c.extensible;
    sample.extraChunks = c.extraChunks;
    const std::string file = samples::waveFile(sample);
    platform::WaveData wave;
    ASSERT_TRUE(platform::parseWave(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), wave));
    EXPECT_EQ(wave.channels, c.channels);
    EXPECT_EQ(wave.sampleRate, c.rate);
    EXPECT_EQ(wave.bitsPerSample, c.bits);
    // Fatal, because the loop reads both lists with one index.
    ASSERT_EQ(wave.samples.size(), sample.samples.size());
    for (std::size_t i = 0; i < sample.samples.size(); ++i) {
        // Eight bits keep the high byte only.
        const int expected = c.bits == 8 ? (sample.samples[i] >> 8) * 256 : sample.samples[i];
        // At 8 bits the second sample, -31531, shifts down to -124, is stored as byte 4 and is
        // expected back as -31744.
        EXPECT_EQ(wave.samples[i], expected) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, SampleWave, ::testing::ValuesIn(waveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
