// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/pages.h"

#include <ctime>

#include <nlohmann/json.hpp>

namespace site {

namespace {

// Builds the site's HTML pages and the JSON list as strings. Each page function assembles its
// inner content and passes it to frame, which puts the head, logo and navigation around it. Since
// frame pastes content as it stands, text from clients goes through escapeHtml while the content
// is built. Links and the form's target are formed with at, so the same pages work under any base
// path. No state is kept between calls: a page depends only on the arguments.
struct Link {
    const char* href;
    const char* text;
};
constexpr Link Navigation[] = {{"/", "Bestenliste"}, {"/eintragen", "Eintragen"}};

// The logo's letters in the stone colours, as the menu draws them.
// After the link to the list.
constexpr const char* LogoLetters =
    R"(<span class="red">K</span><span class="yellow">n</span>)"
    R"(<span class="green">o</span><span class="blue">d</span><span class="red">d</span>)"
    R"(<span class="yellow">e</span><span class="green">l</span></a>)";

// Already written as HTML, so it goes into pages without escapeHtml; a second escape would show
// the entities as text.
constexpr const char* NameLetters =
    "A bis Z, Ziffern, Leerzeichen und ! &quot; # $ % &amp; &#39; ( ) * + , - . / : ; &lt; = &gt; ? @";

// An address of the site under its base path ("" or "/highscore").
std::string at(std::string_view base, std::string_view path) { return std::string(base) + std::string(path); }

// Title, class and content are pasted unescaped, so callers pass finished HTML.
std::string frame(std::string_view base, std::string_view title, std::string_view mainClass, std::string_view content) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Knoddel \xE2\x80\x93 ";
    page += title;
    page += "</title>\n<link rel=\"stylesheet\" href=\"" + at(base, "/knoddel.css") + "\">\n</head>\n<body>\n<header>";
    // The link opened here is closed by the end tag at the end of LogoLetters.
    page += "<a class=\"logo\" href=\"" + at(base, "/") + "\">";
    page += LogoLetters;
    page += "<p class=\"subtitle\">Internet-Highscore</p></header>\n<main";
    // The list and the empty form pass no class; answer and error pages pass good or bad.
    if (!mainClass.empty()) page += " class=\"" + std::string(mainClass) + "\"";
    page += ">\n";
    page += content;
    page += "</main>\n<nav>";
    for (const Link& link : Navigation) page += "<a href=\"" + at(base, link.href) + "\">" + link.text + "</a>";
    page += "</nav>\n</body>\n</html>\n";
    return page;
}

// Only printable ASCII is typed back into the form; anything else was not a name
// the site takes anyway.
std::string printableOnly(const std::string& text) {
    // One unfit character empties the whole text. Bytes of UTF-8 letters fail either way: they are
    // negative where char is signed and above 126 where it isn't, so a name with an umlaut comes
    // back blank.
    for (char c : text)
        if (c < 32 || c > 126) return {};
    return text;
}

// Serves the empty form and the refusals that let the client try again. Values sit inside
// double-quoted attributes, which is why they need the quotes escaped as well.
std::string form(std::string_view base, const TypedFields& typed) {
    std::string html = "<form method=\"post\" action=\"" + at(base, "/scores") + "\">\n";
    html += "<label for=\"name\">Name</label><input id=\"name\" name=\"name\" maxlength=\"27\" required "
            "autocomplete=\"nickname\" value=\"" + escapeHtml(printableOnly(typed.name)) + "\">\n";
    // Score and code come back as the text typed, not as numbers, so an entry such as 12a can be
    // corrected in place.
    html += "<label for=\"score\">Punktezahl</label><input id=\"score\" name=\"score\" inputmode=\"numeric\" "
            "maxlength=\"5\" required value=\"" + escapeHtml(printableOnly(typed.score)) + "\">\n";
    html += "<label for=\"code\">Internet-Code</label><input id=\"code\" name=\"code\" inputmode=\"numeric\" "
            "maxlength=\"5\" required value=\"" + escapeHtml(printableOnly(typed.code)) + "\">\n";
    // The literal after the umlaut is split because a hex escape takes every hex digit that
    // follows: the c of the next word would become part of it. The same split appears in
    // badInputReason.
    html += std::string("<p class=\"hint\">Im Namen gehen die Zeichen der Namenseingabe im Spiel: ") + NameLetters +
            "; h\xC3\xB6" "chstens 27.</p>\n";
    html += "<button type=\"submit\">Eintragen</button>\n</form>\n";
    return html;
}

// Dates are in UTC, so an entry made at 00:30 in a zone two hours ahead shows the day before. For
// example, 86400 with the list's format gives 02.01.1970.
std::string formatDate(std::int64_t seconds, const char* format) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    char text[16] = "";
    // Both formats in use need 10 characters and the terminator. strftime returns 0 when a result
    // doesn't fit, and the date is then left empty.
    if (gmtime_r(&time, &parts) == nullptr || std::strftime(text, sizeof text, format, &parts) == 0) return {};
    return text;
}

