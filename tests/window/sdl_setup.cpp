// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sdl_setup.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace window_support {

// Takes an SDL backend through its opening steps, gathers window events for a set time and puts
// key states into words. The steps run in order, window, display, then keyboard, and the first
// failure ends them.
std::unique_ptr<platform::SdlBackend> windowedBackend(platform::SdlOptions options) {
    options.windowed = true;
    return std::make_unique<platform::SdlBackend>(options);
}

bool openWindowAndDisplay(const platform::Services& services, int width, int height, bool keyboard) {
    if (!services.window->create("Knoddel")) {
        ADD_FAILURE() << "the window was not made";
        return false;
    }
    if (!services.display->open(width, height)) {
        ADD_FAILURE() << "the display did not open";
        return false;
    }
    if (keyboard && !services.keyboard->open()) {
        ADD_FAILURE() << "the keyboard did not open";
        return false;
    }
    // Events left queued here would turn up in the first eventsWithin of a test.
    platform::WindowEvent event;
    while (services.window->nextEvent(event)) {
    }
    return true;
}

std::vector<platform::WindowEvent> eventsWithin(const platform::Services& services, int milliseconds) {
    std::vector<platform::WindowEvent> seen;
    const std::uint32_t end = services.clock->now() + static_cast<std::uint32_t>(milliseconds);
    for (;;) {
        platform::WindowEvent event;
        while (services.window->nextEvent(event)) seen.push_back(event);
        // The signed difference survives the clock wrapping round: end 5 and now 0xFFFFFFFB still
        // leave 10 ms. The queue is emptied before this check, so even 0 ms gets one pass.
        if (static_cast<std::int32_t>(end - services.clock->now()) <= 0) return seen;
        services.clock->idleUntil(end);
    }
}

std::string describe(const platform::KeyState& state) {
    std::string text;
    if (state.left) text += "left ";
    if (state.right) text += "right ";
    if (state.up) text += "up ";
    if (state.down) text += "down ";
    if (state.enter) text += "enter ";
    return text.empty() ? "none" : text;
}

}  // namespace window_support
