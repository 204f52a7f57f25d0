// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steering keys as they are held at this moment, on the keyboard and on every
// gamepad, read only while the game window has the keyboard focus, and a key that
// went down since the last read.
#include <SDL.h>

#include "platform/key_taps.h"
#include "platform/sdl/sdl_context.h"
#include "platform/services.h"

namespace platform {

class SdlKeyboard : public Keyboard {
public:
    explicit SdlKeyboard(SdlContext& context);
    ~SdlKeyboard() override;

    bool open() override;
    void close() override;
    bool read(KeyState& state) override;
    void acquire() override;
    void forgetTaps() override { taps_.forget(); }

private:
    static int noteKeyDown(void* keyboard, SDL_Event* event);

    SdlContext& context_;
    bool watching_ = false;
    KeyTaps taps_;
};

}  // namespace platform
