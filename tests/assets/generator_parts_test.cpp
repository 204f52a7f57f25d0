// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's parts: the hard-edge conversion, the guard against the colour key,
// the WAVE writer and the synthesiser's loops, melodies and chords.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canvas.h"
#include "icon_writer.h"
#include "loudness.h"
#include "pictures.h"
#include "platform/wave.h"
#include "synth.h"
#include "wave_writer.h"

namespace asset_tests {
namespace {

using assets::Canvas;
using assets::Magenta;

TEST(HardEdges, EveryPixelBecomesOpaqueOrExactlyTheKey) {
    // A row whose coverage runs from nothing to full, in a pink that lies close to the key.
    Canvas canvas(256, 1);
    for (int x = 0; x < 256; ++x) {
        cairo_rectangle(canvas.cr(), x, 0, 1, 1);
        cairo_set_source_rgba(canvas.cr(), 1.0, 0.1, 0.9, x / 255.0);
        cairo_fill(canvas.cr());
    }
    assets::Image keyed = canvas.toImage(true, assets::rgb(0x202020));
    assets::separateFromKey(keyed, false);
    for (int x = 0; x < 256; ++x) {
        const assets::Pixel p = keyed.pixel(x, 0);
        if (x < 128) {
            EXPECT_EQ(p, Magenta) << "coverage " << x;
        } else {
            EXPECT_NE(p, Magenta) << "coverage " << x;
            EXPECT_FALSE(assets::nearMagenta(p)) << std::hex << p;
        }
    }
    // Unkeyed pictures have no key at all: thin coverage is laid over the edge colour.
    const assets::Image solid = canvas.toImage(false, assets::rgb(0x202020));
    EXPECT_EQ(solid.pixel(0, 0), 0x202020u);
    for (int x = 0; x < 256; ++x) EXPECT_NE(solid.pixel(x, 0), Magenta);
}

TEST(HardEdges, PixelsNearTheKeyAreMovedAwayAndBlackOnlyWhenAllowed) {
    const struct { assets::Pixel in; bool noBlack; bool changes; } cases[] = {
        {0xFF00FF, true, false},  // the key itself stays
        {0xFE00FE, false, true},  {0xF010F0, false, true},  {0xC040C0, false, true},
        {0x000000, true, true},   // the stone layer's transparent black
        {0x000000, false, false}, {0x123456, true, false},  {0xFF8080, false, false},
    };
    for (const auto& c : cases) {
        assets::Image image(1, 1);
        image.row(0)[0] = c.in;
        assets::separateFromKey(image, c.noBlack);
        const assets::Pixel out = image.pixel(0, 0);
        EXPECT_EQ(out != c.in, c.changes) << std::hex << c.in;
        EXPECT_FALSE(assets::nearMagenta(out)) << std::hex << c.in;
        if (c.noBlack) {
            EXPECT_NE(out, 0u);
        }
    }
}

// The generator refuses to write a data tree that does not fit the game's table.
TEST(PictureTableCheck, FindsSqueezedSheetsAndFilesDrawnTwiceOrNotAtAll) {
    assets::PictureList good;
    for (const PictureFile& file : pictureFiles)
        if (file.id != PictureHoleMask) good.push_back({file.id, assets::Image(file.width, file.height)});
    EXPECT_TRUE(assets::mismatchesWithTable(good).empty());

    const struct { const char* what; PictureId id; int width, height; } faults[] = {
        {"death sheet squeezed", PictureBallDeath, 180, 21},
        {"eye sheet squeezed", PictureEye2, 300, 43},
        {"level picture a row short", PictureLevel14, 560, 524},
    };
    for (const auto& fault : faults) {
        assets::PictureList list = good;
        for (assets::Picture& p : list)
            if (p.id == fault.id) p.image = assets::Image(fault.width, fault.height);
        const auto problems = assets::mismatchesWithTable(list);
        ASSERT_EQ(problems.size(), 1u) << fault.what;
        EXPECT_NE(problems[0].find(picture(fault.id).path), std::string::npos) << problems[0];
    }

    assets::PictureList twice = good;
    twice.push_back({PictureHoleMask, assets::Image(300, 150)});
    EXPECT_EQ(assets::mismatchesWithTable(twice).size(), 1u) << "black.bmp drawn for both of its loads";
    assets::PictureList missing(good.begin() + 1, good.end());
    EXPECT_EQ(assets::mismatchesWithTable(missing).size(), 1u) << "ball.bmp not drawn";

    // A file loaded at two sizes may be drawn at one of them only if it is one plain colour.
    assets::PictureList speckled = good;
    for (assets::Picture& p : speckled)
        if (p.id == PictureEntryMask) p.image.row(5)[5] = 0x102030;
    EXPECT_EQ(assets::mismatchesWithTable(speckled).size(), 1u);
}

std::vector<float> tone(double hz, double amplitude, double seconds, double phase = 0) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / 44100 + phase));
    return s;
}

