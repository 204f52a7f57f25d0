// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gamepads through SDL's game-controller interface, plugged in and out at any time.
// Their steering joins the keyboard's key state; their Esc, F1 and F3 buttons become
// key-down events of the window, so the game sees one keyboard whatever is plugged in.
#include <vector>

#include "platform/services.h"

struct _SDL_GameController;
union SDL_Event;

namespace platform {

class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's controller subsystem; pads already plugged in arrive as events.
    void start();
    void stop();

    // Takes plug and button events. True when the event was a button that stands
    // for one of the window's keys, given in key.
    bool handle(const SDL_Event& event, Key& key);

    // Adds what every open pad holds to state: d-pad and left stick as the cursor
    // keys, A as Enter.
    void addHeld(KeyState& state) const;

    int openCount() const { return static_cast<int>(pads_.size()); }

private:
    std::vector<_SDL_GameController*> pads_;
    bool started_ = false;
};

}  // namespace platform
