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

#include "fuzz/scratch_directory.h"
#include "platform/services.h"
#include "play/game.h"

namespace {

constexpr int PlayFrames = 400;
constexpr int FramesPerSteer = 16;

// A clock that moves only when the game waits, so a ball death costs no real time.
class StillClock : public platform::Clock {
public:
    std::uint32_t now() override { return time; }
    void sleepUntil(std::uint32_t until) override {
        if (static_cast<std::int32_t>(until - time) > 0) time = until;
    }
    void idleUntil(std::uint32_t until) override { sleepUntil(until); }
    bool hasPerformanceCounter() override { return true; }
    std::uint32_t time = 1000000;
};

// Cursor keys taken from the input's own bytes, one byte per stretch of frames.
class ScriptedKeys : public platform::Keyboard {
public:
    bool open() override { return true; }
    void close() override {}
    bool read(platform::KeyState& state) override {
        state = {};
        const std::uint8_t byte = size == 0 ? 0 : data[(frame / FramesPerSteer) % size];
        state.left = byte % 3 == 1;
        state.right = byte % 3 == 2;
        ++frame;
        return true;
    }
    void acquire() override {}
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int frame = 0;
};

StillClock stillClock;
ScriptedKeys keys;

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
    platform::Services services;
    services.clock = &stillClock;
    services.keyboard = &keys;
    platform::install(services);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!writeFile("level/level1.dat", data, size)) return 0;
    keys.data = data;
    keys.size = size;
    keys.frame = 0;

    auto game = std::make_unique<Game>();
    game->input.init(nullptr);
    game->level = 1;
    game->lives = 3;
    game->setUpLevelRules();
    game->setScreenState(ScreenPlay);
    for (int frame = 0; frame < PlayFrames && game->screenState() == ScreenPlay; ++frame) {
        game->playFrame();
    }
    game->input.release();
    return 0;
}
