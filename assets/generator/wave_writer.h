// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RIFF WAVE writer: 16-bit PCM, mono.
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Samples in -1 .. 1 are rounded to 16 bit; anything beyond is clipped.
std::vector<std::uint8_t> encodeWave(const std::vector<float>& samples, int sampleRate);
bool writeWave(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace assets
