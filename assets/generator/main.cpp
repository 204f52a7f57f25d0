// SPDX-License-Identifier: GPL-3.0-or-later
// knoddel_assets: draws every picture and plays every sound of the game into a data
// tree, or lays the pictures of a data tree out on one review sheet.
//
//   knoddel_assets --data DIR             writes DIR/bilder/*.bmp, DIR/media/*.sfx, DIR/icon.bmp
//                                         and DIR/icon.ico (the Windows program's icon)
//   knoddel_assets --gallery DIR OUT.png [NAME...]
//                                         reads DIR/bilder and writes the review sheet
//   knoddel_assets --png IN.bmp OUT.png   a screenshot as a compressed PNG, for the docs
//   knoddel_assets --icons DIR            writes DIR/<N>x<N>/apps/knoddel.png for the desktop
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop_icons.h"
#include "gallery.h"
#include "icon_writer.h"
#include "pictures.h"
#include "platform/bitmap.h"
#include "sounds.h"
#include "wave_writer.h"

namespace {

bool writeData(const std::filesystem::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    std::error_code error;
    std::filesystem::create_directories(dir / "bilder", error);
    std::filesystem::create_directories(dir / "media", error);
    bool ok = true;
    const assets::PictureList pictures = assets::allPictures();
    for (const std::string& problem : assets::mismatchesWithTable(pictures)) {
        std::fprintf(stderr, "knoddel_assets: %s\n", problem.c_str());
        ok = false;
    }
    for (const assets::Picture& drawn : pictures) {
        const std::string path = (dir / picture(drawn.id).path).string();
        if (!platform::writeBitmap(path.c_str(), drawn.image)) {
            std::fprintf(stderr, "knoddel_assets: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    const platform::Image iconPicture = assets::drawWindowIcon();
    const std::string icon = (dir / "icon.bmp").string();
    if (!platform::writeBitmap(icon.c_str(), iconPicture)) {
        std::fprintf(stderr, "knoddel_assets: cannot write %s\n", icon.c_str());
        ok = false;
    }
    const std::string windowsIcon = (dir / "icon.ico").string();
    if (!assets::writeIcon(windowsIcon, iconPicture, 0xFF00FF)) {
        std::fprintf(stderr, "knoddel_assets: cannot write %s\n", windowsIcon.c_str());
        ok = false;
    }
    const auto drawn = std::chrono::steady_clock::now();
    for (const assets::Sound& sound : assets::allSounds()) {
        const std::string path = (dir / "media" / sound.name).string();
        if (!assets::writeWave(path, sound.samples, assets::SampleRate)) {
            std::fprintf(stderr, "knoddel_assets: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    const auto played = std::chrono::steady_clock::now();
    using std::chrono::duration;
    std::printf("knoddel_assets: pictures %.2f s, sounds %.2f s\n", duration<double>(drawn - start).count(),
                duration<double>(played - drawn).count());
    return ok;
}

int usage() {
    std::fprintf(stderr,
                 "usage: knoddel_assets --data DIR | --gallery DIR OUT.png [NAME...] | --png IN.bmp OUT.png"
                 " | --icons DIR\n");
    return 2;
}

}  // namespace

// cairo and fontconfig keep caches for the life of the process; giving them back at
// the end keeps leak checkers quiet in the sanitizer build, which runs this tool too.
int finish(bool ok) {
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--data") == 0) return finish(writeData(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return finish(assets::writeDesktopIcons(argv[2]));
    if (argc >= 4 && std::strcmp(argv[1], "--gallery") == 0)
        return finish(assets::writeGallery(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc)));
    if (argc == 4 && std::strcmp(argv[1], "--png") == 0) return finish(assets::convertToPng(argv[2], argv[3]));
    return usage();
}
