// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/png.h"
#include "support/test_support.h"

namespace {

// The caller makes sure that four bytes follow at. Each goes through unsigned char first, because
// a plain char may be signed and a byte such as 0x89 would then spread ones over the upper bits.
std::uint32_t bigEndian(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<unsigned char>(s[at + 3]);
}

// CRC-32 as PNG uses it, lowest bit first. The term 0u - (c & 1) is all ones when the bit shifted
// out is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t crc(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Reads back the stored deflate blocks of a zlib stream; fails on anything else.
bool inflateStored(const std::string& zlib, std::string& out) {
    // Six bytes are the two of the header and the four of the checksum. The header read as one
    // number must divide by 31, as 0x7801 does: 30721 = 31 * 991.
    if (zlib.size() < 6 || ((static_cast<unsigned char>(zlib[0]) << 8) | static_cast<unsigned char>(zlib[1])) % 31 != 0)
        return false;
    std::size_t at = 2;
    for (;;) {
        if (at + 5 > zlib.size()) return false;
        const unsigned header = static_cast<unsigned char>(zlib[at]);
        // Bit 0 marks the last block and the two above it give the type, zero for stored. The rest
        // is padding up to the byte boundary, which must be zero here too.
        if ((header >> 1) != 0) return false;  // only stored blocks
        const unsigned length = static_cast<unsigned char>(zlib[at + 1]) | static_cast<unsigned char>(zlib[at + 2]) << 8;
        const unsigned check = static_cast<unsigned char>(zlib[at + 3]) | static_cast<unsigned char>(zlib[at + 4]) << 8;
        // The length is stored twice, the second time with its bits inverted, both low byte first,
        // unlike the numbers of the PNG chunks.
        if ((length ^ 0xFFFF) != check || at + 5 + length > zlib.size()) return false;
        out.append(zlib, at + 5, length);
        at += 5 + length;
        if (header & 1) break;
    }
    // Adler-32 over all of out, so out must be empty when the function is called. A single byte 1
    // gives a = 2 and b = 2, thus 0x00020002.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : out) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // The size is compared first, which keeps bigEndian within the string and also rules out bytes
    // after the checksum.
    return at + 4 == zlib.size() && bigEndian(zlib, at) == ((b << 16) | a);
}

}  // namespace

TEST(Png, ChunksChecksumsAndPixels) {
    testing_support::TempDir dir;
    // 150 rows of 150 pixels: more than one 64 KiB stored block.
    platform::Image image(150, 150);
    // Each row becomes 1 + 150 * 3 = 451 bytes, 67650 in all, while a stored block holds at most
    // 65535. Different values in red, green and blue reveal swapped channels or shifted rows.
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 150; ++x) image.row(y)[x] = static_cast<platform::Pixel>(x << 16 | y << 8 | ((x * y) & 0xFF));
    }
    const auto path = dir / "shot.png";
    ASSERT_TRUE(platform::writePng(path.c_str(), image));
    const std::string file = testing_support::readFile(path);
    ASSERT_GT(file.size(), 8u);
    ASSERT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));

    std::vector<std::string> types;
    std::string header, data;
    std::size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and checksum of four bytes each around an
    // empty body. The checksum covers type and body but not the length.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian(file, at);
        ASSERT_LE(at + 12 + length, file.size());
        const std::string typeAndBody = file.substr(at + 4, 4 + length);
        EXPECT_EQ(bigEndian(file, at + 8 + length), crc(typeAndBody)) << typeAndBody.substr(0, 4);
        types.push_back(typeAndBody.substr(0, 4));
        if (types.back() == "IHDR") header = typeAndBody.substr(4);
        if (types.back() == "IDAT") data += typeAndBody.substr(4);
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size());
    ASSERT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(bigEndian(header, 0), 150u);
    EXPECT_EQ(bigEndian(header, 4), 150u);
    EXPECT_EQ(header[8], 8);  // bits per channel
    EXPECT_EQ(header[9], 2);  // RGB

    std::string raw;
    ASSERT_TRUE(inflateStored(data, raw));
    ASSERT_EQ(raw.size(), 150u * (1 + 150 * 3));
    for (int y = 0; y < 150; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (1 + 450);
        // Filter 0 leaves the row's bytes as they are, so they can be compared with the pixels
        // directly.
        ASSERT_EQ(raw[row], 0) << "filter byte";
        for (int x = 0; x < 150; ++x) {
            const platform::Pixel p = image.pixel(x, y);
            const std::size_t px = row + 1 + 3 * x;
            ASSERT_EQ(static_cast<unsigned char>(raw[px]), (p >> 16) & 0xFF);
            ASSERT_EQ(static_cast<unsigned char>(raw[px + 1]), (p >> 8) & 0xFF);
            ASSERT_EQ(static_cast<unsigned char>(raw[px + 2]), p & 0xFF);
        }
    }
}