std::string badInputReason(EntryProblem problem) {
    switch (problem) {
        case EntryProblem::NameMissing: return "Bitte gib einen Namen ein.";
        case EntryProblem::NameTooLong: return "Der Name darf h\xC3\xB6" "chstens 27 Zeichen lang sein.";
        case EntryProblem::NameLetters:
            return std::string("Im Namen gehen nur die Zeichen, die auch das Spiel anbietet: ") + NameLetters + ".";
        case EntryProblem::ScoreInvalid:
            return "Die Punktezahl ist eine ganze Zahl von 1 bis " + std::to_string(HighestReachableScore) + ".";
        case EntryProblem::CodeInvalid: return "Der Internet-Code ist eine Zahl mit f\xC3\xBCnf Ziffern.";
        // Named instead of covered by a default, so a compiler that checks switches can point out
        // a new problem without a text. Both end in the general sentence below.
        case EntryProblem::None:
        case EntryProblem::CodeWrong: break;
    }
    return "Das Formular kam nicht lesbar an. Bitte f\xC3\xBClle es noch einmal aus.";
}

}  // namespace

// Works in one pass, so the ampersands it inserts aren't escaped again. It must run just once per
// text, though: entities already in the input would be escaped too. With both kinds of quotes
// replaced, the result fits in attributes as well as between tags.
std::string escapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The 100 in the heading is fixed text; the table shows as many rows as the caller passes, and
// total may be larger than that.
std::string listPage(std::string_view base, const std::vector<ListedScore>& scores, std::int64_t total) {
    std::string content = "<h1>Die besten 100</h1>\n";
    // Without rows the page ends early, with neither table nor total.
    if (scores.empty()) {
        content += "<p class=\"answer\">Noch hat sich niemand eingetragen. Sei der Erste!</p>\n";
        return frame(base, "Bestenliste", "", content);
    }
    content += "<table>\n<tr><th class=\"number\">Platz</th><th>Name</th><th class=\"number\">Punkte</th>"
               "<th>Datum</th></tr>\n";
    for (const ListedScore& row : scores) {
        content += "<tr><td class=\"number\">" + std::to_string(row.rank) + "</td><td>" + escapeHtml(row.name) +
                   "</td><td class=\"number\">" + std::to_string(row.score) + "</td><td>" +
                   formatDate(row.entered, "%d.%m.%Y") + "</td></tr>\n";
    }
    content += "</table>\n<p class=\"total\">" + std::to_string(total) +
               (total == 1 ? " Eintrag" : " Eintr\xC3\xA4ge") + " insgesamt</p>\n";
    return frame(base, "Bestenliste", "", content);
}

std::string formPage(std::string_view base) {
    std::string content = "<h1>Highscore eintragen</h1>\n"
                          "<p>Kommst Du in Knoddel in die Highscore, zeigt Dir das Spiel Deine Punktezahl und "
                          "Deinen Internet-Code. Trag beides mit Deinem Namen hier ein.</p>\n";
    // Empty fields give a form with blank inputs.
    content += form(base, {});
    return frame(base, "Eintragen", "", content);
}