// The meter against the figures the loudness standard fixes: a full-scale 1 kHz sine
// reads -3.01 LUFS (a long one: the blocks reaching into the second of padding after a
// sound pull a short one down a little, as they do in ffmpeg's measure); silence and
// quiet tails are gated out.
TEST(LoudnessMeter, ReadsTheReferenceToneAndGatesSilenceAndQuietTails) {
    EXPECT_NEAR(assets::integratedLoudness(tone(1000, 1.0, 60), 44100), -3.01, 0.05);
    EXPECT_NEAR(assets::integratedLoudness(tone(1000, 0.1, 60), 44100), -23.01, 0.05);
    const double alone = assets::integratedLoudness(tone(1000, 0.1, 2), 44100);
    std::vector<float> withSilence = tone(1000, 0.1, 2);
    withSilence.resize(withSilence.size() + 20 * 44100, 0.0f);
    EXPECT_NEAR(assets::integratedLoudness(withSilence, 44100), alone, 0.01);
    std::vector<float> withTail = tone(1000, 0.1, 2);
    const std::vector<float> tail = tone(1000, 0.001, 4);
    withTail.insert(withTail.end(), tail.begin(), tail.end());
    EXPECT_NEAR(assets::integratedLoudness(withTail, 44100), alone, 0.05);
    // Bass counts for less than the middle, as the ear hears it.
    EXPECT_LT(assets::integratedLoudness(tone(40, 0.1, 5), 44100), alone - 1.0);
    // A blip shorter than one block is still measured, in the padding after it.
    EXPECT_GT(assets::integratedLoudness(tone(1000, 0.5, 0.1), 44100), -30.0);
    EXPECT_LE(assets::integratedLoudness(std::vector<float>(44100, 0.0f), 44100), -70.0);
}

TEST(LoudnessMeter, TruePeaksLieBetweenTheSamples) {
    // A quarter of the sample rate, shifted by an eighth: every sample sits at 0.707 of
    // the wave's crest.
    const std::vector<float> s = tone(44100 / 4.0, 0.9, 0.5, M_PI / 4);
    float samplePeak = 0;
    for (float v : s) samplePeak = std::max(samplePeak, std::abs(v));
    EXPECT_NEAR(20 * std::log10(samplePeak), 20 * std::log10(0.9) - 3.01, 0.05);
    EXPECT_NEAR(assets::truePeak(s), 20 * std::log10(0.9), 0.3);
    EXPECT_NEAR(assets::truePeak(tone(1000, 0.5, 0.5)), -6.02, 0.05);
}

std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(IconWriter, ColourRowsBottomFirstWithTheKeySeeThroughInAlphaAndMask) {
    platform::Image image(3, 2);
    image.row(0)[0] = 0x112233;
    image.row(0)[1] = 0xFF00FF;  // the key, top row
    image.row(0)[2] = 0x445566;
    image.row(1)[0] = 0xFF00FF;  // the key, bottom row
    image.row(1)[1] = 0x778899;
    image.row(1)[2] = 0x000000;
    const std::vector<std::uint8_t> icon = assets::encodeIcon(image, 0xFF00FF);
    const std::size_t picture = 22;
    const std::size_t colours = picture + 40;
    const std::size_t mask = colours + 3 * 2 * 4;
    ASSERT_EQ(icon.size(), mask + 2 * 4);  // mask rows are padded to whole 32-bit words
    EXPECT_EQ(icon[6], 3);                 // width and height in the directory
    EXPECT_EQ(icon[7], 2);
    EXPECT_EQ(read32(icon, 14), icon.size() - picture);
    EXPECT_EQ(read32(icon, 18), picture);
    EXPECT_EQ(read32(icon, picture + 8), 4u) << "the bitmap counts colour and mask rows";
    const std::uint32_t expected[] = {0, 0xFF778899, 0xFF000000, 0xFF112233, 0, 0xFF445566};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(read32(icon, colours + 4 * i), expected[i]) << i;
    EXPECT_EQ(icon[mask], 0x80) << "bottom row: the first pixel is see-through";
    EXPECT_EQ(icon[mask + 4], 0x40) << "top row: the second pixel is see-through";

    EXPECT_TRUE(assets::encodeIcon(platform::Image(257, 10), 0xFF00FF).empty()) << "icons are at most 256 wide";
}

