// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The site's pages: plain HTML in UTF-8 with one stylesheet, no script. Every text
// that came from a client is escaped before it reaches a page.
#include <string>
#include <string_view>
#include <vector>

#include "site/score_store.h"

namespace site {

// What a submission came to, each with its own answer page.
enum class Outcome { Accepted, WrongCode, AlreadyEntered, BadInput, TooMany, Failed };

// The fields as they were typed, to fill the form in again after a refusal.
struct TypedFields {
    std::string name;
    std::string score;
    std::string code;
};

struct Answer {
    int status = 200;
    std::string page;
};

std::string escapeHtml(std::string_view text);

// Each page links under base: "" when the site has a host name of its own, else the
// path it is served under ("/highscore").

// The best scores, and how many entries there are in all.
std::string listPage(std::string_view base, const std::vector<ListedScore>& scores, std::int64_t total);
std::string formPage(std::string_view base);
// problem says what was wrong with bad input; rank is the place of an accepted entry.
Answer answerPage(std::string_view base, Outcome outcome, EntryProblem problem, const Entry& entry, int rank,
                  const TypedFields& typed);
// A page for an HTTP error the routes do not answer themselves (404, 405, 413, ...).
std::string errorPage(std::string_view base, int status);

// The list for other clients: [{rank, name, score, date}], date as YYYY-MM-DD.
std::string scoresJson(const std::vector<ListedScore>& scores);

extern const char* const Stylesheet;

}  // namespace site
