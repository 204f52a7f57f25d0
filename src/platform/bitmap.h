// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows BMP files: 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and RLE8, bottom-up
// and top-down rows. Anything that does not decode cleanly is refused; nothing is
// ever read past the end of the data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

namespace platform {

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // top row first, 0x00RRGGBB
};

bool decodeBitmap(const std::uint8_t* data, std::size_t size, DecodedBitmap& out);

// Reads the file and stretches it with nearest-neighbour sampling to the whole of
// target, so colour-key pixels stay exact. False when the file is missing or does
// not decode; target is then left as it was, and failure (when given) says why.
bool loadBitmapInto(const char* path, Image& target, std::string* failure = nullptr);

// Writes a 24-bit bottom-up BMP (used by the asset generator and screenshots).
bool writeBitmap(const char* path, const Image& image);

}  // namespace platform
