// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures: decoding a BMP file's bytes, and the stretched load that fills a
// surface of the size the game asks for.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/bitmap.h"
#include "platform/image.h"

namespace {

// The sizes the game loads pictures at vary from a single stone to the screen; a
// handful of odd ones is enough to exercise the sampling without slowing the run.
struct Size {
    int width;
    int height;
};
constexpr Size targetSizes[] = {{1, 1}, {35, 35}, {7, 3}, {64, 48}, {21, 420}};

// The stretched load reads a file: the input goes into one memory file, reused.
std::string memoryFilePath() {
    static const int descriptor = memfd_create("knoddel-fuzz-bitmap", 0);
    return descriptor < 0 ? std::string() : "/proc/self/fd/" + std::to_string(descriptor);
}

bool writeMemoryFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::DecodedBitmap bitmap;
    const bool decoded = platform::decodeBitmap(data, size, bitmap);
    if (decoded) {
        // A decoded picture holds exactly its pixels.
        if (bitmap.width < 1 || bitmap.height < 1 ||
            bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height) {
            __builtin_trap();
        }
        for (platform::Pixel pixel : bitmap.pixels) {
            if (pixel > 0xFFFFFF) __builtin_trap();
        }
    }

    const std::string path = memoryFilePath();
    if (path.empty() || !writeMemoryFile(path, data, size)) return 0;
    const Size target = targetSizes[size % std::size(targetSizes)];
    platform::Image image(target.width, target.height);
    const bool loaded = platform::loadBitmapInto(path.c_str(), image);
    // The file and the bytes are the same: both readers must agree.
    if (loaded != decoded) __builtin_trap();
    return 0;
}
