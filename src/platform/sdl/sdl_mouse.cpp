#include "platform/sdl/sdl_mouse.h"

#include <SDL.h>

#include <algorithm>

#include "platform/enlargement.h"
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
MouseEvent pictureEvent(SDL_Window* window, MouseEvent::Type type, bool right) {
    int windowX = 0;
    int windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    int width = PictureWidth;
    int height = PictureHeight;
    if (window) SDL_GetWindowSize(window, &width, &height);
    const Rect shown = Enlargement(PictureWidth, PictureHeight, width, height).picture();
    int x = windowX;
    int y = windowY;
    if (shown.right > shown.left && shown.bottom > shown.top) {
        x = (windowX - shown.left) * PictureWidth / (shown.right - shown.left);
        y = (windowY - shown.top) * PictureHeight / (shown.bottom - shown.top);
    }
    return {type, right, std::clamp(x, 0, PictureWidth - 1), std::clamp(y, 0, PictureHeight - 1)};
}

}  // namespace

bool SdlMouse::take(const SDL_Event& event) {
    SDL_Window* window = context_.window ? context_.window->handle() : nullptr;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return true;
            events_.push_back(pictureEvent(
                window, event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Type::Press : MouseEvent::Type::Release,
                event.button.button == SDL_BUTTON_RIGHT));
            break;
        case SDL_MOUSEMOTION:
            events_.push_back(pictureEvent(window, MouseEvent::Type::Move, false));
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
