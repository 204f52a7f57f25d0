// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

// Joins the page chain of the base class to a screen in the window and holds each flip to the
// refresh rate. Opening needs a window already in the shared context; it makes the pages, then the
// screen, shows the first picture and starts the pacing last. A flip turns the pages, lets queued
// music start, then sleeps until the counter value that the pacing gives. The screen may go before
// the pages do.
constexpr int DefaultRefreshHz = 60;

// Sleeps until the performance counter reaches target, in whole milliseconds rounded
// up, so the wait never spins and never returns early.
void sleepUntilCounter(std::uint64_t target) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        const double milliseconds = static_cast<double>(target - now) * 1000.0 / frequency;
        // With 0.3 ms left this sleeps 1 ms; cut down to 0 it would loop without resting.
        SDL_Delay(static_cast<Uint32>(std::ceil(milliseconds)));
    }
}

}  // namespace

SdlDisplay::SdlDisplay(SdlContext& context, const SdlOptions& options)
    : context_(context),
      integerScale_(options.integerScale),
      pacing_(SDL_GetPerformanceFrequency(), options.refreshHz > 0 ? options.refreshHz : DefaultRefreshHz,
              RefreshPacing::LateFlip::WaitsForTheNext) {}

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(int width, int height) {
    close();
    SDL_Window* window = context_.window ? context_.window->handle() : nullptr;
    if (!window) return false;
    if (!makePages(width, height)) return false;
    screen_ = openScreen(window, width, height, integerScale_);
    if (!screen_) {
        dropPages();
        return false;
    }
    showPrimaryIfChanged();
    pacing_.start(SDL_GetPerformanceCounter());
    return true;
}

void SdlDisplay::close() {
    detachWindow();
    dropPages();
}

// SdlWindow::destroy calls this before SDL_DestroyWindow, since the screen draws into that window
// and must not outlive it.
void SdlDisplay::detachWindow() { screen_.reset(); }

void SdlDisplay::flip() {
    if (!isOpen()) return;
    flipPages();
    context_.startQueuedMusic();
    sleepUntilCounter(pacing_.flipReturnsAt(SDL_GetPerformanceCounter()));
}

bool SdlDisplay::send(const Image& page, const ChangedArea& changed, bool whole) {
    screen_->show(page, changed, whole);
    return true;
}

std::unique_ptr<Image> SdlDisplay::readWindowPixels() {
    if (!screen_ || presentCount() == 0) return nullptr;
    return screen_->readPicture();
}

}  // namespace platform
