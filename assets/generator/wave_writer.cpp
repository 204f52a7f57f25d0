// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assets {
namespace {

// Puts numbers into a byte buffer low byte first, as WAVE files need, whatever the machine's own
// order. encodeWave builds the 44-byte header and the samples in memory with these helpers, and
// writeWave saves the result in one write.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void tag(std::vector<std::uint8_t>& out, const char* name) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(name[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWave(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, two for each mono sample: 88200 at 44100 Hz.
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);   // block align
    put16(out, 16);  // bits per sample
    tag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamped first, because a value beyond 16 bits would wrap to the opposite sign.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

bool writeWave(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = encodeWave(samples, sampleRate);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes the file even after a short write, and counts a failed close as failure, since
    // buffered data may be written only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace assets
