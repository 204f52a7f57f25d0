// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bitmap.h"

#include <bit>
#include <cstdio>
#include <new>
#include <string>

#include "platform/files.h"

namespace platform {

namespace {

// About 256 MB of pixels; the game's own pictures are a few hundred thousand.
constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 26;

// The values are those of the file's compression field, so the raw number can be compared with
// them directly. readHeader refuses any other value.
enum Compression : std::uint32_t { CompressionRgb = 0, CompressionRle8 = 1, CompressionRle4 = 2, CompressionBitfields = 3 };

// Bounds-checked little-endian reads over the file's bytes.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t size() const { return size_; }
    // Subtracts instead of adding, so a huge offset or count cannot wrap round. With 100 bytes,
    // offset 90 and count 20 the test is 20 <= 10, which fails. A count of 0 is allowed right at
    // the end.
    bool has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }
    // This and the readers below do not test the offset themselves; the caller must have asked
    // has() for the range first.
    std::uint8_t u8(std::size_t offset) const { return data_[offset]; }
    std::uint16_t u16(std::size_t offset) const { return static_cast<std::uint16_t>(data_[offset] | data_[offset + 1] << 8); }
    std::uint32_t u32(std::size_t offset) const {
        // Each byte is widened to unsigned before its shift, so a high top byte never lands in the
        // sign bit of an int.
        return static_cast<std::uint32_t>(data_[offset]) | static_cast<std::uint32_t>(data_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(data_[offset + 2]) << 16 | static_cast<std::uint32_t>(data_[offset + 3]) << 24;
    }
    const std::uint8_t* at(std::size_t offset) const { return data_ + offset; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// One channel of a BI_BITFIELDS pixel, widened to 8 bits.
struct Channel {
    // shift is the number of zero bits below the mask, maximum the largest value the channel can
    // hold. Both stay 0 for an empty mask.
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t maximum = 0;

    // The mask 0x07E0 gives shift 5 and maximum 63, and 63 & 64 is 0, so it passes. The mask 0x0A
    // gives maximum 5, and 5 & 6 is 4, so the gap is refused. An empty mask is accepted and its
    // channel reads as 0.
    bool set(std::uint32_t value) {
        mask = value;
        if (value == 0) return true;
        shift = std::countr_zero(value);
        maximum = value >> shift;
        return (maximum & (maximum + 1)) == 0;  // the mask's bits must be contiguous
    }
    std::uint32_t extract(std::uint32_t pixel) const {
        if (maximum == 0) return 0;
        // 64 bits, because a wide mask's value times 255 would overflow 32. Adding half the
        // maximum rounds to nearest: 16 in a five-bit channel becomes (4080 + 15) / 31 = 132, and
        // 31 becomes 255.
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((value * 255 + maximum / 2) / maximum);
    }
};

// What readHeader has checked and the decoders rely on: both sides at least 1 and at most
// MaxImageSide, the row direction moved out of the height's sign into topDown, and a bitCount that
// fits the compression.
struct Header {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = CompressionRgb;
    std::size_t pixelOffset = 0;
    std::vector<Pixel> palette;
    Channel red, green, blue;
};

Pixel rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }

// Entries are stored blue, green, red; in four-byte entries the last byte is ignored. The caller
// limits count to 256, so the size product stays small.
bool readPalette(const Bytes& bytes, std::size_t offset, std::size_t count, std::size_t entrySize, Header& header) {
    if (!bytes.has(offset, count * entrySize)) return false;
    header.palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = offset + i * entrySize;
        header.palette[i] = rgb(bytes.u8(at + 2), bytes.u8(at + 1), bytes.u8(at));
    }
    return true;
}

bool readHeader(const Bytes& bytes, Header& header) {
    // 18 bytes cover the 14-byte file header and the size field of the info header behind it,
    // which decides how the rest is read.
    if (!bytes.has(0, 18) || bytes.u8(0) != 'B' || bytes.u8(1) != 'M') return false;
    header.pixelOffset = bytes.u32(10);
    const std::uint32_t infoSize = bytes.u32(14);
    constexpr std::size_t infoStart = 14;
    if (infoSize < 12 || !bytes.has(infoStart, infoSize)) return false;

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::size_t paletteCount = 0;
    std::size_t entrySize = 4;
    std::size_t afterInfo = infoStart + infoSize;
    if (infoSize == 12) {
        // The old core header: 16-bit sizes, three-byte palette entries.
        width = bytes.u16(18);
        height = bytes.u16(20);
        header.bitCount = bytes.u16(24);
        entrySize = 3;
    } else if (infoSize >= 40) {
        width = static_cast<std::int32_t>(bytes.u32(18));
        // Read as signed 32-bit and kept in 64, so even the lowest negative height can be negated
        // below without overflow.
        height = static_cast<std::int32_t>(bytes.u32(22));
        header.bitCount = bytes.u16(28);
        header.compression = bytes.u32(30);
        paletteCount = bytes.u32(46);
    } else {
        return false;
    }

    // A negative height marks a picture stored with its top row first.
    if (height < 0) {
        header.topDown = true;
        height = -height;
    }
    if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide) return false;
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxPixels) return false;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);

    switch (header.compression) {
    case CompressionRgb:
        if (header.bitCount != 1 && header.bitCount != 4 && header.bitCount != 8 && header.bitCount != 16 &&
            header.bitCount != 24 && header.bitCount != 32) {
            return false;
        }
        break;
    case CompressionRle8:
        // Run-length pictures must be stored bottom-up, as decodeRunLength counts its rows from
        // the bottom.
        if (header.bitCount != 8 || header.topDown) return false;
        break;
    case CompressionRle4:
        if (header.bitCount != 4 || header.topDown) return false;
        break;
    case CompressionBitfields: {
        if (header.bitCount != 16 && header.bitCount != 32) return false;
        // The three masks follow a plain info header, or sit inside a larger one.
        const std::size_t maskOffset = infoStart + 40;
        if (!bytes.has(maskOffset, 12)) return false;
        if (infoSize == 40) afterInfo += 12;
        if (!header.red.set(bytes.u32(maskOffset)) || !header.green.set(bytes.u32(maskOffset + 4)) ||
            !header.blue.set(bytes.u32(maskOffset + 8))) {
            return false;
        }
        break;
    }
    default:
        return false;
    }

    // 16-bit pixels without masks of their own hold five bits per channel; the top bit is ignored.
    if (header.compression == CompressionRgb && header.bitCount == 16) {
        header.red.set(0x7C00);
        header.green.set(0x03E0);
        header.blue.set(0x001F);
    }

    if (header.bitCount <= 8) {
        const std::size_t full = std::size_t{1} << header.bitCount;
        // A count of 0 means the full palette, 16 entries for 4 bits, and a larger count is cut to
        // that. A smaller one is kept, so pixels may point past the palette's end.
        if (paletteCount == 0 || paletteCount > full) paletteCount = full;
        if (!readPalette(bytes, afterInfo, paletteCount, entrySize, header)) return false;
    }
    // Asks for no bytes, only that the pixel offset lies within the file; fitsInData subtracts it
    // from the size and would wrap otherwise.
    return bytes.has(header.pixelOffset, 0);
}

