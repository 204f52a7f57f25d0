// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steering keys that went down since the keyboard was last read, each with the
// moment it went down, for every backend alike. A tap counts for the next read only,
// and only when that read comes soon: a key pressed while nobody read the keyboard
// (the logos, a long wait) must not act seconds later, and one that a message box or
// a new screen swallowed must not act at all.
#include <cstdint>

#include "platform/services.h"

namespace platform {

class KeyTaps {
public:
    // Longer than the game ever waits between two reads while it reads at all (a play
    // frame, the menu's pause), with room for a frame that is late; far shorter than
    // what a player would still take for one keystroke.
    static constexpr std::uint32_t KeptMs = 500;

    // key: one of the KeyState's members; time: the clock reading of the key-down.
    void wentDown(bool KeyState::*key, std::uint32_t time);
    // The keys tapped no longer than KeptMs before now; afterwards none is left.
    KeyState take(std::uint32_t now);
    void forget();

private:
    static constexpr int KeyCount = 5;
    bool down_[KeyCount] = {};
    std::uint32_t time_[KeyCount] = {};
};

}  // namespace platform
