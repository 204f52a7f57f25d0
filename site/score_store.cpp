// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/score_store.h"

#include <algorithm>
#include <cstdio>

#include "site/postgres_store.h"
#include "site/sqlite_store.h"

namespace site {

bool isPostgresAddress(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::string shownDatabase(const std::string& database) {
    if (!isPostgresAddress(database)) return database;
    std::string shown = database;
    // postgresql://user:password@host/...: between the first ':' of the authority
    // and its '@'.
    const std::size_t authority = shown.find("//") + 2;
    const std::size_t end = std::min(shown.find_first_of("/?", authority), shown.size());
    const std::size_t at = shown.rfind('@', end);
    const std::size_t colon = shown.find(':', authority);
    if (at != std::string::npos && at >= authority && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
    // ...?password=...&...
    const std::size_t query = shown.find('?');
    for (std::size_t field = query; field != std::string::npos; field = shown.find('&', field + 1)) {
        if (shown.compare(field + 1, 9, "password=") != 0) continue;
        const std::size_t value = field + 10;
        shown.replace(value, std::min(shown.find('&', value), shown.size()) - value, "***");
    }
    return shown;
}

void logStoreFailure(const std::string& what, const std::string& message) {
    std::fprintf(stderr, "knoddel-site: database: %s: %s\n", what.c_str(), message.c_str());
    std::fflush(stderr);
}

std::unique_ptr<ScoreStore> ScoreStore::open(const std::string& database, std::string& error) {
    if (isPostgresAddress(database)) return PostgresStore::open(database, error);
    return SqliteStore::open(database, error);
}

}  // namespace site
