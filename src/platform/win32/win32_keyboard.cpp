// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_keyboard.h"

#include <cstdio>

#include "platform/win32/win32_failure.h"
#include "platform/win32/win32_window.h"

namespace platform {

Win32Keyboard::Win32Keyboard(Win32Context& context) : context_(context) {}

Win32Keyboard::~Win32Keyboard() { close(); }

bool Win32Keyboard::open() {
    close();
    HWND window = context_.window ? context_.window->handle() : nullptr;
    if (!window) return false;
    HRESULT result = DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                        reinterpret_cast<void**>(&directInput_), nullptr);
    if (FAILED(result)) return reportFailure("DirectInput8Create", result), false;
    result = directInput_->CreateDevice(GUID_SysKeyboard, &device_, nullptr);
    if (FAILED(result)) return reportFailure("CreateDevice (keyboard)", result), false;
    result = device_->SetDataFormat(&c_dfDIKeyboard);
    if (FAILED(result)) return reportFailure("SetDataFormat (keyboard)", result), false;
    result = device_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    if (FAILED(result)) return reportFailure("SetCooperativeLevel (keyboard)", result), false;
    device_->Acquire();
    return true;
}

void Win32Keyboard::close() {
    if (device_) {
        device_->Unacquire();
        device_->Release();
        device_ = nullptr;
    }
    if (directInput_) {
        directInput_->Release();
        directInput_ = nullptr;
    }
}

// The cursor block's keys and the main Enter key have key codes of their own; the
// keypad's arrows and its Enter give nothing.
bool Win32Keyboard::read(KeyState& state) {
    state = KeyState{};
    if (!device_) return false;
    BYTE keys[256] = {};
    if (FAILED(device_->GetDeviceState(sizeof keys, keys))) return false;
    state.left = (keys[DIK_LEFT] & 0x80) != 0;
    state.right = (keys[DIK_RIGHT] & 0x80) != 0;
    state.up = (keys[DIK_UP] & 0x80) != 0;
    state.down = (keys[DIK_DOWN] & 0x80) != 0;
    // Alt+Enter belongs to the window (full screen or not), not to the game.
    const bool alt = (keys[DIK_LMENU] & 0x80) != 0 || (keys[DIK_RMENU] & 0x80) != 0;
    state.enter = (keys[DIK_RETURN] & 0x80) != 0 && !alt;
    // A key tapped and let go since the last read counts as down for this one.
    if (context_.window) {
        const KeyState tapped = context_.window->takePressedKeys(GetTickCount());
        state.left |= tapped.left;
        state.right |= tapped.right;
        state.up |= tapped.up;
        state.down |= tapped.down;
        state.enter |= tapped.enter;
    }
    return true;
}

void Win32Keyboard::acquire() {
    if (device_) device_->Acquire();
}

void Win32Keyboard::forgetTaps() {
    if (context_.window) context_.window->forgetPressedKeys();
}

}  // namespace platform
