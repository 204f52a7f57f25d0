// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the generated data tree for the asset tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/wave.h"

namespace asset_tests {

constexpr std::uint32_t Key = 0xFF00FF;

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
// False when the file is missing or does not decode.
bool readPicture(const std::string& name, platform::DecodedBitmap& out);
bool readSound(const std::string& name, platform::WaveData& out);

inline std::uint32_t at(const platform::DecodedBitmap& b, int x, int y) {
    return b.pixels[static_cast<std::size_t>(y) * b.width + x];
}
double luminance(std::uint32_t pixel);
// Mean luminance of the rectangle [x0, x1) x [y0, y1).
double meanLuminance(const platform::DecodedBitmap& b, int x0, int y0, int x1, int y1);

}  // namespace asset_tests
