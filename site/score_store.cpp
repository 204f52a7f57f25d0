#include "site/score_store.h"

#include <cstdio>

#include "site/postgres_store.h"
#include "site/sqlite_store.h"

namespace site {

bool isPostgresAddress(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::string shownDatabase(const std::string& database) {
    if (!isPostgresAddress(database)) return database;
    // postgresql://user:password@host/...: the password is between the first ':'
    // after the scheme and the '@' of the authority.
    const std::size_t authority = database.find("//") + 2;
    const std::size_t at = database.find('@', authority);
    const std::size_t slash = database.find('/', authority);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return database;
    const std::size_t colon = database.find(':', authority);
    if (colon == std::string::npos || colon > at) return database;
    return database.substr(0, colon) + ":***" + database.substr(at);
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
