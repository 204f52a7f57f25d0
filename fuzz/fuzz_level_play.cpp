// SPDX-License-Identifier: GPL-3.0-or-later
// Level files played through the whole game on the headless display: the new-game
// set-up, the level set-up that paints the stones into the play pictures, and play
// frames with the ball drawn, the stones animated and the eyes moving, steered by the
// input's own bytes. Values outside the stone kinds pick sprite frames that do not
// exist and a ball may start anywhere; nothing may touch memory outside a surface.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "display/display.h"
#include "fuzz/level_steering.h"
#include "fuzz/scratch_directory.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "play/game.h"

namespace {

constexpr int PlayFrames = 200;  // the ball crosses the field top to bottom in about 170

platform::HeadlessBackend* backend = nullptr;

bool writeFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}


}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The game reads "level\level1.dat" relative to the working directory.
    enterScratchDirectory(argc, argv, "knoddel-fuzz-play");
    if (mkdir("level", 0700) != 0) std::abort();
    platform::HeadlessOptions options;
    options.runMs = 0xFFFFFFFFu;  // never "closes" on its own
    backend = new platform::HeadlessBackend(options);
    // No text and no boxes: the pictures are missing on purpose (their surfaces stay
    // black, which is all the drawing needs), and a recorded box per input would pile up.
    platform::Services services = backend->services();
    services.text = nullptr;
    services.dialogs = nullptr;
    platform::install(services);
    if (!initDisplay()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!writeFile("level/level1.dat", data, size)) return 0;
    auto game = std::make_unique<Game>();
    game->input.init(nullptr);
    game->newGame();
    if (game->screenState() == ScreenNextLevel) game->startLevel(1);
    for (int frame = 0; frame < PlayFrames; ++frame) {
        if (game->screenState() == ScreenRestartLevel) game->startLevel(0);
        if (game->screenState() != ScreenPlay) break;
        backend->setKeys(levelSteering(data, size, frame));
        game->playFrame();
        game->eyeEvent(EyeTick, 0);
        flipDisplay();
    }
    game->input.release();
    return 0;
}
