// SPDX-License-Identifier: GPL-3.0-or-later
// Flips of a still picture in a real window, paced at 60 Hz: how close a flip keeps to
// the refresh rate, and what share of a core the waits cost (they must sleep). Needs an
// X display (scripts/measure.sh runs it under Xvfb); skipped without one.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "platform/sdl/sdl_backend.h"

namespace {

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_FlipAt60Hz(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display");
        return;
    }
    platform::SdlOptions options;
    options.windowed = true;
    platform::SdlBackend backend(options);
    const platform::Services services = backend.services();
    if (!services.window->create("Knoddel") || !services.display->open(800, 600)) {
        state.SkipWithError("no window");
        return;
    }
    services.display->flip();
    const auto wallStart = std::chrono::steady_clock::now();
    const double processStart = processSeconds();
    std::int64_t flips = 0;
    for (auto _ : state) {
        platform::WindowEvent event;
        while (services.window->nextEvent(event)) {
        }
        services.display->flip();
        ++flips;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["flips_per_s"] = static_cast<double>(flips) / wall;
    state.counters["core_share"] = (processSeconds() - processStart) / wall;
}
BENCHMARK(BM_FlipAt60Hz)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
