// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds small Windows BMP files byte by byte, so each test states exactly the
// header fields and pixel bytes it feeds the decoder.
#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

struct Builder {
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bitCount = 24;
    std::uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bitfields
    std::uint32_t headerSize = 40;  // 12 for the old core header
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::vector<std::uint32_t> masks;    // red, green, blue for bitfields
    std::uint32_t colourCount = 0;       // the header's "colours used"; 0 = the palette's size
    Bytes pixels;

    Bytes build() const {
        Bytes info;
        put32(info, headerSize);
        if (headerSize == 12) {
            put16(info, static_cast<std::uint32_t>(width));
            put16(info, static_cast<std::uint32_t>(height));
            put16(info, 1);
            put16(info, static_cast<std::uint32_t>(bitCount));
        } else {
            put32(info, static_cast<std::uint32_t>(width));
            put32(info, static_cast<std::uint32_t>(height));
            put16(info, 1);
            put16(info, static_cast<std::uint32_t>(bitCount));
            put32(info, compression);
            put32(info, static_cast<std::uint32_t>(pixels.size()));
            put32(info, 2835);
            put32(info, 2835);
            put32(info, colourCount ? colourCount : static_cast<std::uint32_t>(palette.size()));
            put32(info, 0);
            // Larger headers carry the masks themselves; the rest is zero.
            if (headerSize > 40) {
                for (std::size_t i = 0; i < 3; ++i) put32(info, i < masks.size() ? masks[i] : 0);
                while (info.size() < headerSize) info.push_back(0);
            }
        }
        if (headerSize == 40) {
            for (std::uint32_t mask : masks) put32(info, mask);
        }
        for (std::uint32_t colour : palette) {
            info.push_back(static_cast<std::uint8_t>(colour));
            info.push_back(static_cast<std::uint8_t>(colour >> 8));
            info.push_back(static_cast<std::uint8_t>(colour >> 16));
            if (headerSize != 12) info.push_back(0);
        }
        Bytes file = {'B', 'M'};
        const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size());
        put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
        put32(file, 0);
        put32(file, offset);
        file.insert(file.end(), info.begin(), info.end());
        file.insert(file.end(), pixels.begin(), pixels.end());
        return file;
    }
};

}  // namespace bmp
