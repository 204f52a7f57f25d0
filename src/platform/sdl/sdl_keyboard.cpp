// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_keyboard.h"

#include <SDL.h>

#include "platform/sdl/sdl_gamepads.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

// Scancodes name the keys by their place: the cursor block and the main Enter key.
// The keypad's arrows and its Enter have scancodes of their own and give nothing.
bool KeyState::*steeringKey(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LEFT: return &KeyState::left;
        case SDL_SCANCODE_RIGHT: return &KeyState::right;
        case SDL_SCANCODE_UP: return &KeyState::up;
        case SDL_SCANCODE_DOWN: return &KeyState::down;
        case SDL_SCANCODE_RETURN: return &KeyState::enter;
        default: return nullptr;
    }
}

// Alt+Enter switches the window to or from full screen; it takes no menu button.
bool fullScreenSwitch(SDL_Scancode scancode, Uint16 modifiers) {
    return scancode == SDL_SCANCODE_RETURN && (modifiers & KMOD_ALT) != 0;
}

}  // namespace

SdlKeyboard::SdlKeyboard(SdlContext& context) : context_(context) {}

SdlKeyboard::~SdlKeyboard() { close(); }

bool SdlKeyboard::open() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (!watching_) SDL_AddEventWatch(noteKeyDown, this);
    watching_ = true;
    return true;
}

void SdlKeyboard::close() {
    if (watching_) SDL_DelEventWatch(noteKeyDown, this);
    watching_ = false;
    taps_.forget();
}

// Called as SDL takes each event in, while it pumps them on the game's thread: a tap
// that is over before the next read still leaves its mark here.
int SdlKeyboard::noteKeyDown(void* keyboard, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN || event->key.repeat != 0) return 0;
    const SDL_Keysym& key = event->key.keysym;
    if (fullScreenSwitch(key.scancode, key.mod)) return 0;
    if (bool KeyState::*down = steeringKey(key.scancode))
        static_cast<SdlKeyboard*>(keyboard)->taps_.wentDown(down, event->key.timestamp);
    return 0;
}

// The gamepads' keys join in.
bool SdlKeyboard::read(KeyState& state) {
    state = KeyState{};
    if (!context_.window) return false;
    SDL_PumpEvents();
    const KeyState wentDown = taps_.take(SDL_GetTicks());
    if (!context_.window->hasKeyboardFocus()) return false;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    state.left = keys[SDL_SCANCODE_LEFT] != 0 || wentDown.left;
    state.right = keys[SDL_SCANCODE_RIGHT] != 0 || wentDown.right;
    state.up = keys[SDL_SCANCODE_UP] != 0 || wentDown.up;
    state.down = keys[SDL_SCANCODE_DOWN] != 0 || wentDown.down;
    state.enter = (keys[SDL_SCANCODE_RETURN] != 0 && !fullScreenSwitch(SDL_SCANCODE_RETURN, SDL_GetModState())) ||
                  wentDown.enter;
    if (context_.gamepads) context_.gamepads->addHeld(state);
    return true;
}

// The keyboard comes back by itself with the window's focus; nothing to regain.
void SdlKeyboard::acquire() {}

}  // namespace platform
