// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/site_options.h"

#include <algorithm>
#include <charconv>

namespace site {

const char* const UsageText =
    "usage: knoddel-site --db DATABASE [--listen HOST:PORT] [--base-path PATH] [--behind-proxy]\n"
    "\n"
    "The internet highscore site of Knoddel: players enter name, score and Internet-Code,\n"
    "the site checks the code and keeps the best scores.\n"
    "\n"
    "  --db DATABASE       an SQLite file, made on first start, or the address of a PostgreSQL\n"
    "                      database that several sites share (postgresql://USER@HOST/NAME)\n"
    "  --listen HOST:PORT  where to take requests (default 127.0.0.1:8080; port 0: any free one)\n"
    "  --base-path PATH    serve under PATH (/highscore) instead of at the host's root, as\n"
    "                      the address the game shows names it\n"
    "  --behind-proxy      requests come through a reverse proxy on this machine: take the\n"
    "                      player's address from its X-Forwarded-For header\n"
    "  --help              this text\n"
    "\n"
    "Runs in the foreground, logs one line per request, stops on SIGTERM or SIGINT.\n";

namespace {

// "/highscore" or "/games/knoddel": segments of plain characters, none empty, "." or "..";
// a trailing slash is dropped, and "/" alone is the root.
bool parseBasePath(std::string text, SiteOptions& options) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text.empty() || text.front() != '/') return false;
    if (text == "/") {
        options.basePath.clear();
        return true;
    }
    for (std::size_t start = 1; start <= text.size();) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string segment = text.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (const char c : segment) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '-' || c == '_' || c == '.' || c == '~';
            if (!plain) return false;
        }
        start = end + 1;
    }
    options.basePath = text;
    return true;
}

bool parseListen(const std::string& text, SiteOptions& options) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string port = text.substr(colon + 1);
    int value = -1;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
        return false;
    options.host = host;
    options.port = value;
    return true;
}

}  // namespace

std::optional<SiteOptions> parseSiteOptions(const std::vector<std::string>& arguments, std::string& error) {
    SiteOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--behind-proxy") {
            options.behindProxy = true;
        } else if (argument == "--db" && hasValue) {
            options.database = arguments[++i];
        } else if (argument == "--listen" && hasValue) {
            if (!parseListen(arguments[++i], options)) {
                error = "--listen wants HOST:PORT, got '" + arguments[i] + "'";
                return std::nullopt;
            }
        } else if (argument == "--base-path" && hasValue) {
            if (!parseBasePath(arguments[++i], options)) {
                error = "--base-path wants a path like /highscore, got '" + arguments[i] + "'";
                return std::nullopt;
            }
        } else if (argument == "--db" || argument == "--listen" || argument == "--base-path") {
            error = argument + " needs a value";
            return std::nullopt;
        } else {
            error = "unknown option '" + argument + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!options.help && options.database.empty()) {
        error = "--db DATABASE is needed (see --help)";
        return std::nullopt;
    }
    return options;
}

}  // namespace site
