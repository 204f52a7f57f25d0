// SPDX-License-Identifier: GPL-3.0-or-later
// The highscore site's form: any bytes as the body of POST /scores, decoded,
// checked and answered. What the checks let through is a name the game could have
// written with a valid code; no client text reaches a page unescaped.
#include <cstdint>
#include <string>
#include <string_view>

#include "screens/internet_code.h"
#include "site/entry_check.h"
#include "site/form_fields.h"
#include "site/pages.h"

namespace {

// Escaping leaves none of these in client text, so a page holds as many of them as
// the same page for a harmless name does.
int markup(const std::string& page) {
    int count = 0;
    for (char c : page) count += c == '<' || c == '>' || c == '"' || c == '\'';
    return count;
}

bool takenNameIsTheGames(const std::string& name) {
    if (name.empty() || name.size() > std::size_t(site::LongestName) || name.back() == ' ') return false;
    for (char c : name)
        if (c < ' ' || c > 'Z') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto fields = site::decodeFormFields(body);
    if (!fields) return 0;
    auto field = [&](const char* name) {
        const auto found = fields->find(name);
        return found == fields->end() ? std::string() : found->second;
    };
    const site::TypedFields typed{field("name"), field("score"), field("code")};
    const site::EntryCheck check = site::checkEntry(typed.name, typed.score, typed.code);

    site::Outcome outcome = site::Outcome::BadInput;
    if (check.problem == site::EntryProblem::None) {
        if (!takenNameIsTheGames(check.entry.name) || check.entry.score < 1 ||
            check.entry.score > site::HighestReachableScore || !internetCodeValid(check.entry.score, check.entry.code))
            __builtin_trap();
        outcome = site::Outcome::Accepted;
    } else if (check.problem == site::EntryProblem::CodeWrong) {
        outcome = site::Outcome::WrongCode;
    }
    site::Entry harmless = check.entry;
    harmless.name = "X";
    const site::TypedFields harmlessTyped{"X", "1", "1"};
    if (markup(site::answerPage("/highscore", outcome, check.problem, check.entry, 1, typed).page) !=
        markup(site::answerPage("/highscore", outcome, check.problem, harmless, 1, harmlessTyped).page))
        __builtin_trap();
    if (markup(site::listPage("/highscore", {{1, check.entry.name, check.entry.score, 0}}, 1)) !=
        markup(site::listPage("/highscore", {{1, harmless.name, harmless.score, 0}}, 1)))
        __builtin_trap();
    return 0;
}
