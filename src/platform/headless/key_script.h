#pragma once
// The key script of a headless run: one event a line, "TIME down KEY", "TIME up KEY"
// or "TIME press KEY" (down, then up 30 ms later); '#' starts a comment. TIME is in
// virtual milliseconds since the start of the run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ScriptKey { Left, Right, Up, Down, Return, Escape, F1, F3 };

struct ScriptEvent {
    std::uint64_t timeMs = 0;
    bool down = false;
    ScriptKey key = ScriptKey::Left;
};

constexpr std::uint32_t PressLengthMs = 30;

// Events sorted by time; events of the same time keep the script's order. False with
// a one-line error naming the line for anything it does not understand.
bool parseKeyScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace platform
