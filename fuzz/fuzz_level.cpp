// SPDX-License-Identifier: GPL-3.0-or-later
// Level files: the reader on the input's bytes, then the rules playing the level it
// read for a few hundred frames, steered by the same bytes. A file may put any value
// in any cell; nothing may read or write outside the grid, and a level the reader
// refuses is never played.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/level_steering.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "play/game.h"
#include "play/level_parser.h"

namespace {

constexpr int PlayFrames = 400;

platform::HeadlessBackend* backend = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The rules read only the keyboard: no clock, no display, no sound.
    backend = new platform::HeadlessBackend(platform::HeadlessOptions{});
    platform::Services services;
    services.keyboard = backend->services().keyboard;
    platform::install(services);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ParsedLevel parsed = parseLevel(bytes);
    // Only the header can make a level unplayable, and it sits on the first line.
    if (parsed.fault && (parsed.fault->line != 1 || parsed.fault->german.empty())) std::abort();
    if (!parsed.fault && !ballStartsInPlayArea(parsed.level.ballX, parsed.level.ballY)) std::abort();

    auto game = std::make_unique<Game>();
    game->input.init(nullptr);
    game->testLevel = Game::TestLevel{"fuzz.dat", std::string(bytes)};
    game->level = 1;
    game->lives = 3;
    const bool loaded = game->setUpLevelRules();
    if (loaded == parsed.fault.has_value()) std::abort();
    game->setScreenState(ScreenPlay);
    for (int frame = 0; loaded && frame < PlayFrames && game->screenState() == ScreenPlay; ++frame) {
        backend->setKeys(levelSteering(data, size, frame));
        game->playRules();
    }
    game->input.release();
    return 0;
}
