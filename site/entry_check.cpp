// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/entry_check.h"

#include <charconv>

#include "screens/internet_code.h"

namespace site {

namespace {

// The name entry's letters: the codes from the space to "Z".
constexpr char FirstLetter = ' ';
constexpr char LastLetter = 'Z';
constexpr int CodeDigits = 5;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits only, no sign, no blanks; false when the number does not fit.
bool parseNumber(std::string_view text, int& value) {
    if (!allDigits(text)) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

EntryProblem checkName(std::string_view raw, std::string& name) {
    while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
    if (raw.empty()) return EntryProblem::NameMissing;
    if (raw.size() > std::size_t(LongestName)) return EntryProblem::NameTooLong;
    name.clear();
    for (char c : raw) {
        // A web form has small letters; the game writes the name in capitals.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < FirstLetter || c > LastLetter) return EntryProblem::NameLetters;
        name += c;
    }
    return EntryProblem::None;
}

}  // namespace

EntryCheck checkEntry(std::string_view name, std::string_view score, std::string_view code) {
    EntryCheck check;
    check.problem = checkName(name, check.entry.name);
    if (check.problem != EntryProblem::None) return check;
    if (!parseNumber(score, check.entry.score) || check.entry.score < 1 ||
        check.entry.score > HighestReachableScore) {
        check.problem = EntryProblem::ScoreInvalid;
        return check;
    }
    if (code.size() != std::size_t(CodeDigits) || !parseNumber(code, check.entry.code)) {
        check.problem = EntryProblem::CodeInvalid;
        return check;
    }
    if (!internetCodeValid(check.entry.score, check.entry.code)) check.problem = EntryProblem::CodeWrong;
    return check;
}

}  // namespace site
