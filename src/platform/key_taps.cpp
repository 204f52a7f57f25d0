// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_taps.h"

namespace platform {

namespace {

constexpr bool KeyState::*Keys[] = {&KeyState::left, &KeyState::right, &KeyState::up, &KeyState::down,
                                    &KeyState::enter};

}  // namespace

void KeyTaps::wentDown(bool KeyState::*key, std::uint32_t time) {
    for (int i = 0; i < KeyCount; ++i) {
        if (Keys[i] != key) continue;
        down_[i] = true;
        time_[i] = time;
    }
}

// The clock's difference, unsigned, so the rule holds across its wrap.
KeyState KeyTaps::take(std::uint32_t now) {
    KeyState taps;
    for (int i = 0; i < KeyCount; ++i) taps.*Keys[i] = down_[i] && now - time_[i] <= KeptMs;
    forget();
    return taps;
}

void KeyTaps::forget() {
    for (bool& down : down_) down = false;
}

}  // namespace platform
