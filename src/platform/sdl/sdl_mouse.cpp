// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_mouse.h"

#include <SDL.h>

#include "platform/enlargement.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
constexpr std::size_t MostWaiting = 256;  // older moves go first when nobody reads

// Where the pointer is over the picture. The pointer's own state is in window pixels
// whichever way the window shows the picture (an event's coordinates are not: a
// renderer may have scaled them already), so the picture's place in the window is
// worked out here the way the display enlarges it.
void windowPointerOnPicture(SDL_Window* window, bool wholeFactors, int& x, int& y) {
    int windowX = 0;
    int windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    int width = PictureWidth;
    int height = PictureHeight;
    if (window) SDL_GetWindowSize(window, &width, &height);
    Enlargement(PictureWidth, PictureHeight, width, height, wholeFactors).pagePoint(windowX, windowY, x, y);
}

}  // namespace

void SdlMouse::pointerOnPicture(int& x, int& y) const {
    SDL_Window* window = context_.window ? context_.window->handle() : nullptr;
    windowPointerOnPicture(window, context_.display && context_.display->wholeFactors(), x, y);
}

bool SdlMouse::take(const SDL_Event& event) {
    MouseEvent pointer;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return true;
            pointerOnPicture(pointer.x, pointer.y);
            pointer.type = event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Type::Press : MouseEvent::Type::Release;
            pointer.right = event.button.button == SDL_BUTTON_RIGHT;
            events_.push_back(pointer);
            break;
        case SDL_MOUSEMOTION:
            pointerOnPicture(pointer.x, pointer.y);
            pointer.type = MouseEvent::Type::Move;
            events_.push_back(pointer);
            break;
        default:
            return false;
    }
    if (events_.size() > MostWaiting) events_.pop_front();
    return true;
}

// The window's pump hands over the mouse events it meets; those it has not met yet
// are taken here, leaving every other event to the window.
bool SdlMouse::nextEvent(MouseEvent& event) {
    if (events_.empty() && context_.window && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_PumpEvents();
        SDL_Event pending;
        while (SDL_PeepEvents(&pending, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP) > 0) take(pending);
    }
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void SdlMouse::showCursor() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace platform
