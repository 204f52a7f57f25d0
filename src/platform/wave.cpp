// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wave.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/files.h"

namespace platform {

namespace {

// Reads RIFF WAVE bytes into interleaved 16-bit samples. readWaveFile() loads the file and hands
// it to parseWave(), which walks the chunks, noting the format and where the samples lie, and
// converts only once both are known, so their order does not matter. The result is moved to out at
// the very end; a failed call leaves out as it was.
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Built byte by byte, lowest first, so neither alignment nor the machine's byte order matters. The
// casts keep the top byte from being shifted into the sign of an int.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

// Relies on the caller having checked that size bytes are there. A false return makes parseWave()
// refuse the whole file.
bool readFormat(const std::uint8_t* chunk, std::size_t size, Format& format) {
    if (size < 16) return false;
    std::uint16_t tag = u16(chunk);
    // The extensible header names its real format in the first two bytes of its GUID.
    if (tag == FormatExtensible) {
        if (size < 40) return false;
        tag = u16(chunk + 24);
    }
    if (tag != FormatPcm) return false;
    format.channels = u16(chunk + 2);
    const std::uint32_t rate = u32(chunk + 4);
    const std::uint16_t blockAlign = u16(chunk + 12);
    format.bitsPerSample = u16(chunk + 14);
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (rate == 0 || rate > 1000000) return false;
    format.sampleRate = static_cast<int>(rate);
    // Frames must be packed without padding, as the sample count in parseWave() assumes: 16-bit
    // stereo has to say 4, 8-bit mono 1.
    return blockAlign == format.channels * format.bitsPerSample / 8;
}

}  // namespace

bool parseWave(const std::uint8_t* data, std::size_t size, WaveData& out) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return false;
    }
    Format format;
    bool haveFormat = false;
    const std::uint8_t* samples = nullptr;
    std::size_t sampleBytes = 0;

    std::size_t at = 12;
    // at never passes size, so the subtraction cannot wrap. Fewer than 8 bytes at the end hold no
    // chunk header and are ignored.
    while (size - at >= 8) {
        const std::uint8_t* chunk = data + at;
        const std::size_t chunkSize = u32(chunk + 4);
        at += 8;
        // A chunk that claims more than the file holds means the file was cut off.
        if (chunkSize > size - at) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!readFormat(data + at, chunkSize, format)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + at;
            sampleBytes = chunkSize;
        }
        // Other chunks (lists, cue points, ...) are skipped.
        at += chunkSize;
        // Chunks start at even offsets, so one of 5 bytes takes up 6.
        if (chunkSize & 1) {
            if (at == size) break;  // a missing pad byte after the last chunk is harmless
            ++at;
        }
    }
    if (!haveFormat || !samples) return false;

    const std::size_t bytesPerFrame = static_cast<std::size_t>(format.channels) * (format.bitsPerSample / 8);
    // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames, so 4
    // samples.
    const std::size_t count = sampleBytes / bytesPerFrame * format.channels;
    WaveData wave;
    wave.channels = format.channels;
    wave.sampleRate = format.sampleRate;
    wave.bitsPerSample = format.bitsPerSample;
    try {
        wave.samples.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (format.bitsPerSample == 8) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            wave.samples[i] = static_cast<std::int16_t>((samples[i] - 128) * 256);
        } else {
            // The cast brings back the sign: 0xFFFF becomes -1.
            wave.samples[i] = static_cast<std::int16_t>(u16(samples + 2 * i));
        }
    }
    out = std::move(wave);
    return true;
}

bool readWaveFile(const char* path, WaveData& out) {
    std::string file;
    if (!readWholeFile(path, file)) return false;
    return parseWave(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), out);
}

}  // namespace platform
