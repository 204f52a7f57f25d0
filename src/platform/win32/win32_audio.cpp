// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_audio.h"

#include <cstdio>

#include "platform/wave.h"

namespace platform {

// Opens DirectSound, or else waveOut, on one mixer that exists without either, so load works the
// same in a silent game. Both devices get the format built here, and open does nothing while an
// output is held.
WAVEFORMATEX mixWaveFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = SoundMixer::MixRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = sizeof(std::int16_t);
    format.nAvgBytesPerSec = SoundMixer::MixRate * sizeof(std::int16_t);
    return format;
}

Win32Audio::~Win32Audio() { close(); }

bool Win32Audio::open() {
    if (output_) return true;
    output_ = openDirectSound(mixer_);
    if (!output_) output_ = openWaveOut(mixer_);
    if (!output_) {
        std::fputs("knoddel: no sound device, the game is silent\n", stderr);
        std::fflush(stderr);
    }
    return output_ != nullptr;
}

void Win32Audio::close() {
    // The output goes first: destroying it ends the thread that draws on the mixer.
    output_.reset();
    mixer_.stopAll();
}

int Win32Audio::load(const char* gamePath) {
    WaveData wave;
    if (!gamePath || !readWaveFile(gamePath, wave)) return -1;
    std::vector<std::int16_t> samples = SoundMixer::toMixFormat(wave);
    // A file that yields no samples fails like an unreadable one.
    if (samples.empty()) return -1;
    return mixer_.add(std::move(samples));
}

}  // namespace platform
