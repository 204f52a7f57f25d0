#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

constexpr int DefaultRefreshHz = 60;

// Sleeps until the performance counter reaches target, in whole milliseconds rounded
// up, so the wait never spins and never returns early.
void sleepUntilCounter(std::uint64_t target) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        const double milliseconds = static_cast<double>(target - now) * 1000.0 / frequency;
        SDL_Delay(static_cast<Uint32>(std::ceil(milliseconds)));
    }
}

}  // namespace

SdlDisplay::SdlDisplay(SdlContext& context, const SdlOptions& options)
    : context_(context),
      refreshHz_(options.refreshHz > 0 ? options.refreshHz : DefaultRefreshHz),
      integerScale_(options.integerScale) {}

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(int width, int height) {
    close();
    SDL_Window* window = context_.window ? context_.window->handle() : nullptr;
    if (!window) return false;
    std::unique_ptr<Image> primary = makeImage(width, height);
    std::unique_ptr<Image> back = makeImage(width, height);
    if (!primary || !back) return false;
    screen_ = openScreen(window, width, height, integerScale_);
    if (!screen_) return false;

    primary_ = std::move(primary);
    back_ = std::move(back);
    shown_ = std::make_unique<ShownPicture>(width, height);
    primary_->trackChanges();
    back_->trackChanges();
    whole_ = true;
    show();
    pacingStart_ = SDL_GetPerformanceCounter();
    lastRefresh_ = 0;
    return true;
}

void SdlDisplay::close() {
    detachWindow();
    primary_.reset();
    back_.reset();
    shown_.reset();
}

void SdlDisplay::detachWindow() { screen_.reset(); }

void SdlDisplay::flip() {
    if (!isOpen()) return;
    primary_->swapPixels(*back_);
    show();
    context_.startQueuedMusic();
    waitForNextRefresh();
}

void SdlDisplay::showPrimaryIfChanged() {
    if (isOpen()) show();
}

// A still picture costs nothing here: a page compares with the screen only where it
// may differ from it, and only what really differs is sent.
void SdlDisplay::show() {
    if (!screen_ || !shown_ || instead_) return;
    if (!whole_ && primary_->changes().empty()) return;
    const ChangedArea changed = shown_->show(*primary_, *back_, whole_);
    if (changed.empty()) return;
    screen_->show(*primary_, changed, whole_);
    whole_ = false;
    ++presents_;
}

bool SdlDisplay::showInstead(const Image& picture) {
    if (!screen_ || !isOpen() || picture.width() != primary_->width() || picture.height() != primary_->height())
        return false;
    instead_ = std::make_unique<Image>(picture);
    presentAgain();
    return true;
}

void SdlDisplay::showPrimaryAgain() {
    instead_.reset();
    presentEverythingNextTime();
    showPrimaryIfChanged();
}

void SdlDisplay::presentAgain() {
    if (!instead_) {
        showPrimaryAgain();
        return;
    }
    if (!screen_) return;
    ChangedArea everything(instead_->width(), instead_->height());
    everything.addEverything();
    screen_->show(*instead_, everything, true);
    // The window no longer shows the pages: they all go out again afterwards.
    whole_ = true;
    ++presents_;
}

// Boundaries lie at whole periods from the moment the display opened. A flip returns
// at the first boundary after the one it returned at last time; when the game is
// late for that one, at the next boundary after now.
void SdlDisplay::waitForNextRefresh() {
    const double period = static_cast<double>(SDL_GetPerformanceFrequency()) / refreshHz_;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const auto passed = static_cast<std::uint64_t>(static_cast<double>(now - pacingStart_) / period);
    const std::uint64_t next = std::max(passed + 1, lastRefresh_ + 1);
    sleepUntilCounter(pacingStart_ + static_cast<std::uint64_t>(std::ceil(static_cast<double>(next) * period)));
    lastRefresh_ = next;
}

std::unique_ptr<Image> SdlDisplay::readWindowPixels() {
    if (!screen_ || presents_ == 0) return nullptr;
    return screen_->readPicture();
}

}  // namespace platform
