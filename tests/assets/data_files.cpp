// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_files.h"

#include <fstream>
#include <iterator>

#include "support/test_support.h"

namespace asset_tests {

// Reads files of the built data tree whole into memory, decodes them and measures their
// brightness; a file that cannot be opened gives an empty vector, which the two readers below turn
// into false before decoding.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool readPicture(const std::string& name, platform::DecodedBitmap& out) {
    // Only the icon lies at the root of the tree.
    const std::filesystem::path path =
        name == "icon.bmp" ? testing_support::builtData() / name : testing_support::builtData() / "bilder" / name;
    const std::vector<std::uint8_t> bytes = readBytes(path);
    return !bytes.empty() && platform::decodeBitmap(bytes.data(), bytes.size(), out);
}

bool readSound(const std::string& name, platform::WaveData& out) {
    const std::vector<std::uint8_t> bytes = readBytes(testing_support::builtData() / "media" / name);
    return !bytes.empty() && platform::parseWave(bytes.data(), bytes.size(), out);
}

// The weights add up to 1, so results run from 0 to 255; the key 0xFF00FF gives about 105.3.
double luminance(std::uint32_t p) {
    return 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
}

// The rectangle must be non-empty and inside the picture; key pixels count like any others.
double meanLuminance(const platform::DecodedBitmap& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += luminance(at(b, x, y));
    return sum / ((x1 - x0) * (y1 - y0));
}

}  // namespace asset_tests
