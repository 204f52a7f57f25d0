// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key script of a headless run: one event a line, "TIME down KEY", "TIME up KEY"
// or "TIME press KEY" (down, then up 30 ms later), and the mouse: "TIME click X Y",
// "TIME rclick X Y" (the right button) and "TIME drag X1 Y1 X2 Y2", in pixels of the
// 800 x 600 picture; '#' starts a comment. TIME is in virtual milliseconds since the
// start of the run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace platform {

// Character: a letter A to Z or a digit 0 to 9; Mouse: an event of the pointer.
enum class ScriptKey { Left, Right, Up, Down, Return, Escape, F1, F3, Tab, Plus, Minus, Shift, Character, Mouse };

struct ScriptEvent {
    std::uint64_t timeMs = 0;
    bool down = false;
    ScriptKey key = ScriptKey::Left;
    char character = 0;  // ScriptKey::Character
    MouseEvent pointer{};  // ScriptKey::Mouse
};

constexpr std::uint32_t PressLengthMs = 30;

// Events sorted by time; events of the same time keep the script's order. False with
// a one-line error naming the line for anything it does not understand.
bool parseKeyScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace platform
