// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_backend.h"

#include "platform/backend_services.h"
#include "platform/text/gdi_text.h"
#include "platform/win32/win32_audio.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_context.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_keyboard.h"
#include "platform/win32/win32_mouse.h"
#include "platform/win32/win32_window.h"

namespace platform {

void Win32Context::showPrimaryIfChanged() {
    if (display) display->showPrimaryIfChanged();
}

struct Win32Backend::Parts {
    explicit Parts(const Win32Options& options)
        : window(context, options),
          clock(context),
          display(context, options),
          dialogs(context, text),
          keyboard(context),
          mouse(context) {
        context.window = &window;
        context.display = &display;
        context.mouse = &mouse;
        context.wholeFactors = options.integerScale;
        // The device stays open for the whole run, whatever the game makes and drops.
        audio.open();
    }

    // Sound first, then the keyboard and the display, then the window; no service
    // reaches another once this has run.
    ~Parts() {
        audio.close();
        keyboard.close();
        display.close();
        window.destroy();
        context = Win32Context{};
    }

    Win32Context context;
    Win32Window window;
    Win32Clock clock;
    Win32Display display;
    GdiTextWriter text;
    Win32Dialogs dialogs;
    Win32Keyboard keyboard;
    Win32Audio audio;
    Win32Mouse mouse;
};

Win32Backend::Win32Backend(const Win32Options& options) : parts_(std::make_unique<Parts>(options)) {}

Win32Backend::~Win32Backend() = default;

Services Win32Backend::services() { return servicesOf(*parts_); }

}  // namespace platform
