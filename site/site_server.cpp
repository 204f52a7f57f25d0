#include "site/site_server.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <mutex>
#include <string_view>

#include "site/form_fields.h"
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

// Refused before the server waits for a body it would refuse anyway.
bool announcesTooMuch(const httplib::Request& request) {
    const std::string length = request.get_header_value("Content-Length");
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

void sendPage(httplib::Response& response, int status, const std::string& page) {
    response.status = status;
    response.set_content(page, HtmlType);
}

}  // namespace

SiteServer::SiteServer(ScoreStore& store, bool behindProxy, std::FILE* log)
    : store_(store),
      behindProxy_(behindProxy),
      log_(log),
      limit_(SubmissionsPerMinute, std::chrono::minutes(1)),
      server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(LongestBody);
    server_->set_read_timeout(5);
    server_->set_write_timeout(5);
    // An idle connection a browser keeps open holds the stop back this long at most.
    server_->set_keep_alive_timeout(2);
    server_->set_default_headers({
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy",
         "default-src 'none'; style-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'"},
        {"Referrer-Policy", "no-referrer"},
    });
    addRoutes();
}

SiteServer::~SiteServer() = default;

void SiteServer::addRoutes() {
    // Unknown paths, wrong methods and overlong bodies are answered before any body is read.
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        const Route* route = findRoute(request.path);
        if (route == nullptr) {
            sendPage(response, 404, errorPage(404));
        } else if (announcesTooMuch(request)) {
            sendPage(response, 413, errorPage(413));
        } else if (!allows(*route, request.method)) {
            response.set_header("Allow", route->methods);
            sendPage(response, 405, errorPage(405));
        } else {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            response.set_content(errorPage(response.status), HtmlType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        sendPage(response, 500, errorPage(500));
    });
    server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request, response);
    });

    server_->Get("/", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-cache");
        sendPage(response, 200, listPage(store_.best(ListLength), store_.total()));
    });
    server_->Get("/eintragen", [](const httplib::Request&, httplib::Response& response) {
        sendPage(response, 200, formPage());
    });
    server_->Get("/scores.json", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-cache");
        response.set_content(scoresJson(store_.best(ListLength)), "application/json");
    });
    server_->Get("/knoddel.css", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "max-age=3600");
        response.set_content(Stylesheet, "text/css; charset=utf-8");
    });
    server_->Post("/scores", [this](const httplib::Request& request, httplib::Response& response) {
        submit(request, response);
    });
}

void SiteServer::submit(const httplib::Request& request, httplib::Response& response) {
    auto answer = [&](Outcome outcome, EntryProblem problem, const Entry& entry, int rank, const TypedFields& typed) {
        const Answer page = answerPage(outcome, problem, entry, rank, typed);
        sendPage(response, page.status, page.page);
    };
    // Every try counts, refused ones too: that is what keeps guessing slow.
    if (!limit_.allow(clientAddress(request), SubmissionLimit::Clock::now())) {
        response.set_header("Retry-After", "60");
        return answer(Outcome::TooMany, EntryProblem::None, {}, 0, {});
    }
    if (!isFormType(request.get_header_value("Content-Type"))) {
        answer(Outcome::BadInput, EntryProblem::None, {}, 0, {});
        response.status = 415;
        return;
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
        case AddResult::Failed: return answer(Outcome::Failed, check.problem, check.entry, 0, typed);
    }
}

std::string SiteServer::clientAddress(const httplib::Request& request) const {
    // Only a proxy on this machine is believed, and only the address it added last.
    if (!behindProxy_ || !isLoopback(request.remote_addr) || !request.has_header("X-Forwarded-For"))
        return request.remote_addr;
    std::string forwarded = request.get_header_value("X-Forwarded-For");
    forwarded = forwarded.substr(forwarded.rfind(',') + 1);
    forwarded.erase(std::remove(forwarded.begin(), forwarded.end(), ' '), forwarded.end());
    return forwarded.empty() ? request.remote_addr : forwarded;
}

void SiteServer::logRequest(const httplib::Request& request, const httplib::Response& response) {
    if (log_ == nullptr) return;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char stamp[32] = "";
    if (gmtime_r(&now, &parts)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    const std::string line = std::string(stamp) + " " + printableForLog(clientAddress(request)) + " " +
                             printableForLog(request.method) + " " + printableForLog(request.target) + " " +
                             std::to_string(response.status) + " " + std::to_string(response.body.size()) + "\n";
    static std::mutex logMutex;
    std::lock_guard lock(logMutex);
    std::fputs(line.c_str(), log_);
    std::fflush(log_);
}

int SiteServer::bind(const std::string& host, int port) {
    if (port == 0) return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool SiteServer::run() { return server_->listen_after_bind(); }

void SiteServer::stop() { server_->stop(); }

}  // namespace site
