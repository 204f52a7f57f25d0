// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_icons.h"

#include <cstdio>
#include <filesystem>

#include "pictures.h"

namespace assets {

namespace {

// Renders the icon figure on a fresh canvas for each size and writes the cairo surface straight to
// PNG. It bypasses Canvas::toImage, which would drop the alpha channel.
bool writeIcon(const std::filesystem::path& file, int size) {
    Canvas canvas(size, size);
    drawIconFigure(canvas.cr(), size);
    cairo_surface_t* surface = cairo_get_target(canvas.cr());
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writeDesktopIcons(const std::string& dir) {
    bool ok = true;
    for (const int size : DesktopIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(dir) / name / "apps";
        // A folder that cannot be created shows up as a failed write just below, so the error code
        // is not examined.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        if (!writeIcon(folder / "knoddel.png", size)) {
            std::fprintf(stderr, "knoddel_assets: cannot write %s\n", (folder / "knoddel.png").c_str());
            // The loop goes on, so one failed size does not cost the others.
            ok = false;
        }
    }
    return ok;
}

}  // namespace assets
