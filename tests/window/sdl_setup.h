// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SDL backend as the window tests set it up: a window of its own (or full screen),
// the window "Knoddel" made and the display open at 800 x 600, as the game's start-up
// leaves them; the events it then receives; and the keys a keyboard read holds.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace window_support {

// The backend in a window of its own; the other options as given.
std::unique_ptr<platform::SdlBackend> windowedBackend(platform::SdlOptions options = {});

// Makes the window and opens the display (and the keyboard when asked), then drops
// the events of the opening; false, with a test failure naming the step, when one fails.
bool openWindowAndDisplay(const platform::Services& services, int width = 800, int height = 600,
                          bool keyboard = false);

// Every window event that arrives within the time, in order.
std::vector<platform::WindowEvent> eventsWithin(const platform::Services& services, int milliseconds);

// The keys held in a keyboard read, as "left enter " ("none" for none).
std::string describe(const platform::KeyState& state);

}  // namespace window_support
