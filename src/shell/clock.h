// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's millisecond clock. Every comparison goes through the unsigned
// difference of two readings, so the game runs on across the clock's wrap.
#include <cstdint>

std::uint32_t timeGetTime();
// Blocks until the clock has reached time, handling no messages meanwhile.
void waitUntil(std::uint32_t time);
// Sleeps until time or until a window message is waiting.
void idleUntil(std::uint32_t time);

// True when now lies strictly later than since + ms.
inline bool elapsedMoreThan(std::uint32_t now, std::uint32_t since, std::uint32_t ms) {
    return now - since > ms;
}
// True when now has reached time (now == time counts).
inline bool reached(std::uint32_t now, std::uint32_t time) {
    return static_cast<std::int32_t>(now - time) >= 0;
}
