// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A backend with a real window keeps one object per service, each by its service's
// name; this hands them to the game.
#include "platform/services.h"

namespace platform {

template <typename Parts>
Services servicesOf(Parts& parts) {
    Services services;
    services.window = &parts.window;
    services.clock = &parts.clock;
    services.display = &parts.display;
    services.text = &parts.text;
    services.dialogs = &parts.dialogs;
    services.keyboard = &parts.keyboard;
    services.audio = &parts.audio;
    services.mouse = &parts.mouse;
    return services;
}

}  // namespace platform
