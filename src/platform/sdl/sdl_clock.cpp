// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

#include <algorithm>

#include <chrono>

#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

constexpr std::int32_t WaitSlice = 10;  // ms; far below a frame of the slowest refresh

// Milliseconds from now until time, read on the wrapping clock: a time up to about
// 24 days ahead counts as ahead, anything else as already passed.
std::int32_t millisecondsUntil(std::uint32_t time, std::uint32_t now) {
    return static_cast<std::int32_t>(time - now);
}

}  // namespace

// The readings count from the start of the system, as the game's clock always has;
// SDL's own ticks count from the start of SDL.
SdlClock::SdlClock(SdlContext& context) : context_(context) {
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    offset_ = static_cast<std::uint64_t>(sinceStart.count()) - SDL_GetTicks64();
}

std::uint32_t SdlClock::now() { return static_cast<std::uint32_t>(SDL_GetTicks64() + offset_); }

void SdlClock::sleepUntil(std::uint32_t time) {
    context_.showPrimaryIfChanged();
    // In short sleeps with the window served between them: it answers, and a close
    // request ends the wait.
    for (std::int32_t left = millisecondsUntil(time, now()); left > 0; left = millisecondsUntil(time, now())) {
        if (context_.window && context_.window->serveWindowMessages()) return;
        SDL_Delay(static_cast<Uint32>(std::min(left, WaitSlice)));
    }
}

void SdlClock::idleUntil(std::uint32_t time) {
    context_.showPrimaryIfChanged();
    context_.startQueuedMusic();
    const std::int32_t left = millisecondsUntil(time, now());
    if (left <= 0) return;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // A null event leaves whatever arrives in the queue for the window to take.
        SDL_WaitEventTimeout(nullptr, left);
    } else {
        SDL_Delay(static_cast<Uint32>(left));
    }
}

bool SdlClock::hasPerformanceCounter() { return SDL_GetPerformanceFrequency() != 0; }

}  // namespace platform
