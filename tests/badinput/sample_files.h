// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writers for the kinds of file the game reads: BMP pictures in every variant the
// loader knows (and broken ones), RIFF WAVE sounds, highscore tables and level files.
// The bad-input tests build their fixtures with them and the fuzz targets their seed
// corpora, so both start from files made by the same code.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace samples {

inline void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline void set32(std::string& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// ---------------------------------------------------------------------------
// BMP

enum class BitmapCoding { Rgb, Rle8, Rle4, Bitfields };

struct BitmapSample {
    int width = 4;
    int height = 3;
    int bitCount = 24;             // 1, 4, 8, 16, 24 or 32
    BitmapCoding coding = BitmapCoding::Rgb;
    bool topDown = false;          // a negative height: first row in the file is the top row
    std::uint32_t infoSize = 40;   // 12 (core), 40, 108 or 124
    bool absoluteRuns = false;     // RLE: write runs of differing pixels in absolute mode
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, for 1, 4 and 8 bits
    // Top row first. For 8 bits or fewer these are palette indices, else 0x00RRGGBB.
    std::vector<std::uint32_t> pixels;
};

// A recognisable picture: a frame of colour key around stripes, so a stretched or
// flipped load shows where each pixel came from.
inline std::uint32_t samplePixel(int x, int y, int width, int height) {
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 0xFF00FF;
    static constexpr std::uint32_t stripes[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    return stripes[(x + 2 * y) % 6];
}

// A sample of the given size and depth filled with samplePixel (through a palette
// that holds those colours when the depth needs one).
inline BitmapSample makeBitmapSample(int width, int height, int bitCount, BitmapCoding coding = BitmapCoding::Rgb) {
    BitmapSample sample;
    sample.width = width;
    sample.height = height;
    sample.bitCount = bitCount;
    sample.coding = coding;
    if (bitCount <= 8) {
        const std::vector<std::uint32_t> colours = {0xFF00FF, 0xFF0000, 0x00FF00, 0x0000FF,
                                                    0xFFFFFF, 0x000000, 0x808080};
        const std::size_t entries = std::min<std::size_t>(std::size_t{1} << bitCount, 256);
        sample.palette.assign(entries, 0);
        for (std::size_t i = 0; i < entries && i < colours.size(); ++i) sample.palette[i] = colours[i];
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = samplePixel(x, y, width, height);
            if (bitCount > 8) {
                sample.pixels.push_back(colour);
                continue;
            }
            std::uint32_t index = 0;
            for (std::size_t i = 0; i < sample.palette.size(); ++i) {
                if (sample.palette[i] == colour) {
                    index = static_cast<std::uint32_t>(i);
                    break;
                }
            }
            sample.pixels.push_back(index);
        }
    }
    return sample;
}

namespace detail {

// One row of pixel bytes for the uncompressed codings, padded to four bytes.
inline std::string packRow(const BitmapSample& s, int y) {
    std::string row;
    const std::uint32_t* in = s.pixels.data() + static_cast<std::size_t>(y) * s.width;
    switch (s.bitCount) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / s.bitCount;
        for (int x = 0; x < s.width; x += perByte) {
            unsigned byte = 0;
            for (int i = 0; i < perByte; ++i) {
                const unsigned value = x + i < s.width ? in[x + i] & ((1u << s.bitCount) - 1) : 0;
                byte |= value << (8 - s.bitCount * (i + 1));
            }
            row += static_cast<char>(byte);
        }
        break;
    }
    case 16:
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t c = in[x];
            const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            // Plain 16-bit is 5-5-5; the bitfields sample uses 5-6-5.
            const std::uint32_t value = s.coding == BitmapCoding::Bitfields
                                            ? (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
                                            : (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
            put16(row, value);
        }
        break;
    case 24:
        for (int x = 0; x < s.width; ++x) {
            row += static_cast<char>(in[x] & 0xFF);
            row += static_cast<char>((in[x] >> 8) & 0xFF);
            row += static_cast<char>((in[x] >> 16) & 0xFF);
        }
        break;
    case 32:
        for (int x = 0; x < s.width; ++x) put32(row, in[x] & 0xFFFFFF);
        break;
    }
    while (row.size() % 4 != 0) row += '\0';
    return row;
}

// RLE8 or RLE4 stream, bottom row first, ended by the end-of-bitmap mark.
inline std::string runLengthData(const BitmapSample& s) {
    const bool nibbles = s.coding == BitmapCoding::Rle4;
    std::string out;
    for (int y = s.height - 1; y >= 0; --y) {
        const std::uint32_t* in = s.pixels.data() + static_cast<std::size_t>(y) * s.width;
        int x = 0;
        while (x < s.width) {
            int run = 1;
            while (x + run < s.width && run < 255 && in[x + run] == in[x]) ++run;
            if (s.absoluteRuns && run == 1 && s.width - x >= 3) {
                // Absolute mode needs at least three pixels; take up to the next repeat.
                int length = 1;
                while (x + length < s.width && length < 255 && in[x + length] != in[x + length - 1]) ++length;
                if (length >= 3) {
                    out += '\0';
                    out += static_cast<char>(length);
                    std::string bytes;
                    for (int i = 0; i < length; ++i) {
                        const unsigned value = in[x + i] & (nibbles ? 0xF : 0xFF);
                        if (!nibbles) bytes += static_cast<char>(value);
                        else if (i % 2 == 0) bytes += static_cast<char>(value << 4);
                        else bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | value);
                    }
                    if (bytes.size() % 2 != 0) bytes += '\0';
                    out += bytes;
                    x += length;
                    continue;
                }
            }
            const unsigned value = in[x] & (nibbles ? 0xF : 0xFF);
            out += static_cast<char>(run);
            out += static_cast<char>(nibbles ? (value << 4 | value) : value);
            x += run;
        }
        out += '\0';
        out += y == 0 ? '\1' : '\0';  // end of line, or end of bitmap after the top row
    }
    return out;
}

}  // namespace detail

