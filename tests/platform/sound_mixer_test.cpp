// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer of the Windows backend's sound devices: effects over the music, the music
// queued piece after piece without a gap, its repeats, and the stop of everything.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound_mixer.h"

namespace {

using platform::SoundMixer;

std::vector<std::int16_t> constant(std::size_t frames, std::int16_t value) {
    return std::vector<std::int16_t>(frames, value);
}

// The buffer starts out full of 12345, so a frame that mix() fails to write shows up as that
// number instead of passing for silence.
std::vector<std::int16_t> mixed(SoundMixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(SoundMixer, MusicPlaysItsRepeatsThenTheQueuedPieceFollowsWithoutAGap) {
    SoundMixer mixer;
    const int first = mixer.add(constant(10, 100));
    const int second = mixer.add(constant(4, 7));
    // The second argument counts the repeats after the first pass: 1 gives two passes of 10
    // frames, 0 a single one.
    mixer.playMusic(first, 1);   // 20 frames
    mixer.playMusic(second, 0);  // waits behind it
    EXPECT_EQ(mixer.currentMusic(), first);
    EXPECT_EQ(mixer.queuedMusic(), 1u);

    // One block spans both changes: 20 frames of the first piece, 4 of the second, then 6 that
    // must be written as zeros. A mixer that switched pieces only between blocks would leave a gap
    // at frame 20.
    const std::vector<std::int16_t> out = mixed(mixer, 30);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(out[i], 100) << i;
    for (int i = 20; i < 24; ++i) EXPECT_EQ(out[i], 7) << i;
    for (int i = 24; i < 30; ++i) EXPECT_EQ(out[i], 0) << i;
    EXPECT_EQ(mixer.currentMusic(), -1);
    EXPECT_EQ(mixer.queuedMusic(), 0u);

    // A piece asked for while nothing plays starts at once, also in the middle of a block.
    mixer.playMusic(second, 0);
    EXPECT_EQ(mixer.currentMusic(), second);
    // The 4-frame piece is split over two calls, so the mixer has to keep its place between them:
    // the second block gets the remaining two frames and one of silence.
    EXPECT_EQ(mixed(mixer, 2), constant(2, 7));
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{7, 7, 0}));
}

TEST(SoundMixer, EffectsSoundOverTheMusicAndOverEachOtherClipped) {
    SoundMixer mixer;
    const int music = mixer.add(constant(100, 1000));
    const int loud = mixer.add(constant(3, 20000));
    mixer.playMusic(music, 200);
    mixer.playEffect(loud);
    mixer.playEffect(loud);  // a second instance, overlapping
    EXPECT_EQ(mixer.effectsPlaying(), 2);
    // Both effects and the music add up to 20000 + 20000 + 1000 = 41000, which is held at 32767
    // rather than wrapping to a negative sample. From the fourth frame on the music is alone
    // again.
    EXPECT_EQ(mixed(mixer, 5), (std::vector<std::int16_t>{32767, 32767, 32767, 1000, 1000}));
    EXPECT_EQ(mixer.effectsPlaying(), 0);

    const int low = mixer.add(constant(2, -30000));
    mixer.playEffect(low);
    mixer.playEffect(low);
    // The music still runs underneath: 1000 - 60000 = -59000, held at the lower limit.
    EXPECT_EQ(mixed(mixer, 2), constant(2, -32768));
}

TEST(SoundMixer, StopAllSilencesEverythingAndForgetsTheQueue) {
    SoundMixer mixer;
    const int music = mixer.add(constant(50, 10));
    const int effect = mixer.add(constant(50, 20));
    mixer.playMusic(music, 200);
    // Asking for the piece that is already playing queues it again, so stopAll() has a running
    // piece, a waiting one and an effect to clear.
    mixer.playMusic(music, 200);
    mixer.playEffect(effect);
    mixer.stopAll();
    EXPECT_EQ(mixer.currentMusic(), -1);
    EXPECT_EQ(mixer.queuedMusic(), 0u);
    EXPECT_EQ(mixer.effectsPlaying(), 0);
    EXPECT_EQ(mixed(mixer, 8), constant(8, 0));
}

TEST(SoundMixer, UnknownOrEmptySoundsAndSurplusEffectsPlayNothing) {
    SoundMixer mixer;
    const int empty = mixer.add({});
    const int effect = mixer.add(constant(8, 1));
    // Three kinds of unplayable number: the one currentMusic() reports for no music, a sound that
    // was added without frames, and one that add() never returned here.
    for (int sound : {-1, empty, 99}) {
        mixer.playEffect(sound);
        mixer.playMusic(sound, 3);
    }
    EXPECT_EQ(mixer.effectsPlaying(), 0);
    EXPECT_EQ(mixer.currentMusic(), -1);
    for (int i = 0; i < SoundMixer::EffectVoices + 3; ++i) mixer.playEffect(effect);
    EXPECT_EQ(mixer.effectsPlaying(), SoundMixer::EffectVoices);
    // Each voice adds 1 to the sample, so the sample itself counts the voices that are really
    // mixed.
    EXPECT_EQ(mixed(mixer, 1)[0], SoundMixer::EffectVoices);
}

TEST(SoundMixer, WavesAreTurnedIntoMonoAtTheMixRate) {
    platform::WaveData stereo;
    stereo.channels = 2;
    stereo.sampleRate = SoundMixer::MixRate;
    // Left and right alternate, and each pair is averaged: (100 + 300) / 2 = 200. The last pair
    // sums to 65534, which must not be cut to 16 bits before the division.
    stereo.samples = {100, 300, -50, -150, 32767, 32767};
    EXPECT_EQ(SoundMixer::toMixFormat(stereo), (std::vector<std::int16_t>{200, -100, 32767}));

    platform::WaveData half;
    half.channels = 1;
    half.sampleRate = SoundMixer::MixRate / 2;
    half.samples = {0, 100, 200};
    // Doubling the rate turns 3 frames into 6, with the midpoint between neighbours in each new
    // place. The last frame has no neighbour to its right, so its value is held.
    EXPECT_EQ(SoundMixer::toMixFormat(half), (std::vector<std::int16_t>{0, 50, 100, 150, 200, 200}));

    for (int channels : {0, 3}) {
        platform::WaveData odd = half;
        odd.channels = channels;
        EXPECT_TRUE(SoundMixer::toMixFormat(odd).empty()) << channels;
    }
    platform::WaveData silent = half;
    silent.samples.clear();
    EXPECT_TRUE(SoundMixer::toMixFormat(silent).empty());
}

}  // namespace
