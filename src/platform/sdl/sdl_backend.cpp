// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include "platform/backend_services.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_gamepads.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_window.h"
#include "platform/text/ttf_text.h"

namespace platform {

struct SdlBackend::Parts {
    explicit Parts(const SdlOptions& options)
        : window(context, options),
          clock(context),
          display(context, options),
          dialogs(context, text),
          keyboard(context),
          mouse(context) {
        context.window = &window;
        context.display = &display;
        context.audio = &audio;
        context.mouse = &mouse;
        context.gamepads = &gamepads;
        // The device stays open for the whole run, whatever the game makes and drops.
        audio.open();
    }

    // Sound first, then the pages and their renderer, then the window; no service
    // reaches another once this has run.
    ~Parts() {
        audio.close();
        display.close();
        gamepads.stop();
        window.destroy();
        context = SdlContext{};
    }

    SdlContext context;
    SdlGamepads gamepads;
    SdlWindow window;
    SdlClock clock;
    SdlDisplay display;
    TtfTextWriter text;
    SdlDialogs dialogs;
    SdlKeyboard keyboard;
    SdlAudio audio;
    SdlMouse mouse;
};

SdlBackend::SdlBackend(const SdlOptions& options) : parts_(std::make_unique<Parts>(options)) {}

SdlBackend::~SdlBackend() {
    parts_.reset();
    SDL_Quit();
}

Services SdlBackend::services() { return servicesOf(*parts_); }

}  // namespace platform