// Only bad input reads problem, and only an accepted entry reads rank. A wrong code and bad input
// bring the form back with the typed values; the other outcomes show a message alone.
Answer answerPage(std::string_view base, Outcome outcome, EntryProblem problem, const Entry& entry, int rank, const TypedFields& typed) {
    // Escaped once here for the outcomes that name the entry.
    const std::string name = escapeHtml(entry.name);
    const std::string score = std::to_string(entry.score);
    switch (outcome) {
        case Outcome::Accepted:
            return {201, frame(base, "Eingetragen", "good",
                               "<h1>Eingetragen!</h1>\n<p class=\"answer\">" + name + " steht jetzt mit " + score +
                                   " Punkten auf Platz " + std::to_string(rank) +
                                   " der Bestenliste.</p>\n")};
        case Outcome::WrongCode:
            return {422, frame(base, "Code passt nicht", "bad",
                               "<h1>Der Code passt nicht</h1>\n<p class=\"answer\">Der Internet-Code " +
                                   std::to_string(entry.code) + " geh\xC3\xB6rt nicht zu " + score +
                                   " Punkten. Das Spiel zeigt beide Zahlen untereinander: schau noch einmal "
                                   "nach.</p>\n" + form(base, typed))};
        case Outcome::AlreadyEntered:
            return {409, frame(base, "Schon eingetragen", "bad",
                               "<h1>Schon eingetragen</h1>\n<p class=\"answer\">" + name + " mit " + score +
                                   " Punkten und diesem Internet-Code steht schon in der Liste.</p>\n")};
        case Outcome::BadInput:
            return {400, frame(base, "Eingabe ung\xC3\xBCltig", "bad",
                               "<h1>Eingabe ung\xC3\xBCltig</h1>\n<p class=\"answer\">" + badInputReason(problem) +
                                   "</p>\n" + form(base, typed))};
        case Outcome::TooMany:
            return {429, frame(base, "Zu viele Versuche", "bad",
                               "<h1>Zu viele Versuche</h1>\n<p class=\"answer\">Von Deiner Adresse kamen in der "
                               "letzten Minute schon genug Eintr\xC3\xA4ge. Bitte warte eine Minute.</p>\n")};
        // Leaves the switch for the 503 answer below, which also gives the function a return for a
        // value outside the enumerators.
        case Outcome::Failed: break;
    }
    return {503, frame(base, "Nicht gespeichert", "bad",
                       "<h1>Nicht gespeichert</h1>\n<p class=\"answer\">Die Liste kann gerade nichts speichern. "
                       "Bitte versuche es sp\xC3\xA4ter noch einmal.</p>\n")};
}

// Looks the status up in a small table: 404 gets its own title and sentence, while 500 isn't
// listed and becomes a page titled Fehler 500.
std::string errorPage(std::string_view base, int status) {
    struct Known {
        int status;
        const char* title;
        const char* text;
    };
    // Titles and texts go into the page as they are, so a new row has to be valid HTML in UTF-8.
    static constexpr Known known[] = {
        {400, "Anfrage unlesbar", "Die Anfrage kam nicht lesbar an."},
        {403, "Nicht von hier", "Eintragen geht nur mit dem Formular dieser Seite."},
        {404, "Nicht gefunden", "Diese Seite gibt es hier nicht."},
        {405, "Nicht erlaubt", "Diese Adresse nimmt das nicht an."},
        {411, "L\xC3\xA4nge fehlt", "Die Anfrage sagt nicht, wie lang sie ist."},
        {413, "Zu gro\xC3\x9F", "Die Anfrage ist zu gro\xC3\x9F."},
        {414, "Adresse zu lang", "Die Adresse ist zu lang."},
        {415, "Falsches Format", "Das Formular kam in einem Format an, das die Seite nicht liest."},
        {503, "Liste nicht lesbar", "Die Liste kann gerade nicht gelesen werden. Bitte versuche es sp\xC3\xA4ter noch einmal."},
    };
    for (const Known& entry : known) {
        if (entry.status == status)
            return frame(base, entry.title, "bad",
                         std::string("<h1>") + entry.title + "</h1>\n<p class=\"answer\">" + entry.text + "</p>\n");
    }
    const std::string title = "Fehler " + std::to_string(status);
    return frame(base, title, "bad", "<h1>" + title + "</h1>\n<p class=\"answer\">Das hat nicht geklappt.</p>\n");
}

// Names go in unescaped, since dump does the quoting JSON needs and HTML entities would reach
// other clients as part of the name.
std::string scoresJson(const std::vector<ListedScore>& scores) {
    // Made an array explicitly: a default json value is null, so an empty list would be written as
    // null instead of an empty array.
    nlohmann::json list = nlohmann::json::array();
    for (const ListedScore& row : scores) {
        // The library reads a list of pairs that each start with a string as an object. Its
        // default object type sorts the keys, so they come out as date, name, rank, score.
        list.push_back({{"rank", row.rank},
                        {"name", row.name},
                        {"score", row.score},
                        {"date", formatDate(row.entered, "%Y-%m-%d")}});
    }
    // The -1 keeps the output on one line. The replace handler turns invalid UTF-8 in a name into
    // the replacement character, where the default handler would throw and lose the whole list.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace site
