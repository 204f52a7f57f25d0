#pragma once
// The steering keys as they are held at this moment, on the keyboard and on every
// gamepad, read only while the game window has the keyboard focus.
#include "platform/sdl/sdl_context.h"
#include "platform/services.h"

namespace platform {

class SdlKeyboard : public Keyboard {
public:
    explicit SdlKeyboard(SdlContext& context);

    bool open() override;
    void close() override;
    bool read(KeyState& state) override;
    void acquire() override;

private:
    SdlContext& context_;
};

}  // namespace platform
