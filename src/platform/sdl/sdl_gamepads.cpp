// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_gamepads.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// About half way: a resting stick never steers, a stick pushed with intent always does.
constexpr Sint16 StickThreshold = 16000;

struct ButtonKey {
    SDL_GameControllerButton button;
    Key key;
};
// A is not listed because addHeld reports it as Enter being held, not as a key-down event.
constexpr ButtonKey WindowKeyButtons[] = {
    {SDL_CONTROLLER_BUTTON_B, Key::Escape},
    {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
    {SDL_CONTROLLER_BUTTON_START, Key::F1},
    {SDL_CONTROLLER_BUTTON_Y, Key::F3},
};

}  // namespace

SdlGamepads::~SdlGamepads() { stop(); }

void SdlGamepads::start() {
    // SdlWindow::create calls this for every new window, and SDL counts the starts of a subsystem,
    // so one stop must match one start. After a failed start the next call tries again.
    if (started_) return;
    // No pad is needed to play: without the subsystem the keyboard plays alone.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlGamepads::stop() {
    // The pads are closed while the subsystem that owns them still runs.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

bool SdlGamepads::handle(const SDL_Event& event, Key& key) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added pad, which is a device index that can shift as pads come and go; for a
            // removed one it is already the instance id. The index is turned into the id here to
            // find out whether the pad is open.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
            if (SDL_GameControllerFromInstanceID(id)) return false;  // already open
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads_.push_back(pad);
            return false;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
            const auto found = std::find(pads_.begin(), pads_.end(), pad);
            if (pad && found != pads_.end()) {
                SDL_GameControllerClose(pad);
                pads_.erase(found);
            }
            return false;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            for (const ButtonKey& mapping : WindowKeyButtons) {
                if (event.cbutton.button == mapping.button) {
                    key = mapping.key;
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

void SdlGamepads::addHeld(KeyState& state) const {
    // The values read here are those of SDL's last event pump, which SdlKeyboard::read runs just
    // before.
    for (SDL_GameController* pad : pads_) {
        const auto pressed = [pad](SDL_GameControllerButton button) {
            return SDL_GameControllerGetButton(pad, button) != 0;
        };
        const Sint16 stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        const Sint16 stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        // Each line can only set a key, so keys held on the keyboard or an earlier pad stay held.
        // A stick at (-20000, 17000) gives left and down together, as SDL's y axis grows
        // downwards; at (-9000, 0) it gives nothing. D-pad left with the stick to the right sets
        // both directions.
        state.left = state.left || pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stickX <= -StickThreshold;
        state.right = state.right || pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stickX >= StickThreshold;
        state.up = state.up || pressed(SDL_CONTROLLER_BUTTON_DPAD_UP) || stickY <= -StickThreshold;
        state.down = state.down || pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stickY >= StickThreshold;
        state.enter = state.enter || pressed(SDL_CONTROLLER_BUTTON_A);
    }
}

}  // namespace platform
