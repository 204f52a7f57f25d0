// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "canvas.h"
#include "display/pictures.h"
#include "platform/bitmap.h"
#include "platform/png.h"

namespace assets {
namespace {

// Puts the game's pictures on one captioned contact sheet, and also converts single bitmaps to
// PNG. writeGallery gathers the file names, decodes each bitmap into an Entry, packs the entries
// into rows and only then creates the canvas, because its height follows from the packing. Packing
// and painting both compute sizes from the entry's scale and the caption height, so they have to
// be changed together. A picture that cannot be read is reported and left out, without making the
// result false.
struct Entry {
    std::string name;
    Image image;
    int frames = 1;
    int scale = 1;
    double x = 0, y = 0;
};

// The first match wins. A name not in the table counts as one frame, which also keeps the later
// division by the frame count defined.
int framesOf(const std::string& name) {
    for (const PictureFile& file : pictureFiles)
        if (file.fileName() == name) return file.frames();
    return 1;
}

// Magenta becomes a checker ground, so transparent parts are plain to see.
cairo_surface_t* checkered(const Image& image) {
    // RGB24 uses 32 bits per pixel and ignores the top byte, so Pixel values can be stored
    // unchanged. The caller has to destroy the returned surface.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width(), image.height());
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            // The squares are 6 image pixels wide and grow with the picture's scale. At x = 7, y =
            // 0 the sum is 1, which is odd and gives the darker grey.
            row[x] = p == Magenta ? (((x / 6 + y / 6) % 2) ? 0xC8CCD4 : 0xF4F6F8) : p;
        }
    }
    // Tells cairo that the pixels were changed behind its back; this is needed before the surface
    // is used as a source.
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool readBitmapFile(const std::filesystem::path& path, platform::DecodedBitmap& decoded) {
    std::vector<std::uint8_t> bytes;
    // A file that does not open leaves `bytes` empty, and the verdict is left to decodeBitmap.
    if (std::FILE* file = std::fopen(path.string().c_str(), "rb")) {
        std::uint8_t buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return platform::decodeBitmap(bytes.data(), bytes.size(), decoded);
}

}  // namespace

// Pixels are carried over as they are, so the key colour stays magenta here, unlike on the gallery
// sheet.
bool convertToPng(const std::string& bitmapFile, const std::string& outputPng) {
    platform::DecodedBitmap decoded;
    if (!readBitmapFile(bitmapFile, decoded)) {
        std::fprintf(stderr, "knoddel_assets: cannot read %s\n", bitmapFile.c_str());
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, decoded.width, decoded.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row, because cairo's stride may be larger than the width of the picture.
    for (int y = 0; y < decoded.height; ++y)
        std::copy_n(decoded.pixels.data() + static_cast<std::size_t>(y) * decoded.width, decoded.width,
                    reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride));
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, outputPng.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool writeGallery(const std::string& dataDir, const std::string& outputPng, const std::vector<std::string>& only) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, fs::path>> files;
    // File names serve as keys from here on, so a name listed more than once keeps only its first
    // path.
    for (const PictureFile& file : pictureFiles)
        if (std::none_of(files.begin(), files.end(), [&](const auto& listed) { return listed.first == file.fileName(); }))
            files.emplace_back(std::string(file.fileName()), fs::path(dataDir) / file.path);
    files.emplace_back("icon.bmp", fs::path(dataDir) / "icon.bmp");
    if (!only.empty())
        std::erase_if(files, [&](const auto& file) { return std::find(only.begin(), only.end(), file.first) == only.end(); });
    // Sorting by name also settles the order of equally tall pictures, since the later sort is
    // stable.
    std::sort(files.begin(), files.end());

    std::vector<Entry> entries;
    for (const auto& [name, path] : files) {
        platform::DecodedBitmap decoded;
        if (!readBitmapFile(path, decoded)) {
            std::fprintf(stderr, "knoddel_assets: cannot read %s\n", path.string().c_str());
            continue;
        }
        Entry entry{name, Image(decoded.width, decoded.height), framesOf(name)};
        entry.image.pixels() = decoded.pixels;
        // Small pictures are enlarged: height 20 gives 3 and height 40 gives 2. At height 80, a
        // width of 300 gives 2 but 600 gives 1.
        entry.scale = decoded.height <= 25 ? 3 : decoded.height <= 50 ? 2 : decoded.height <= 100 && decoded.width <= 400 ? 2 : 1;
        // A chosen selection replaces that rule and doubles everything up to 800 wide.
        if (!only.empty()) entry.scale = decoded.width <= 800 ? 2 : 1;
        entries.push_back(std::move(entry));
    }
    // Big pictures first, then the sheets, packed into rows.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.image.height() * a.scale > b.image.height() * b.scale;
    });
    const double sheetWidth = 2400, gap = 24, label = 26;
    double x = gap, y = gap, rowHeight = 0;
    for (Entry& entry : entries) {
        // The width also leaves room for the caption, estimated at 9 units a letter plus 90:
        // "icon.bmp" reserves at least 162.
        const double w = std::max(entry.image.width() * entry.scale + 0.0, entry.name.size() * 9.0 + 90), h = entry.image.height() * entry.scale + label;
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        entry.x = x;
        entry.y = y;
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    // With no entries this comes to 48, so a blank sheet is still written.
    const int height = static_cast<int>(y + rowHeight + gap);
    Canvas canvas(static_cast<int>(sheetWidth), height);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, sheetWidth, height);
    setColour(cr, rgb(0x465064));
    cairo_fill(cr);
    for (const Entry& entry : entries) {
        char caption[160];
        // The temporary string with the frame count lives until the end of this statement, long
        // enough for snprintf, which cuts captions that exceed the buffer.
        std::snprintf(caption, sizeof caption, "%s  %dx%d%s", entry.name.c_str(), entry.image.width(),
                      entry.image.height(), entry.frames > 1 ? ("  " + std::to_string(entry.frames) + " frames").c_str() : "");
        drawText(cr, caption, entry.x, entry.y + 17, 15, rgb(0xFFFFFF));
        cairo_surface_t* surface = checkered(entry.image);
        cairo_save(cr);
        cairo_translate(cr, entry.x, entry.y + label);
        cairo_scale(cr, entry.scale, entry.scale);
        cairo_set_source_surface(cr, surface, 0, 0);
        // The filter belongs to the source pattern, so it must be set after the source. Nearest
        // keeps enlarged pixels sharp.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
        // Frame borders as small ticks under the sheet.
        const double frameWidth = static_cast<double>(entry.image.width()) / entry.frames * entry.scale;
        setColour(cr, rgb(0xFFD84A));
        // Starts at 1 to mark only the inner borders. A 140-wide sheet of 4 frames at scale 2 gets
        // ticks at 70, 140 and 210.
        for (int f = 1; f < entry.frames; ++f) {
            cairo_rectangle(cr, entry.x + f * frameWidth - 1, entry.y + label + entry.image.height() * entry.scale, 2, 6);
            cairo_fill(cr);
        }
    }
    // The background covers the whole canvas, so no keying is needed.
    const Image sheet = canvas.toImage(false);
    return platform::writePng(outputPng.c_str(), sheet);
}

}  // namespace assets