TEST(WaveWriter, WritesSixteenBitMonoThatReadsBackRoundedAndClipped) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 0.25f};
    const std::vector<std::uint8_t> bytes = assets::encodeWave(samples, 22050);
    EXPECT_EQ(bytes.size(), 44 + samples.size() * 2);
    platform::WaveData wave;
    ASSERT_TRUE(platform::parseWave(bytes.data(), bytes.size(), wave));
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.sampleRate, 22050);
    EXPECT_EQ(wave.bitsPerSample, 16);
    ASSERT_EQ(wave.samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double clipped = std::fmax(-1.0, std::fmin(1.0, samples[i]));
        EXPECT_EQ(wave.samples[i], static_cast<std::int16_t>(std::lround(clipped * 32767))) << i;
    }
}

double energy(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return sum;
}

TEST(Synth, ALoopingTrackCarriesANotesTailRoundToItsStart) {
    assets::synth::Instrument tone;
    tone.wave = &assets::synth::sine();
    tone.sustain = 1.0;
    tone.release = 0.05;
    const std::size_t tenth = static_cast<std::size_t>(0.1 * assets::synth::Rate);
    assets::synth::Track loop(1.0, true), once(1.0, false), longer(1.5, false);
    for (auto* t : {&loop, &once, &longer}) t->note(0.9, 0.3, 440, tone);
    EXPECT_GT(energy(loop.samples(), 0, tenth), 100.0);  // the tail sounds at the start
    EXPECT_EQ(energy(once.samples(), 0, tenth), 0.0);    // a single sound is simply cut
    // Nothing is lost or doubled on the way round.
    EXPECT_NEAR(energy(loop.samples(), 0, loop.samples().size()), energy(longer.samples(), 0, longer.samples().size()), 1.0);
}

TEST(Synth, MelodiesTakeTheirLengthsInEighthsAndRestsStaySilent) {
    assets::synth::Instrument tone;
    tone.wave = &assets::synth::sine();
    tone.release = 0.01;
    assets::synth::Track t(3.0, false);
    // At 60 beats a minute an eighth is half a second.
    const double beats = assets::synth::playMelody(t, "C5:2 r:2 E5", 0, 1.0, tone, 1.0, 0, 0.9);
    EXPECT_DOUBLE_EQ(beats, 2.5);
    const double rate = assets::synth::Rate;
    const auto span = [&](double a, double b) { return energy(t.samples(), static_cast<std::size_t>(a * rate), static_cast<std::size_t>(b * rate)); };
    EXPECT_GT(span(0.1, 0.8), 100.0);   // the C
    EXPECT_EQ(span(1.0, 2.0), 0.0);     // the rest
    EXPECT_GT(span(2.05, 2.4), 10.0);   // the E
    EXPECT_EQ(span(2.6, 3.0), 0.0);
}

TEST(Synth, ChordNamesAndPitches) {
    const struct { const char* name; int root; std::vector<int> intervals; } cases[] = {
        {"C", 0, {0, 4, 7}}, {"Am", 9, {0, 3, 7}}, {"F#m", 6, {0, 3, 7}}, {"Bb", 10, {0, 4, 7}}, {"G7", 7, {0, 4, 7, 10}},
    };
    for (const auto& c : cases) {
        const assets::synth::Chord chord = assets::synth::chord(c.name);
        EXPECT_EQ(chord.root, c.root) << c.name;
        EXPECT_EQ(chord.intervals, c.intervals) << c.name;
    }
    EXPECT_DOUBLE_EQ(assets::synth::frequency(69), 440.0);
    EXPECT_NEAR(assets::synth::frequency(81), 880.0, 1e-9);
    EXPECT_NEAR(assets::synth::frequency(60), 261.6256, 1e-3);
}

}  // namespace
}  // namespace asset_tests
