#include "platform/sdl/sdl_keyboard.h"

#include <SDL.h>

#include "platform/sdl/sdl_gamepads.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

SdlKeyboard::SdlKeyboard(SdlContext& context) : context_(context) {}

bool SdlKeyboard::open() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void SdlKeyboard::close() {}

// Scancodes name the keys by their place: the cursor block and the main Enter key.
// The keypad's arrows and its Enter have scancodes of their own and give nothing.
// The gamepads' keys join in.
bool SdlKeyboard::read(KeyState& state) {
    state = KeyState{};
    if (!context_.window) return false;
    SDL_PumpEvents();
    if (!context_.window->hasKeyboardFocus()) return false;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    state.left = keys[SDL_SCANCODE_LEFT] != 0;
    state.right = keys[SDL_SCANCODE_RIGHT] != 0;
    state.up = keys[SDL_SCANCODE_UP] != 0;
    state.down = keys[SDL_SCANCODE_DOWN] != 0;
    // Alt+Enter switches the window to or from full screen; it takes no menu button.
    state.enter = keys[SDL_SCANCODE_RETURN] != 0 && (SDL_GetModState() & KMOD_ALT) == 0;
    if (context_.gamepads) context_.gamepads->addHeld(state);
    return true;
}

// The keyboard comes back by itself with the window's focus; nothing to regain.
void SdlKeyboard::acquire() {}

}  // namespace platform
