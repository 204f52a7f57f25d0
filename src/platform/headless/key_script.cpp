// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/key_script.h"

#include <algorithm>
#include <charconv>

namespace platform {

namespace {

// Turns script text into timed events. Each line loses its comment and is split into words, then
// goes to parseMouse or through the key names; a press or a click becomes two events, a drag
// three. They gather in a local vector that is sorted and handed over only when the whole text has
// parsed, so the first bad line ends the parse and leaves the caller's events untouched.
struct KeyName {
    std::string_view name;
    ScriptKey key;
};

// Matched as whole words, case included. The unknown-key message in parseKeyScript lists these
// names by hand, so a new entry must be added there as well.
constexpr KeyName keyNames[] = {
    {"Left", ScriptKey::Left},     {"Right", ScriptKey::Right}, {"Up", ScriptKey::Up}, {"Down", ScriptKey::Down},
    {"Return", ScriptKey::Return}, {"Escape", ScriptKey::Escape}, {"F1", ScriptKey::F1}, {"F3", ScriptKey::F3},
    {"Tab", ScriptKey::Tab},       {"Plus", ScriptKey::Plus},     {"Minus", ScriptKey::Minus},
    {"Shift", ScriptKey::Shift},
};

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
// A drag moves the pointer halfway through its press.
constexpr std::uint32_t DragMoveMs = PressLengthMs / 2;

// Capitals only: "a" is looked up among the key names and refused.
bool isCharacterKey(std::string_view name) {
    return name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'));
}

bool parseCoordinate(std::string_view word, int limit, int& value) {
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared to refuse
    // "12a". The limit itself is outside: x 799 passes, 800 does not.
    return status == std::errc() && end == word.data() + word.size() && value >= 0 && value < limit;
}

ScriptEvent pointerEvent(std::uint64_t time, MouseEvent::Type type, bool right, int x, int y) {
    ScriptEvent event;
    event.timeMs = time;
    event.key = ScriptKey::Mouse;
    event.pointer = {type, right, x, y};
    return event;
}

// "click X Y", "rclick X Y" and "drag X1 Y1 X2 Y2" after the time; false with the problem.
bool parseMouse(const std::vector<std::string_view>& parts, std::uint64_t time, std::vector<ScriptEvent>& parsed,
                std::string& problem) {
    // The caller has made sure that there is a second word.
    const bool drag = parts[1] == "drag";
    // The time and the action, then two or four coordinates.
    const std::size_t expected = drag ? 6 : 4;
    if (parts.size() != expected) {
        problem = drag ? "expected TIME drag X1 Y1 X2 Y2" : "expected TIME " + std::string(parts[1]) + " X Y";
        return false;
    }
    int at[4] = {};
    for (std::size_t i = 2; i < expected; ++i) {
        // Words 2 and 4 are x, words 3 and 5 are y.
        const bool isX = i % 2 == 0;
        if (!parseCoordinate(parts[i], isX ? PictureWidth : PictureHeight, at[i - 2])) {
            problem = "bad " + std::string(isX ? "x" : "y") + " \"" + std::string(parts[i]) + "\" (0 to " +
                      std::to_string((isX ? PictureWidth : PictureHeight) - 1) + ")";
            return false;
        }
    }
    const bool right = parts[1] == "rclick";
    parsed.push_back(pointerEvent(time, MouseEvent::Type::Press, right, at[0], at[1]));
    if (drag) {
        // A drag at 1000 presses at 1000, moves at 1015 and releases at 1030, with the left button
        // throughout.
        parsed.push_back(pointerEvent(time + DragMoveMs, MouseEvent::Type::Move, false, at[2], at[3]));
        parsed.push_back(pointerEvent(time + PressLengthMs, MouseEvent::Type::Release, false, at[2], at[3]));
    } else {
        parsed.push_back(pointerEvent(time + PressLengthMs, MouseEvent::Type::Release, right, at[0], at[1]));
    }
    return true;
}

// The carriage return counts as blank so that lines ending in CR LF parse too.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into its words at blanks.
std::vector<std::string_view> words(std::string_view line) {
    // The views point into the script text and must not outlive it.
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        if (at > start) result.push_back(line.substr(start, at - start));
    }
    return result;
}

bool parseTime(std::string_view word, std::uint64_t& time) {
    // Read as 32 bits and then widened, so adding the press length to the largest time cannot
    // wrap. A minus sign is refused, as the type is unsigned.
    std::uint32_t value = 0;
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (status != std::errc() || end != word.data() + word.size()) return false;
    time = value;
    return true;
}

}  // namespace

bool parseKeyScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    std::vector<ScriptEvent> parsed;
    int lineNumber = 0;
    std::size_t at = 0;
    // Equality lets a last, empty line through, which is then skipped; empty text thus succeeds
    // with no events.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines count too, so errors name the line as an editor shows it.
        ++lineNumber;
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) line = line.substr(0, comment);

        const std::vector<std::string_view> parts = words(line);
        if (parts.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const bool mouse = parts.size() > 1 && (parts[1] == "click" || parts[1] == "rclick" || parts[1] == "drag");
        // Mouse lines pass with any count here, as parseMouse checks theirs and names the form it
        // expected.
        if (parts.size() != 3 && !mouse) {
            error = where + "expected TIME down|up|press KEY";
            return false;
        }
        std::uint64_t time = 0;
        if (!parseTime(parts[0], time)) {
            error = where + "bad time \"" + std::string(parts[0]) + "\"";
            return false;
        }
        if (mouse) {
            std::string problem;
            if (!parseMouse(parts, time, parsed, problem)) {
                error = where + problem;
                return false;
            }
            continue;
        }
        ScriptEvent event{time, true, ScriptKey::Character, 0, {}};
        if (isCharacterKey(parts[2])) {
            event.character = parts[2][0];
        } else {
            const auto name = std::find_if(std::begin(keyNames), std::end(keyNames),
                                           [&](const KeyName& entry) { return entry.name == parts[2]; });
            if (name == std::end(keyNames)) {
                error = where + "unknown key \"" + std::string(parts[2]) +
                        "\" (one of Left Right Up Down Return Escape F1 F3 Tab Plus Minus Shift, A to Z, 0 to 9)";
                return false;
            }
            event.key = name->key;
        }
        // Checked after the key, so a line with both wrong reports the key.
        if (parts[1] != "down" && parts[1] != "up" && parts[1] != "press") {
            error = where + "unknown action \"" + std::string(parts[1]) + "\" (down, up, press, click, rclick or drag)";
            return false;
        }
        event.down = parts[1] != "up";
        parsed.push_back(event);
        // "500 press Left" gives a down at 500 and an up at 530.
        if (parts[1] == "press") {
            event.timeMs = time + PressLengthMs;
            event.down = false;
            parsed.push_back(event);
        }
    }
    // The timeline takes events from the front and setScript does not sort, so order matters here.
    // The up of a press may belong after later lines: "500 press A" then "510 down B" puts the up
    // at 530 last.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeMs < b.timeMs; });
    events = std::move(parsed);
    return true;
}

}  // namespace platform