inline std::string bitmapFile(const BitmapSample& s) {
    std::string pixels;
    const bool runLength = s.coding == BitmapCoding::Rle8 || s.coding == BitmapCoding::Rle4;
    if (runLength) {
        pixels = detail::runLengthData(s);
    } else {
        for (int fileRow = 0; fileRow < s.height; ++fileRow) {
            pixels += detail::packRow(s, s.topDown ? fileRow : s.height - 1 - fileRow);
        }
    }

    std::string info;
    const bool core = s.infoSize == 12;
    put32(info, s.infoSize);
    if (core) {
        put16(info, static_cast<std::uint32_t>(s.width));
        put16(info, static_cast<std::uint32_t>(s.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(s.bitCount));
    } else {
        put32(info, static_cast<std::uint32_t>(s.width));
        put32(info, static_cast<std::uint32_t>(s.topDown ? -s.height : s.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(s.bitCount));
        const std::uint32_t compression = s.coding == BitmapCoding::Rle8   ? 1
                                          : s.coding == BitmapCoding::Rle4 ? 2
                                          : s.coding == BitmapCoding::Bitfields ? 3
                                                                                : 0;
        put32(info, compression);
        put32(info, static_cast<std::uint32_t>(pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        put32(info, s.bitCount <= 8 ? static_cast<std::uint32_t>(s.palette.size()) : 0);
        put32(info, 0);
        std::string masks;
        if (s.coding == BitmapCoding::Bitfields) {
            if (s.bitCount == 16) {
                put32(masks, 0xF800);
                put32(masks, 0x07E0);
                put32(masks, 0x001F);
            } else {
                put32(masks, 0xFF0000);
                put32(masks, 0x00FF00);
                put32(masks, 0x0000FF);
            }
        }
        // The masks follow a plain 40-byte header and sit inside the larger ones.
        if (s.infoSize > 40) {
            masks.resize(12, '\0');
            info += masks;
            info.resize(s.infoSize, '\0');
        } else {
            info += masks;
        }
    }

    std::string palette;
    if (s.bitCount <= 8) {
        for (std::uint32_t colour : s.palette) {
            palette += static_cast<char>(colour & 0xFF);
            palette += static_cast<char>((colour >> 8) & 0xFF);
            palette += static_cast<char>((colour >> 16) & 0xFF);
            if (!core) palette += '\0';
        }
    }

    std::string file = "BM";
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size() + palette.size());
    put32(file, static_cast<std::uint32_t>(offset + pixels.size()));
    put32(file, 0);
    put32(file, offset);
    return file + info + palette + pixels;
}

// ---------------------------------------------------------------------------
// RIFF WAVE

struct WaveSample {
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16;
    bool extensible = false;      // WAVE_FORMAT_EXTENSIBLE header naming PCM
    bool extraChunks = false;     // a LIST chunk before and an odd-sized chunk after the data
    std::vector<std::int16_t> samples;  // interleaved
};

inline WaveSample makeWaveSample(int channels, int sampleRate, int bitsPerSample, int frames) {
    WaveSample sample;
    sample.channels = channels;
    sample.sampleRate = sampleRate;
    sample.bitsPerSample = bitsPerSample;
    for (int i = 0; i < frames * channels; ++i) {
        // A saw tooth: every value differs from its neighbour, so a shifted read shows.
        sample.samples.push_back(static_cast<std::int16_t>((i * 1237) % 65536 - 32768));
    }
    return sample;
}

inline std::string waveFile(const WaveSample& s) {
    std::string format;
    const int blockAlign = s.channels * s.bitsPerSample / 8;
    put16(format, s.extensible ? 0xFFFE : 1);
    put16(format, static_cast<std::uint32_t>(s.channels));
    put32(format, static_cast<std::uint32_t>(s.sampleRate));
    put32(format, static_cast<std::uint32_t>(s.sampleRate * blockAlign));
    put16(format, static_cast<std::uint32_t>(blockAlign));
    put16(format, static_cast<std::uint32_t>(s.bitsPerSample));
    if (s.extensible) {
        put16(format, 22);
        put16(format, static_cast<std::uint32_t>(s.bitsPerSample));
        put32(format, s.channels == 1 ? 4 : 3);
        // KSDATAFORMAT_SUBTYPE_PCM
        static const unsigned char pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        format.append(reinterpret_cast<const char*>(pcm), sizeof pcm);
    }

    std::string data;
    for (std::int16_t value : s.samples) {
        if (s.bitsPerSample == 8) data += static_cast<char>((value >> 8) + 128);
        else put16(data, static_cast<std::uint16_t>(value));
    }

    auto chunk = [](const char* id, const std::string& body) {
        std::string out(id, 4);
        put32(out, static_cast<std::uint32_t>(body.size()));
        out += body;
        if (body.size() % 2 != 0) out += '\0';
        return out;
    };
    std::string body = "WAVE" + chunk("fmt ", format);
    if (s.extraChunks) body += chunk("LIST", std::string("INFOISFT\5\0\0\0Knod\0\0", 18));
    body += chunk("data", data);
    if (s.extraChunks) body += chunk("cue ", std::string("\1\2\3", 3));
    std::string file = "RIFF";
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// ---------------------------------------------------------------------------
// his.dat

struct Score {
    std::string name;
    std::int32_t score = 0;
    bool operator==(const Score&) const = default;
};

// Five 36-byte records, best first; names are cut to 31 bytes.
inline std::string highscoreFile(const std::vector<Score>& entries) {
    std::string out;
    for (int i = 0; i < 5; ++i) {
        std::string name = i < static_cast<int>(entries.size()) ? entries[i].name : "";
        name.resize(32, '\0');
        name[31] = '\0';
        out += name;
        put32(out, static_cast<std::uint32_t>(i < static_cast<int>(entries.size()) ? entries[i].score : 0));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Level files

// Five header bytes and 17 rows of 18 cells. cells[row] is a row of value characters;
// a missing or short row is filled with walls at its ends and empty cells inside.
inline std::string levelFile(char time, char stones, char ballX, char ballY, char colour,
                             const std::vector<std::string>& rows) {
    std::string out{time, stones, ballX, ballY, colour};
    for (int row = 0; row < 17; ++row) {
        std::string cells = row < static_cast<int>(rows.size()) ? rows[row] : "";
        for (int column = 0; column < 18; ++column) {
            char value = column < static_cast<int>(cells.size()) ? cells[column]
                         : (row == 0 || row == 16 || column == 0 || column == 17) ? '='
                                                                                    : '0';
            out += value;
            out += column == 17 ? '\n' : ' ';
        }
    }
    return out;
}

}  // namespace samples
