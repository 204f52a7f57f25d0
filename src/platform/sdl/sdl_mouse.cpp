#include "platform/sdl/sdl_mouse.h"

#include <SDL.h>

#include <algorithm>


namespace platform {

namespace {

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
constexpr std::size_t MostWaiting = 256;  // older moves go first when nobody reads

MouseEvent pictureEvent(MouseEvent::Type type, bool right, int x, int y) {
    return {type, right, std::clamp(x, 0, PictureWidth - 1), std::clamp(y, 0, PictureHeight - 1)};
}

}  // namespace

bool SdlMouse::take(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return true;
            events_.push_back(pictureEvent(
                event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Type::Press : MouseEvent::Type::Release,
                event.button.button == SDL_BUTTON_RIGHT, event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            events_.push_back(pictureEvent(MouseEvent::Type::Move, false, event.motion.x, event.motion.y));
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
