// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds: parsing a RIFF WAVE file's bytes into 16-bit samples.
#include <cstdint>

#include "platform/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::WaveData wave;
    if (!platform::parseWave(data, size, wave)) return 0;
    // A parsed sound is one the mixer can play: a known layout and whole frames.
    if (wave.channels != 1 && wave.channels != 2) __builtin_trap();
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) __builtin_trap();
    if (wave.sampleRate <= 0) __builtin_trap();
    if (wave.samples.size() % static_cast<std::size_t>(wave.channels) != 0) __builtin_trap();
    // Never more samples than the file has bytes for.
    if (wave.samples.size() * static_cast<std::size_t>(wave.bitsPerSample / 8) > size) __builtin_trap();
    return 0;
}
