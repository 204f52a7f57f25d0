// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system keyboard through DirectInput 8, shared with other programs and read
// only while the game window is in front.
#include <windows.h>
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include "platform/services.h"
#include "platform/win32/win32_context.h"

namespace platform {

class Win32Keyboard : public Keyboard {
public:
    explicit Win32Keyboard(Win32Context& context);
    ~Win32Keyboard() override;
    Win32Keyboard(const Win32Keyboard&) = delete;
    Win32Keyboard& operator=(const Win32Keyboard&) = delete;

    bool open() override;
    void close() override;
    bool read(KeyState& state) override;
    void acquire() override;
    void forgetTaps() override;

private:
    Win32Context& context_;
    IDirectInput8A* directInput_ = nullptr;
    IDirectInputDevice8A* device_ = nullptr;
};

}  // namespace platform
