// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: knoddel-site --db DATABASE [--listen HOST:PORT] [--base-path PATH]
// [--behind-proxy]
#include <optional>
#include <string>
#include <vector>

namespace site {

struct SiteOptions {
    std::string database;  // an SQLite file or a postgresql:// address
    std::string host = "127.0.0.1";
    int port = 8080;          // 0: any free port, the first log line names it
    std::string basePath;     // "" (the root) or "/highscore": no trailing slash
    bool behindProxy = false;  // take the client address from X-Forwarded-For
    bool help = false;
};

extern const char* const UsageText;

// nullopt and a one-line message for anything it does not understand.
std::optional<SiteOptions> parseSiteOptions(const std::vector<std::string>& arguments, std::string& error);

}  // namespace site
