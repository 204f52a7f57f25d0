// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The game's sounds are 44.1 kHz mono; mixing in that format lets a chunk play the
// file's own samples, with no converted copy of every piece of music in memory.
constexpr int MixRate = 44100;
constexpr int MixChannels = 1;
constexpr int MixBufferFrames = 1024;
// Channel 0 is the music's; effects take any of the others.
constexpr int MusicChannel = 0;
constexpr int ChannelCount = 16;

}  // namespace

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "knoddel: no sound: %s\n", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudioDevice(MixRate, AUDIO_S16SYS, MixChannels, MixBufferFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "knoddel: no sound: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&deviceRate_, &format, &deviceChannels_);
    deviceFormat_ = format;
    Mix_AllocateChannels(ChannelCount);
    Mix_ReserveChannels(MusicChannel + 1);
    open_ = true;
    for (auto& sound : sounds_) prepare(*sound);
    return true;
}

void SdlAudio::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& sound : sounds_) {
        if (sound->chunk) Mix_FreeChunk(sound->chunk);
        sound->chunk = nullptr;
        sound->mixed.clear();
    }
    queue_.clear();
    musicSound_ = -1;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

// Converts the file's samples once, at load time, so a play starts at once.
bool SdlAudio::prepare(Sound& sound) {
    const WaveData& wave = sound.wave;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(wave.channels), wave.sampleRate, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
        return false;
    }
    const std::size_t bytes = wave.samples.size() * sizeof(std::int16_t);
    if (bytes > 0 && !convert.needed && bytes <= SDL_MAX_UINT32) {
        sound.mixed.clear();
        sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.wave.samples.data()), static_cast<Uint32>(bytes));
        return sound.chunk != nullptr;
    }
    if (bytes == 0 || bytes > static_cast<std::size_t>(SDL_MAX_SINT32 / (convert.len_mult > 0 ? convert.len_mult : 1))) {
        return false;
    }
    sound.mixed.assign(bytes * static_cast<std::size_t>(convert.len_mult), 0);
    std::memcpy(sound.mixed.data(), wave.samples.data(), bytes);
    convert.buf = sound.mixed.data();
    convert.len = static_cast<int>(bytes);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        sound.mixed.clear();
        return false;
    }
    const std::size_t converted = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : bytes;
    sound.mixed.resize(converted);
    sound.mixed.shrink_to_fit();
    sound.chunk = Mix_QuickLoad_RAW(sound.mixed.data(), static_cast<Uint32>(converted));
    return sound.chunk != nullptr;
}

// Every file is read and checked whether or not there is a device, so a broken or
// missing file is found in a silent game as well.
int SdlAudio::load(const char* gamePath) {
    auto sound = std::make_unique<Sound>();
    if (!gamePath || !readWaveFile(gamePath, sound->wave)) return -1;
    if (sound->wave.channels < 1 || sound->wave.channels > 2 || sound->wave.sampleRate <= 0) return -1;
    // A file without samples is a sound of silence, as in a headless run: one frame
    // of it gives the mixer something to play.
    if (sound->wave.samples.empty()) sound->wave.samples.assign(static_cast<std::size_t>(sound->wave.channels), 0);
    if (open_ && !prepare(*sound)) return -1;
    sounds_.push_back(std::move(sound));
    return static_cast<int>(sounds_.size()) - 1;
}

Mix_Chunk* SdlAudio::chunkOf(int sound) const {
    if (!open_ || sound < 0 || sound >= static_cast<int>(sounds_.size())) return nullptr;
    return sounds_[static_cast<std::size_t>(sound)]->chunk;
}

void SdlAudio::playEffect(int sound) {
    if (Mix_Chunk* chunk = chunkOf(sound)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::playMusic(int sound, int repeats) {
    if (!chunkOf(sound)) return;
    queue_.push_back({sound, repeats > 0 ? repeats : 0});
    startQueuedMusic();
}

void SdlAudio::startQueuedMusic() {
    if (!open_ || queue_.empty() || Mix_Playing(MusicChannel)) return;
    const QueuedMusic next = queue_.front();
    queue_.pop_front();
    // The mixer plays a chunk 1 + loops times.
    if (Mix_PlayChannel(MusicChannel, chunkOf(next.sound), next.repeats) == MusicChannel) musicSound_ = next.sound;
}

void SdlAudio::stopAll() {
    queue_.clear();
    musicSound_ = -1;
    if (open_) Mix_HaltChannel(-1);
}

int SdlAudio::currentMusic() const { return open_ && Mix_Playing(MusicChannel) ? musicSound_ : -1; }

int SdlAudio::effectsPlaying() const {
    if (!open_) return 0;
    return Mix_Playing(-1) - (Mix_Playing(MusicChannel) ? 1 : 0);
}

}  // namespace platform
