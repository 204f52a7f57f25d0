// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mixing behind the Windows backend's sound devices, kept apart from any device
// so it can be tried anywhere: effects mixed over everything, one looping piece of
// music whose later pieces wait behind it, and a stop of everything at once, as the
// SDL backend's mixer does it. It plays 16-bit mono samples at MixRate; the device's
// own thread calls mix(), the game's thread everything else.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/wave.h"

namespace platform {

class SoundMixer {
public:
    static constexpr int MixRate = 44100;
    static constexpr int EffectVoices = 15;  // beside the music; a further effect is left out

    // A wave in the mixer's own format: channels averaged, rate converted. Empty for
    // a wave with no samples or a format the mixer cannot take.
    static std::vector<std::int16_t> toMixFormat(const WaveData& wave);

    int add(std::vector<std::int16_t> samples);  // the sound's handle
    void playEffect(int sound);
    // Plays 1 + repeats times; starts when the current piece has ended.
    void playMusic(int sound, int repeats);
    void stopAll();

    void mix(std::int16_t* out, std::size_t frames);

    int currentMusic() const;  // -1 when no music plays
    std::size_t queuedMusic() const;
    int effectsPlaying() const;

private:
    struct Voice {
        int sound = -1;
        std::size_t position = 0;
        int repeatsLeft = 0;
    };
    struct QueuedMusic {
        int sound = -1;
        int repeats = 0;
    };

    bool valid(int sound) const;
    void startQueuedMusic();
    // Adds the voice's next samples into out; false when it has ended.
    bool mixVoice(Voice& voice, std::int32_t* out, std::size_t frames);

    mutable std::mutex mutex_;
    std::vector<std::vector<std::int16_t>> sounds_;
    std::vector<Voice> effects_;
    Voice music_;
    std::deque<QueuedMusic> queue_;
    std::vector<std::int32_t> sum_;
};

}  // namespace platform
