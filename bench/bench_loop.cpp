// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop in play with nothing loaded: what the loop, the flip clock and an
// empty play frame cost, headless, per flip of CPU time.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "display/display.h"
#include "platform/headless/headless_backend.h"
#include "play/game.h"
#include "shell/clock.h"
#include "shell/game_main.h"
#include "shell/window.h"

namespace {

// The process's CPU time.
double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_HeadlessPlayLoop(benchmark::State& state) {
    const auto runMs = static_cast<std::uint32_t>(state.range(0));
    std::uint64_t flips = 0;
    std::uint64_t frames = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        platform::HeadlessOptions options;
        options.runMs = runMs;
        platform::HeadlessBackend backend(options);
        platform::install(backend.services());
        {
            auto game = std::make_unique<Game>();
            mainWindow = createMainWindow();
            initDisplay();
            game->setScreenState(ScreenPlay);
            const double start = cpuSeconds();
            runMainLoop(*game, timeGetTime() + 12);
            cpu += cpuSeconds() - start;
            frames += game->playFrames;
        }
        flips += backend.flips();
        platform::install({});
    }
    state.counters["flips"] = static_cast<double>(flips) / static_cast<double>(state.iterations());
    state.counters["playFrames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["flipsPerCpuSecond"] = static_cast<double>(flips) / cpu;
}
BENCHMARK(BM_HeadlessPlayLoop)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
