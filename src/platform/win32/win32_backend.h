// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows backend: the game's window taken over by DirectDraw 7, the keyboard
// through DirectInput 8, the mouse for the editor, sound through DirectSound, text
// through GDI, message boxes drawn over the picture and a millisecond clock.
#include <memory>

#include "platform/services.h"
#include "platform/win32/win32_options.h"

namespace platform {

class Win32Backend {
public:
    explicit Win32Backend(const Win32Options& options);
    ~Win32Backend();
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    Services services();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
