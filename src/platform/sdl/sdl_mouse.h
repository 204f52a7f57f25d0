// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse over the game window. The window's event pump hands its events here,
// and their window pixels become pixels of the picture as the display enlarges it.
#include <deque>

#include "platform/sdl/sdl_context.h"
#include "platform/services.h"

union SDL_Event;

namespace platform {

class SdlMouse : public Mouse {
public:
    explicit SdlMouse(SdlContext& context) : context_(context) {}

    bool nextEvent(MouseEvent& event) override;
    void showCursor() override;

    // Where the pointer is now, in pixels of the picture.
    void pointerOnPicture(int& x, int& y) const;
    // Keeps a mouse event of the pump; false for any other event.
    bool take(const SDL_Event& event);

private:
    SdlContext& context_;
    std::deque<MouseEvent> events_;
};

}  // namespace platform
