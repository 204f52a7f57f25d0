// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through SDL2_mixer: a machine without a device runs silent but still checks
// its files; with SDL's disk driver the mixed output lands in a file, so effects over
// music, the queued music with its repeats and the stop can be counted sample by sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "support/test_support.h"
#include "window/window_support.h"

namespace {

using namespace window_support;

constexpr int Rate = 44100;

// SDL reads its driver from the environment when sound starts; each test sets its own.
using testing_support::ScopedEnvironment;

int count(const std::vector<std::int16_t>& samples, std::int16_t value) {
    int found = 0;
    for (std::int16_t sample : samples) found += sample == value;
    return found;
}

int countNear(const std::vector<std::int16_t>& samples, int value, int tolerance) {
    int found = 0;
    for (std::int16_t sample : samples) found += std::abs(sample - value) <= tolerance;
    return found;
}

// The sample values that occur, with how often, for the failure messages.
std::string histogram(const std::vector<std::int16_t>& samples) {
    std::map<std::int16_t, int> counts;
    for (std::int16_t sample : samples) ++counts[sample];
    std::string text;
    for (const auto& [value, times] : counts) {
        if (times >= 100) text += std::to_string(value) + " x " + std::to_string(times) + ", ";
    }
    return text;
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        writeConstantWave(files / "media" / "music.sfx", 1, Rate, Rate / 5, 1000);   // 0.2 s
        writeConstantWave(files / "media" / "second.sfx", 1, Rate, Rate / 10, 2000); // 0.1 s
        writeConstantWave(files / "media" / "mono.sfx", 1, 22050, 2205, 4000);       // 0.1 s, converted
        files.write("media/broken.sfx", "RIFF\x10\0\0\0WAVEfmt nonsense");
        writeConstantWave(files / "media" / "empty.sfx", 1, Rate, 0, 0);  // a valid file without samples
    }

    std::string path(const char* name) const { return (files / "media" / name).string(); }

    // Runs the game's side of the mixer for the time: what flips and idles do.
    void idle(platform::Services& services, std::uint32_t milliseconds) {
        const std::uint32_t end = services.clock->now() + milliseconds;
        while (static_cast<std::int32_t>(end - services.clock->now()) > 0) services.clock->idleUntil(services.clock->now() + 5);
    }

    // The disk driver plays in real time on its own thread, which a busy machine may
    // hold back: wait for what the mixer must reach, up to a generous limit.
    template <typename Reached>
    void idleUntil(platform::Services& services, Reached reached) {
        const std::uint32_t end = services.clock->now() + 5000;
        while (!reached() && static_cast<std::int32_t>(end - services.clock->now()) > 0)
            services.clock->idleUntil(services.clock->now() + 5);
    }

    testing_support::TempDir files;
};

TEST_F(SdlAudioTest, NoDeviceMeansSilenceButFilesAreStillChecked) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-device");
    platform::SdlBackend backend{platform::SdlOptions{}};
    platform::Services services = backend.services();
    auto& audio = *static_cast<platform::SdlAudio*>(services.audio);
    EXPECT_FALSE(audio.open());
    EXPECT_FALSE(audio.isOpen());

    const int music = audio.load(path("music.sfx").c_str());
    const int mono = audio.load(path("mono.sfx").c_str());
    EXPECT_EQ(music, 0);
    EXPECT_EQ(mono, 1);
    EXPECT_EQ(audio.load(path("missing.sfx").c_str()), -1);
    EXPECT_EQ(audio.load(path("broken.sfx").c_str()), -1);
    EXPECT_EQ(audio.load(nullptr), -1);

    audio.playMusic(music, 200);
    audio.playEffect(mono);
    audio.playEffect(-1);
    audio.playEffect(99);
    EXPECT_EQ(audio.currentMusic(), -1);
    EXPECT_EQ(audio.queuedMusic(), 0u);
    EXPECT_EQ(audio.effectsPlaying(), 0);
    audio.stopAll();
    audio.close();
}

TEST_F(SdlAudioTest, EffectsMixOverTheMusic) {
    const std::string output = (files / "mix.raw").string();
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", output);
    {
        platform::SdlBackend backend{platform::SdlOptions{}};
        platform::Services services = backend.services();
        auto& audio = *static_cast<platform::SdlAudio*>(services.audio);
        ASSERT_TRUE(audio.open());
        const int music = audio.load(path("music.sfx").c_str());
        const int effect = audio.load(path("second.sfx").c_str());
        const int mono = audio.load(path("mono.sfx").c_str());
        ASSERT_GE(mono, 0);
        audio.playMusic(music, 0);
        audio.playEffect(effect);
        audio.playEffect(effect);  // a second instance, not a restart
        audio.playEffect(mono);
        EXPECT_EQ(audio.currentMusic(), music);
        EXPECT_EQ(audio.effectsPlaying(), 3);
        idleUntil(services, [&] { return audio.currentMusic() == -1 && audio.effectsPlaying() == 0; });
        EXPECT_EQ(audio.currentMusic(), -1);
        EXPECT_EQ(audio.effectsPlaying(), 0);
    }
    const std::vector<std::int16_t> samples = readSamples(output);
    const int tenth = Rate / 10;  // samples of 0.1 s; the mixer plays mono
    // 0.1 s of music with two effects and the mono effect over it, then 0.1 s of music
    // alone. The mono effect is resampled, which rounds its level a little and blurs
    // its ends by a few samples.
    EXPECT_NEAR(countNear(samples, 1000 + 2000 + 2000 + 4000, 20), tenth, 60) << histogram(samples);
    EXPECT_NEAR(count(samples, 1000), tenth, 60) << histogram(samples);
    EXPECT_EQ(count(samples, 2000), 0);
}

