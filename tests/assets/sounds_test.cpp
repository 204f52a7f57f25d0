// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds of the data tree: valid WAVE files of sensible lengths and levels, and
// music whose ends join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data_files.h"
#include "loudness.h"

namespace asset_tests {
namespace {

struct SoundCase {
    const char* name;
    bool music;
    double shortest;  // seconds
    double longest;
};

const SoundCase Sounds[] = {
    {"intro3.sfx", true, 30, 60},    {"intro4.sfx", true, 30, 60},  {"extro1.sfx", true, 30, 60},
    {"game7.sfx", true, 30, 60},     {"game4.sfx", false, 0.02, 0.15}, {"game3.sfx", false, 0.1, 1.0},
    {"game6.sfx", false, 0.4, 3.0},  {"game2.sfx", false, 0.1, 1.0},  {"game1.sfx", false, 0.3, 3.0},
    {"game5.sfx", false, 0.8, 4.0},  {"intro1.sfx", false, 0.1, 1.5}, {"intro2.sfx", false, 0.1, 1.0},
};

// Loudest sample of the first channel.
int peak(const platform::WaveData& w) {
    int biggest = 0;
    for (std::size_t i = 0; i < w.samples.size(); i += w.channels) biggest = std::max(biggest, std::abs(int{w.samples[i]}));
    return biggest;
}

std::vector<int> channel(const platform::WaveData& w) {
    std::vector<int> out;
    for (std::size_t i = 0; i < w.samples.size(); i += w.channels) out.push_back(w.samples[i]);
    return out;
}

TEST(Sounds, EveryFileIsSixteenBitWaveOfTheExpectedLength) {
    for (const SoundCase& c : Sounds) {
        SCOPED_TRACE(c.name);
        platform::WaveData w;
        ASSERT_TRUE(readSound(c.name, w));
        EXPECT_EQ(w.bitsPerSample, 16);
        EXPECT_EQ(w.sampleRate, 44100);
        ASSERT_GE(w.channels, 1);
        const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.sampleRate;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
    }
}

TEST(Sounds, PeaksStayBelowMinusOneDecibelAndAreClearlyAudible) {
    const int limit = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20));
    for (const SoundCase& c : Sounds) {
        platform::WaveData w;
        ASSERT_TRUE(readSound(c.name, w)) << c.name;
        EXPECT_LT(peak(w), limit) << c.name;
        EXPECT_GT(peak(w), 32767 / 10) << c.name;  // louder than -20 dBFS
    }
}

std::vector<float> asFloats(const platform::WaveData& w) {
    std::vector<float> out;
    for (std::size_t i = 0; i < w.samples.size(); i += w.channels) out.push_back(w.samples[i] / 32768.0f);
    return out;
}

// Loudness as ffmpeg's ebur128 filter gives it (integrated, with a second of padding),
// measured by the generator's own meter.
TEST(Sounds, MusicIsEvenAndEffectsStandOverItWithoutClipping) {
    std::map<std::string, double> loudness;
    double quietestMusic = 0, loudestMusic = -100;
    for (const SoundCase& c : Sounds) {
        platform::WaveData w;
        ASSERT_TRUE(readSound(c.name, w)) << c.name;
        const std::vector<float> samples = asFloats(w);
        loudness[c.name] = assets::integratedLoudness(samples, w.sampleRate);
        const double peak = assets::truePeak(samples);
        std::printf("%-11s %6.1f LUFS  %5.1f dBTP\n", c.name, loudness[c.name], peak);
        EXPECT_LT(peak, -1.0) << c.name;
        if (c.music) quietestMusic = std::min(quietestMusic, loudness[c.name]), loudestMusic = std::max(loudestMusic, loudness[c.name]);
    }
    EXPECT_LE(loudestMusic - quietestMusic, 2.0) << "the four pieces within 2 dB of each other";
    for (const SoundCase& c : Sounds) {
        if (c.music) continue;
        const double above = loudness[c.name] - quietestMusic;
        EXPECT_GE(above, 0.0) << c.name;
        EXPECT_LE(above, 8.0) << c.name;
    }
    // The bounce, heard every few seconds, is the softest effect; the level's end and
    // the ball's death stand out most.
    for (const SoundCase& c : Sounds) {
        if (c.music || std::string(c.name) == "game4.sfx") continue;
        EXPECT_GE(loudness[c.name], loudness["game4.sfx"]) << c.name;
        if (std::string(c.name) != "game6.sfx" && std::string(c.name) != "game1.sfx") {
            EXPECT_LT(loudness[c.name], std::min(loudness["game6.sfx"], loudness["game1.sfx"])) << c.name;
        }
    }
}

TEST(Sounds, EffectsStartAndEndInSilence) {
    for (const SoundCase& c : Sounds) {
        if (c.music) continue;
        platform::WaveData w;
        ASSERT_TRUE(readSound(c.name, w)) << c.name;
        const std::vector<int> s = channel(w);
        ASSERT_GT(s.size(), 10u);
        EXPECT_LT(std::abs(s.front()), 330) << c.name;  // 1 % of full scale
        EXPECT_LT(std::abs(s.back()), 330) << c.name;
    }
}

TEST(Sounds, MusicJoinsItsEndsWithoutAJump) {
    for (const SoundCase& c : Sounds) {
        if (!c.music) continue;
        SCOPED_TRACE(c.name);
        platform::WaveData w;
        ASSERT_TRUE(readSound(c.name, w));
        const std::vector<int> s = channel(w);
        ASSERT_GT(s.size(), 1000u);
        const long n = static_cast<long>(s.size());
        auto sample = [&](long i) { return s[static_cast<std::size_t>(((i % n) + n) % n)]; };
        auto step = [&](long i) { return std::abs(sample(i) - sample(i - 1)); };
        auto bend = [&](long i) { return std::abs(sample(i) - 2 * sample(i - 1) + sample(i - 2)); };
        // Read as a loop, the joint (between sample n - 1 and sample 0) must look like the
        // waveform on either side of it: a cut shows as a step or a kink far above its
        // neighbours, which at the end of a piece are small and smooth.
        int nearStep = 0, nearBend = 0;
        for (long i = 3; i < 441; ++i) {
            nearStep = std::max({nearStep, step(i), step(n - i)});
            nearBend = std::max({nearBend, bend(i), bend(n - i)});
        }
        const int joinStep = step(0);
        const int joinBend = std::max({bend(0), bend(1), bend(2)});
        EXPECT_LE(joinStep, 1.5 * nearStep + 8) << "step " << joinStep << " beside steps up to " << nearStep;
        EXPECT_LE(joinBend, 1.5 * nearBend + 8) << "bend " << joinBend << " beside bends up to " << nearBend;
        // No silent gap at the loop point either: the piece still sounds across it.
        double around = 0;
        for (long i = 0; i < 2205; ++i) around += std::abs(sample(i)) + std::abs(sample(n - 1 - i));
        EXPECT_GT(around / 4410, 30.0);
    }
}

}  // namespace
}  // namespace asset_tests
