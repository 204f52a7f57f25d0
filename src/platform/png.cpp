// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace platform {

namespace {

// Builds a whole PNG in memory, then writes it to disk in one go. writePng flattens the pixels
// into rows of RGB bytes, storedZlib wraps them as a zlib stream, and putChunk frames each part
// with its length, its type and a checksum from crc32. The parts are appended to one string in
// file order, so the disk is untouched until the picture is complete.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, whatever the machine's own order: 800 (0x320) becomes 00 00 03 20.
void putBigEndian(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so these two are joined first.
    std::string typed(type, 4);
    typed += data;
    out += typed;
    putBigEndian(out, crc32(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed, and
// every PNG reader accepts it.
std::string storedZlib(const std::string& raw) {
    std::string out;
    out += static_cast<char>(0x78);
    out += static_cast<char>(0x01);
    constexpr std::size_t BlockLimit = 65535;
    std::size_t offset = 0;
    // The body runs once even for empty input, since the stream needs a final block. 70000 bytes
    // give a block of 65535, not last, and one of 4465, marked last.
    do {
        const std::size_t length = std::min(BlockLimit, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        // The length's complement follows it, low byte first like the length itself; a decoder
        // compares the two.
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65521, so
    // each fits its 16-bit half.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool writePng(const char* path, const Image& image) {
    const int width = image.width();
    const int height = image.height();
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        const Pixel* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            raw += static_cast<char>((row[x] >> 16) & 0xFF);
            raw += static_cast<char>((row[x] >> 8) & 0xFF);
            raw += static_cast<char>(row[x] & 0xFF);
        }
    }

    std::string file = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(8);  // bit depth
    header += static_cast<char>(2);  // colour type: RGB
    header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", "");

    std::FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first so that the file is closed even after a short write; buffered bytes may
    // fail only here.
    return std::fclose(out) == 0 && written;
}

}  // namespace platform
