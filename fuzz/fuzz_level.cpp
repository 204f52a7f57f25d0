// Level files: the reader, then the rules playing the level it read for a few
// hundred frames, steered by the same bytes. A file may put the ball anywhere and
// any value in any cell; nothing may read or write outside the grid.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/level_steering.h"
#include "fuzz/scratch_directory.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "play/game.h"

namespace {

constexpr int PlayFrames = 400;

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
    enterScratchDirectory(argc, argv, "knoddel-fuzz-level");
    if (mkdir("level", 0700) != 0) std::abort();
    // The rules read only the keyboard: no clock, no display, no sound.
    backend = new platform::HeadlessBackend(platform::HeadlessOptions{});
    platform::Services services;
    services.keyboard = backend->services().keyboard;
    platform::install(services);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!writeFile("level/level1.dat", data, size)) return 0;
    auto game = std::make_unique<Game>();
    game->input.init(nullptr);
    game->level = 1;
    game->lives = 3;
    game->setUpLevelRules();
    game->setScreenState(ScreenPlay);
    for (int frame = 0; frame < PlayFrames && game->screenState() == ScreenPlay; ++frame) {
        backend->setKeys(levelSteering(data, size, frame));
        game->playRules();
    }
    game->input.release();
    return 0;
}
