// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text writer of the system the game was built for: TrueType on Linux, GDI on
// Windows. The headless backend draws its text with it, so a headless picture
// shows the same letters as a window on that system.
#include <memory>

#include "platform/services.h"

namespace platform {

std::unique_ptr<TextWriter> makeSystemTextWriter();

}  // namespace platform
