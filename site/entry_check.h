// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player sends with the form: a name, a score and its Internet-Code, checked
// before anything is stored.
#include <string>
#include <string_view>

namespace site {

// The name entry writes 27 places; the site takes no longer names.
constexpr int LongestName = 27;

// No game scores more: every colour stone of every level (10 points each), the
// largest time bonus of every level but the last, and on top one level's stones
// but one for each of the 16 balls a game can lose. Worked out from the level
// files by the site's tests.
constexpr int HighestReachableScore = 45182;

struct Entry {
    std::string name;  // trailing blanks trimmed, letters in capitals
    int score = 0;
    int code = 0;
};

enum class EntryProblem {
    None,
    NameMissing,   // empty, or nothing but blanks
    NameTooLong,
    NameLetters,   // a character the name entry does not offer
    ScoreInvalid,  // not a whole number from 1 to HighestReachableScore
    CodeInvalid,   // not five digits
    CodeWrong,     // five digits, but not a code of this score
};

struct EntryCheck {
    EntryProblem problem = EntryProblem::None;
    Entry entry;
};

// Checks the three fields as the form sends them (already URL-decoded bytes).
EntryCheck checkEntry(std::string_view name, std::string_view score, std::string_view code);

}  // namespace site