// A file without samples loads as it does headless, and plays as silence: as music
// it ends at once and the piece queued behind it starts.
TEST_F(SdlAudioTest, AWaveWithoutSamplesIsASoundOfSilence) {
    const std::string output = (files / "empty.raw").string();
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", output);
    {
        platform::SdlBackend backend{platform::SdlOptions{}};
        platform::Services services = backend.services();
        auto& audio = *static_cast<platform::SdlAudio*>(services.audio);
        ASSERT_TRUE(audio.open());
        const int empty = audio.load(path("empty.sfx").c_str());
        const int music = audio.load(path("second.sfx").c_str());
        ASSERT_GE(empty, 0);
        audio.playEffect(empty);
        audio.playMusic(empty, 200);
        audio.playMusic(music, 0);
        idleUntil(services, [&] { return audio.currentMusic() == music; });
        EXPECT_EQ(audio.currentMusic(), music);
        idleUntil(services, [&] { return audio.currentMusic() == -1; });
    }
    const std::vector<std::int16_t> samples = readSamples(output);
    EXPECT_EQ(count(samples, 2000), Rate / 10) << "the piece behind the silent one, whole";
}

TEST_F(SdlAudioTest, QueuedMusicStartsWhenThePieceBeforeEndsAndPlaysItsRepeats) {
    const std::string output = (files / "queue.raw").string();
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", output);
    {
        platform::SdlBackend backend{platform::SdlOptions{}};
        platform::Services services = backend.services();
        auto& audio = *static_cast<platform::SdlAudio*>(services.audio);
        ASSERT_TRUE(audio.open());
        const int first = audio.load(path("music.sfx").c_str());
        const int second = audio.load(path("second.sfx").c_str());
        audio.playMusic(first, 0);
        audio.playMusic(second, 2);
        EXPECT_EQ(audio.currentMusic(), first);
        EXPECT_EQ(audio.queuedMusic(), 1u);
        idleUntil(services, [&] { return audio.currentMusic() == second; });
        EXPECT_EQ(audio.currentMusic(), second);
        EXPECT_EQ(audio.queuedMusic(), 0u);
        idleUntil(services, [&] { return audio.currentMusic() == -1; });
        EXPECT_EQ(audio.currentMusic(), -1);
    }
    const std::vector<std::int16_t> samples = readSamples(output);
    const int tenth = Rate / 10;
    EXPECT_EQ(count(samples, 1000), 2 * tenth) << "the first piece once, whole";
    EXPECT_EQ(count(samples, 2000), 3 * tenth) << "the second piece 1 + 2 times, whole";
    EXPECT_EQ(count(samples, 3000), 0) << "the pieces never overlap";
    // Nothing of the second piece before the first has ended.
    std::size_t lastFirst = 0;
    std::size_t firstSecond = samples.size();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 1000) lastFirst = i;
        if (samples[i] == 2000 && firstSecond == samples.size()) firstSecond = i;
    }
    EXPECT_LT(lastFirst, firstSecond);
}

TEST_F(SdlAudioTest, StopAllSilencesEverythingAndForgetsTheQueue) {
    const std::string output = (files / "stop.raw").string();
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", output);
    {
        platform::SdlBackend backend{platform::SdlOptions{}};
        platform::Services services = backend.services();
        auto& audio = *static_cast<platform::SdlAudio*>(services.audio);
        ASSERT_TRUE(audio.open());
        const int first = audio.load(path("music.sfx").c_str());
        const int second = audio.load(path("second.sfx").c_str());
        audio.playMusic(first, 200);
        audio.playMusic(second, 0);
        audio.playEffect(second);
        idle(services, 50);
        audio.stopAll();
        EXPECT_EQ(audio.currentMusic(), -1);
        EXPECT_EQ(audio.queuedMusic(), 0u);
        EXPECT_EQ(audio.effectsPlaying(), 0);
        idle(services, 300);
        EXPECT_EQ(audio.currentMusic(), -1) << "the queued piece must not start after the stop";
        // After a stop the next piece starts at once.
        audio.playMusic(second, 0);
        EXPECT_EQ(audio.currentMusic(), second);
        idle(services, 200);
    }
    const std::vector<std::int16_t> samples = readSamples(output);
    const int tenth = Rate / 10;
    EXPECT_LT(count(samples, 1000) + count(samples, 3000), tenth) << "the long music went on after the stop";
    EXPECT_EQ(count(samples, 2000), tenth) << "only the piece played after the stop";
}

}  // namespace
