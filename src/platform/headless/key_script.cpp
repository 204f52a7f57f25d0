#include "platform/headless/key_script.h"

#include <algorithm>
#include <charconv>

namespace platform {

namespace {

struct KeyName {
    std::string_view name;
    ScriptKey key;
};

constexpr KeyName keyNames[] = {
    {"Left", ScriptKey::Left},     {"Right", ScriptKey::Right}, {"Up", ScriptKey::Up}, {"Down", ScriptKey::Down},
    {"Return", ScriptKey::Return}, {"Escape", ScriptKey::Escape}, {"F1", ScriptKey::F1}, {"F3", ScriptKey::F3},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into its words at blanks.
std::vector<std::string_view> words(std::string_view line) {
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
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) line = line.substr(0, comment);

        const std::vector<std::string_view> parts = words(line);
        if (parts.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (parts.size() != 3) {
            error = where + "expected TIME down|up|press KEY";
            return false;
        }
        std::uint64_t time = 0;
        if (!parseTime(parts[0], time)) {
            error = where + "bad time \"" + std::string(parts[0]) + "\"";
            return false;
        }
        const auto name = std::find_if(std::begin(keyNames), std::end(keyNames),
                                       [&](const KeyName& entry) { return entry.name == parts[2]; });
        if (name == std::end(keyNames)) {
            error = where + "unknown key \"" + std::string(parts[2]) +
                    "\" (one of Left Right Up Down Return Escape F1 F3)";
            return false;
        }
        if (parts[1] == "down" || parts[1] == "press") parsed.push_back({time, true, name->key});
        if (parts[1] == "up") parsed.push_back({time, false, name->key});
        if (parts[1] == "press") parsed.push_back({time + PressLengthMs, false, name->key});
        if (parts[1] != "down" && parts[1] != "up" && parts[1] != "press") {
            error = where + "unknown action \"" + std::string(parts[1]) + "\" (down, up or press)";
            return false;
        }
    }
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeMs < b.timeMs; });
    events = std::move(parsed);
    return true;
}

}  // namespace platform
