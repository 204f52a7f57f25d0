// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/clock.h"

#include "platform/services.h"

// Passes each call to the platform clock, looked up afresh; without one the time reads 0 and both
// waits return at once.
std::uint32_t timeGetTime() {
    platform::Clock* clock = platform::services().clock;
    return clock ? clock->now() : 0;
}

void waitUntil(std::uint32_t time) {
    if (platform::Clock* clock = platform::services().clock) clock->sleepUntil(time);
}

void idleUntil(std::uint32_t time) {
    if (platform::Clock* clock = platform::services().clock) clock->idleUntil(time);
}