// An index past a short palette gives black instead of a read outside the vector.
Pixel paletteColour(const Header& header, unsigned index) {
    return index < header.palette.size() ? header.palette[index] : 0;
}

bool isRunLength(const Header& header) {
    return header.compression == CompressionRle8 || header.compression == CompressionRle4;
}

// Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16 bytes,
// of which 15 carry pixels.
std::uint64_t rowStride(const Header& header) {
    return (static_cast<std::uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;
}

// Checked before any pixel memory is taken, so a small file cannot claim a huge
// picture. Plain rows must all be there (the last one may lack its padding). A run
// length stream covers at most 255 pixels a byte pair, or skips ahead; a picture of
// more than 1024 pixels for each byte of its stream is taken for a broken header.
bool fitsInData(const Bytes& bytes, const Header& header) {
    const std::uint64_t available = bytes.size() - header.pixelOffset;
    if (isRunLength(header)) {
        return static_cast<std::uint64_t>(header.width) * header.height <= 1024 * available;
    }
    const std::uint64_t lastRow = (static_cast<std::uint64_t>(header.width) * header.bitCount + 7) / 8;
    return rowStride(header) * (header.height - 1) + lastRow <= available;
}

// Reads rows without bounds tests, so fitsInData must have passed for this header.
bool decodeUncompressed(const Bytes& bytes, const Header& header, DecodedBitmap& out) {
    const std::uint64_t stride = rowStride(header);

    for (int fileRow = 0; fileRow < header.height; ++fileRow) {
        const int y = header.topDown ? fileRow : header.height - 1 - fileRow;
        const std::uint8_t* in = bytes.at(header.pixelOffset + stride * fileRow);
        Pixel* row = out.pixels.data() + static_cast<std::size_t>(y) * header.width;
        for (int x = 0; x < header.width; ++x) {
            switch (header.bitCount) {
            // The leftmost pixel sits in the highest bit: x = 9 reads byte 1 shifted right by 6.
            case 1: row[x] = paletteColour(header, (in[x >> 3] >> (7 - (x & 7))) & 1); break;
            // Even columns take the high half of the byte, odd ones the low half.
            case 4: row[x] = paletteColour(header, (in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: row[x] = paletteColour(header, in[x]); break;
            case 16: {
                const std::uint32_t value = in[2 * x] | in[2 * x + 1] << 8;
                row[x] = rgb(header.red.extract(value), header.green.extract(value), header.blue.extract(value));
                break;
            }
            case 24: row[x] = rgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            case 32: {
                const std::uint8_t* p = in + 4 * x;
                if (header.compression == CompressionBitfields) {
                    const std::uint32_t value = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
                    row[x] = rgb(header.red.extract(value), header.green.extract(value), header.blue.extract(value));
                } else {
                    row[x] = rgb(p[2], p[1], p[0]);
                }
                break;
            }
            }
        }
    }
    return true;
}

// RLE8 and RLE4 streams, bottom row first. Pixels the stream skips keep the first
// palette colour; pixels it would put past the end of a row are dropped. The stream
// must end with its end-of-bitmap mark.
bool decodeRunLength(const Bytes& bytes, const Header& header, DecodedBitmap& out) {
    const bool nibbles = header.compression == CompressionRle4;
    std::fill(out.pixels.begin(), out.pixels.end(), paletteColour(header, 0));
    std::int64_t x = 0;
    std::int64_t y = 0;  // counted from the bottom row
    // x moves on even when a pixel is dropped, so an overlong run stays on its row until the
    // stream ends the line, and does not wrap.
    auto put = [&](unsigned index) {
        if (x >= 0 && x < header.width && y < header.height) {
            out.pixels[static_cast<std::size_t>(header.height - 1 - y) * header.width + x] = paletteColour(header, index);
        }
        ++x;
    };

    std::size_t at = header.pixelOffset;
    // Every turn uses up at least two bytes, so the loop ends on any input.
    while (bytes.has(at, 2)) {
        const unsigned count = bytes.u8(at);
        const unsigned value = bytes.u8(at + 1);
        at += 2;
        if (count > 0) {
            // In RLE4 the two halves of the value alternate: count 5 with 0x12 gives 1, 2, 1, 2,
            // 1.
            for (unsigned i = 0; i < count; ++i) put(nibbles ? ((i & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return true;
        case 2:  // delta
            if (!bytes.has(at, 2)) return false;
            // Both steps are unsigned, so a delta goes right and up but never back.
            x += bytes.u8(at);
            y += bytes.u8(at + 1);
            at += 2;
            break;
        default: {  // absolute run of `value` pixels, padded to a 16-bit boundary
            // Five RLE4 pixels need 3 bytes and take up 4 in the stream; four RLE8 pixels need and
            // take 4.
            const std::size_t length = nibbles ? (value + 1) / 2 : value;
            const std::size_t padded = (length + 1) & ~std::size_t{1};
            if (!bytes.has(at, padded)) return false;
            for (unsigned i = 0; i < value; ++i) {
                const unsigned byte = bytes.u8(at + (nibbles ? i / 2 : i));
                put(nibbles ? ((i & 1) ? byte & 0xF : byte >> 4) : byte);
            }
            at += padded;
            break;
        }
        }
        // y equal to the height is still allowed, because an end-of-line mark after the top row
        // may come before the end-of-bitmap mark.
        if (y > header.height) return false;  // ran off the top: a broken stream
    }
    return false;
}

}  // namespace

// out is replaced only when the whole picture was decoded; on false it keeps its old content.
bool decodeBitmap(const std::uint8_t* data, std::size_t size, DecodedBitmap& out) {
    if (!data) return false;
    const Bytes bytes(data, size);
    Header header;
    // The order matters: fitsInData works on the fields readHeader has filled in, and both run
    // before memory for the pixels is taken.
    if (!readHeader(bytes, header) || !fitsInData(bytes, header)) return false;

    DecodedBitmap decoded;
    try {
        decoded.pixels.resize(static_cast<std::size_t>(header.width) * header.height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    decoded.width = header.width;
    decoded.height = header.height;
    const bool ok =
        isRunLength(header) ? decodeRunLength(bytes, header, decoded) : decodeUncompressed(bytes, header, decoded);
    if (!ok) return false;
    out = std::move(decoded);
    return true;
}

// Stretches the picture to the size target already has. Nothing is drawn until decoding has
// succeeded, so a failure leaves target as it was; failure may be null.
bool loadBitmapInto(const char* path, Image& target, std::string* failure) {
    std::string file;
    std::string why;
    if (!readWholeFile(path, file, why)) {
        if (failure) *failure = why;
        return false;
    }
    DecodedBitmap bitmap;
    if (!decodeBitmap(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), bitmap)) {
        if (failure) *failure = "not a BMP picture the game can read";
        return false;
    }

    // Nearest neighbour, sampling at each target pixel's centre: no blending, so a
    // colour-key pixel stays exactly the key.
    const int width = target.width();
    const int height = target.height();
    std::vector<int> columns(width);
    for (int x = 0; x < width; ++x) {
        // From 4 source columns to 2 the samples are 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3. The factor
        // 2x + 1 stays below twice the target width, so the index never reaches the source width.
        columns[x] = static_cast<int>((2 * static_cast<std::int64_t>(x) + 1) * bitmap.width / (2 * static_cast<std::int64_t>(width)));
    }
    for (int y = 0; y < height; ++y) {
        const int sourceY = static_cast<int>((2 * static_cast<std::int64_t>(y) + 1) * bitmap.height / (2 * static_cast<std::int64_t>(height)));
        const Pixel* in = bitmap.pixels.data() + static_cast<std::size_t>(sourceY) * bitmap.width;
        Pixel* row = target.row(y);
        for (int x = 0; x < width; ++x) row[x] = in[columns[x]];
    }
    return true;
}

// Writes 24 bits per pixel without a palette. The file is built in memory first, so the path is
// not touched before all bytes are ready.
bool writeBitmap(const char* path, const Image& image) {
    const std::uint32_t width = static_cast<std::uint32_t>(image.width());
    const std::uint32_t height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    const std::uint32_t dataSize = stride * height;
    std::string file;
    // Splits numbers into bytes by hand, low byte first, so the file is the same whatever the
    // machine's byte order.
    auto put16 = [&](std::uint32_t v) { file += static_cast<char>(v & 0xFF); file += static_cast<char>((v >> 8) & 0xFF); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    file += "BM";
    // 54 is the 14-byte file header plus the 40-byte info header; the same number serves below as
    // the offset of the pixels.
    put32(54 + dataSize);
    put32(0);
    put32(54);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    put32(CompressionRgb);
    put32(dataSize);
    put32(2835);  // 72 dots per inch
    put32(2835);
    put32(0);
    put32(0);
    file.reserve(file.size() + dataSize);
    // The height in the header is positive, which means bottom row first, so the rows are written
    // from the last to the first.
    for (int y = image.height() - 1; y >= 0; --y) {
        const Pixel* row = image.row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            file += static_cast<char>(row[x] & 0xFF);
            file += static_cast<char>((row[x] >> 8) & 0xFF);
            file += static_cast<char>((row[x] >> 16) & 0xFF);
        }
        // Fills the row up to the stride with 0 to 3 zero bytes; a width of 5 needs one.
        file.append(stride - width * 3, '\0');
    }
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first so that it runs even after a short write. Its result counts too, as
    // buffered bytes may be written only then.
    return std::fclose(out) == 0 && written;
}

}  // namespace platform
