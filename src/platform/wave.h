// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RIFF WAVE files with 8- or 16-bit PCM, mono or stereo. Refuses anything else and
// never reads past the end of the data.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct WaveData {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved, converted to 16 bit
};

bool parseWave(const std::uint8_t* data, std::size_t size, WaveData& out);
bool readWaveFile(const char* path, WaveData& out);

}  // namespace platform
