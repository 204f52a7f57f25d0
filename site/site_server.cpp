// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/site_server.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string_view>

#include "site/form_fields.h"
#include "site/list_query.h"
#include "site/pages.h"

namespace site {

namespace {

constexpr const char* HtmlType = "text/html; charset=utf-8";

struct Route {
    const char* path;
    const char* methods;  // as the Allow header lists them
};
constexpr Route Routes[] = {
    {"/", "GET, HEAD"},           {"/eintragen", "GET, HEAD"}, {"/scores", "POST"},
    {"/scores.json", "GET, HEAD"}, {"/knoddel.css", "GET, HEAD"},
};

const Route* findRoute(const std::string& path) {
    for (const Route& route : Routes)
        if (path == route.path) return &route;
    return nullptr;
}

bool allows(const Route& route, const std::string& method) {
    std::string_view methods = route.methods;
    while (!methods.empty()) {
        const std::size_t comma = methods.find(',');
        if (methods.substr(0, comma) == method) return true;
        methods = comma == std::string_view::npos ? std::string_view() : methods.substr(comma + 2);
    }
    return false;
}

bool isHttpMethod(const std::string& method) {
    static constexpr const char* Known[] = {"GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH"};
    return std::any_of(std::begin(Known), std::end(Known), [&](const char* known) { return method == known; });
}

// Refused before the server waits for a body it would refuse anyway.
bool announcesTooMuch(const HttpRequest& request) {
    const std::string length = request.header("Content-Length");
    if (length.empty()) return false;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
    return error != std::errc() || end != length.data() + length.size() || value > LongestBody;
}

bool isLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

bool isFormType(std::string type) {
    type = type.substr(0, type.find(';'));
    type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return type == "application/x-www-form-urlencoded";
}

// Whatever a client put in its request line reaches the log only as printable
// ASCII, so no line can be forged or broken.
std::string printableForLog(std::string_view text) {
    constexpr std::size_t Longest = 200;
    if (text.empty()) return "-";
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char c : text.substr(0, Longest)) {
        if (c > 32 && c < 127 && c != '%') {
            shown += char(c);
        } else {
            shown += '%';
            shown += Hex[c >> 4];
            shown += Hex[c & 15];
        }
    }
    if (text.size() > Longest) shown += "...";
    return shown;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A browser says where a form comes from: Sec-Fetch-Site, or at least Origin (sent as
// the page's own with the referrer policy below). A post made from another site's page
// in a visitor's name is refused; a client that says neither (no browser, or a very
// old one) is taken as always.
bool postedFromThisSite(const HttpRequest& request) {
    const std::string fetchSite = lowered(request.header("Sec-Fetch-Site"));
    if (!fetchSite.empty()) return fetchSite == "same-origin" || fetchSite == "none";
    const std::string origin = lowered(request.header("Origin"));
    if (origin.empty()) return true;
    const std::size_t scheme = origin.find("://");
    return scheme != std::string::npos && origin.substr(scheme + 3) == lowered(request.header("Host"));
}

HttpAnswer page(int status, std::string html) { return {status, HtmlType, std::move(html), {}}; }

HttpLimits limitsFor(bool behindProxy) {
    HttpLimits limits;
    limits.longestBody = LongestBody;
    // Behind a proxy every connection comes from the proxy's address.
    if (behindProxy) limits.perAddress = 0;
    return limits;
}

}  // namespace

SiteServer::SiteServer(ScoreStore& store, bool behindProxy, std::string basePath, std::FILE* log)
    : store_(store),
      behindProxy_(behindProxy),
      basePath_(std::move(basePath)),
      log_(log),
      limit_(SubmissionsPerMinute, std::chrono::minutes(1)),
      daemon_(*this, limitsFor(behindProxy),
              {
                  {"X-Content-Type-Options", "nosniff"},
                  {"Content-Security-Policy",
                   "default-src 'none'; style-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'"},
                  // The site's own form then carries its Origin; no other site learns a thing.
                  {"Referrer-Policy", "same-origin"},
              }) {}

SiteServer::~SiteServer() = default;

std::optional<std::string> SiteServer::localPath(const std::string& path) const {
    if (basePath_.empty()) return path;
    if (path == basePath_) return std::string("/");
    if (path.size() > basePath_.size() && path.compare(0, basePath_.size(), basePath_) == 0 &&
        path[basePath_.size()] == '/')
        return path.substr(basePath_.size());
    return std::nullopt;
}

HttpAnswer SiteServer::errorAnswer(int status) const { return page(status, errorPage(basePath_, status)); }

// Unknown paths, wrong methods and overlong bodies are answered before any body is read.
std::optional<HttpAnswer> SiteServer::beforeBody(const HttpRequest& request) {
    if (!isHttpMethod(request.method)) return errorAnswer(400);
    const auto path = localPath(request.path);
    const Route* route = path ? findRoute(*path) : nullptr;
    if (route == nullptr) return errorAnswer(404);
    if (announcesTooMuch(request)) return errorAnswer(413);
    if (!allows(*route, request.method)) {
        HttpAnswer refused = errorAnswer(405);
        refused.headers.emplace_back("Allow", route->methods);
        return refused;
    }
    return std::nullopt;
}

HttpAnswer SiteServer::answer(const HttpRequest& request) {
    const std::string path = localPath(request.path).value_or("");
    if (path == "/scores") return submit(request);
    if (path == "/eintragen") return page(200, formPage(basePath_));
    if (path == "/knoddel.css") return {200, "text/css; charset=utf-8", Stylesheet, {{"Cache-Control", "max-age=3600"}}};
    if (path == "/scores.json") {
        const auto length = requestedListLength(request.target, ListLength);
        if (!length) return errorAnswer(400);
        const auto scores = store_.best(*length);
        if (!scores) return errorAnswer(503);
        return {200, "application/json", scoresJson(*scores), {{"Cache-Control", "no-cache"}}};
    }
    // A list the database would not give is not shown as an empty one.
    const auto scores = store_.best(ListLength);
    const auto total = store_.total();
    if (!scores || !total) return errorAnswer(503);
    HttpAnswer list = page(200, listPage(basePath_, *scores, *total));
    list.headers.emplace_back("Cache-Control", "no-cache");
    return list;
}

HttpAnswer SiteServer::refusal(int status) { return errorAnswer(status); }

HttpAnswer SiteServer::submit(const HttpRequest& request) {
    auto answer = [this](Outcome outcome, EntryProblem problem, const Entry& entry, int rank, const TypedFields& typed) {
        Answer made = answerPage(basePath_, outcome, problem, entry, rank, typed);
        return page(made.status, std::move(made.page));
    };
    // Before the limit, so another site cannot use up a visitor's tries either.
    if (!postedFromThisSite(request)) return errorAnswer(403);
    // Every try counts, refused ones too: that is what keeps guessing slow.
    if (!limit_.allow(request.client, SubmissionLimit::Clock::now())) {
        HttpAnswer refused = answer(Outcome::TooMany, EntryProblem::None, {}, 0, {});
        refused.headers.emplace_back("Retry-After", "60");
        return refused;
    }
    if (!isFormType(request.header("Content-Type"))) {
        HttpAnswer refused = answer(Outcome::BadInput, EntryProblem::None, {}, 0, {});
        refused.status = 415;
        return refused;
    }
    const auto fields = decodeFormFields(request.body);
    if (!fields || !fields->count("name") || !fields->count("score") || !fields->count("code"))
        return answer(Outcome::BadInput, EntryProblem::None, {}, 0, {});

    const TypedFields typed{fields->at("name"), fields->at("score"), fields->at("code")};
    const EntryCheck check = checkEntry(typed.name, typed.score, typed.code);
    if (check.problem == EntryProblem::CodeWrong) return answer(Outcome::WrongCode, check.problem, check.entry, 0, typed);
    if (check.problem != EntryProblem::None) return answer(Outcome::BadInput, check.problem, check.entry, 0, typed);

    int rank = 0;
    switch (store_.add(check.entry, std::time(nullptr), rank)) {
        case AddResult::Added: return answer(Outcome::Accepted, check.problem, check.entry, rank, typed);
        case AddResult::AlreadyEntered: return answer(Outcome::AlreadyEntered, check.problem, check.entry, 0, typed);
        case AddResult::Failed: break;
    }
    return answer(Outcome::Failed, check.problem, check.entry, 0, typed);
}

std::string SiteServer::clientOf(const HttpRequest& request) {
    // Only a proxy on this machine is believed, and only the address it added last.
    const std::string forwardedFor = request.header("X-Forwarded-For");
    if (!behindProxy_ || !isLoopback(request.peer) || forwardedFor.empty()) return request.peer;
    std::string forwarded = forwardedFor.substr(forwardedFor.rfind(',') + 1);
    forwarded.erase(std::remove(forwarded.begin(), forwarded.end(), ' '), forwarded.end());
    return forwarded.empty() ? request.peer : forwarded;
}

void SiteServer::finished(const HttpRequest& request, int status, std::size_t bodyBytes) {
    if (log_ == nullptr) return;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char stamp[32] = "";
    if (gmtime_r(&now, &parts)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    // A request the server gave up on (the client went quiet or sent too much) shows "-".
    const std::string line = std::string(stamp) + " " + printableForLog(request.client) + " " +
                             printableForLog(request.method) + " " + printableForLog(request.target) + " " +
                             (status == 0 ? std::string("-") : std::to_string(status)) + " " +
                             std::to_string(bodyBytes) + "\n";
    std::lock_guard lock(logMutex_);
    std::fputs(line.c_str(), log_);
    std::fflush(log_);
}

int SiteServer::bind(const std::string& host, int port, std::string& error) { return daemon_.bind(host, port, error); }

bool SiteServer::run() {
    std::string error;
    if (!daemon_.start(error)) {
        std::fprintf(stderr, "knoddel-site: %s\n", error.c_str());
        return false;
    }
    {
        std::unique_lock lock(stopMutex_);
        stopped_.wait(lock, [this] { return stopAsked_; });
    }
    daemon_.stop();
    return true;
}

void SiteServer::stop() {
    std::lock_guard lock(stopMutex_);
    stopAsked_ = true;
    stopped_.notify_all();
}

}  // namespace site
