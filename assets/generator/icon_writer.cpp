// SPDX-License-Identifier: GPL-3.0-or-later
#include "icon_writer.h"

#include <cstdio>

namespace assets {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

// The icon's picture is a device-independent bitmap of twice its height: the colour
// rows, bottom row first, then a one-bit mask in rows of whole 32-bit words.
std::vector<std::uint8_t> encodeIcon(const platform::Image& image, platform::Pixel key) {
    const int width = image.width();
    const int height = image.height();
    if (width < 1 || width > 256 || height < 1 || height > 256) return {};
    const std::uint32_t maskRow = static_cast<std::uint32_t>((width + 31) / 32 * 4);
    const std::uint32_t pictureBytes =
        40 + static_cast<std::uint32_t>(width) * height * 4 + maskRow * static_cast<std::uint32_t>(height);

    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, 1);  // one picture
    out.push_back(static_cast<std::uint8_t>(width == 256 ? 0 : width));
    out.push_back(static_cast<std::uint8_t>(height == 256 ? 0 : height));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, pictureBytes);
    put32(out, 6 + 16);  // where the picture starts

    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height) * 2);
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);  // no compression, sizes and colours unset
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const platform::Pixel pixel = image.pixel(x, y) & 0xFFFFFF;
            put32(out, pixel == key ? 0 : 0xFF000000u | pixel);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < width; ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == key) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool writeIcon(const std::string& path, const platform::Image& image, platform::Pixel key) {
    const std::vector<std::uint8_t> bytes = encodeIcon(image, key);
    if (bytes.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace assets
