// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound through SDL2_mixer: effects on any free channel, mixed over everything, and
// one reserved channel for the music, whose next pieces wait in a queue until the
// current one has ended.
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "platform/services.h"
#include "platform/wave.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The backend's own: once at its start, and at its end.
    bool open();  // false: no device, the game is silent
    void close();
    int load(const char* gamePath) override;
    void playEffect(int sound) override;
    void playMusic(int sound, int repeats) override;
    void stopAll() override;

    // Called on the game's thread whenever it flips, idles or looks for events: the
    // mixer's own thread never starts anything.
    void startQueuedMusic();

    bool isOpen() const { return open_; }
    int currentMusic() const;  // the sound on the music channel, -1 when silent
    std::size_t queuedMusic() const { return queue_.size(); }
    int effectsPlaying() const;

private:
    struct Sound {
        WaveData wave;
        std::vector<std::uint8_t> mixed;  // converted to the device's format when it differs; the chunk points here or at wave
        Mix_Chunk* chunk = nullptr;
    };
    struct QueuedMusic {
        int sound = -1;
        int repeats = 0;
    };

    bool prepare(Sound& sound);
    Mix_Chunk* chunkOf(int sound) const;

    bool open_ = false;
    int deviceRate_ = 0;
    unsigned short deviceFormat_ = 0;
    int deviceChannels_ = 0;
    std::vector<std::unique_ptr<Sound>> sounds_;
    std::deque<QueuedMusic> queue_;
    int musicSound_ = -1;
};

}  // namespace platform
