// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scores behind one interface: an SQLite file (the embedded default) or a
// PostgreSQL database that sites on several machines share. Both hold "the same
// entry once" by a unique index and keep the count of entries as they change, so no
// page counts the table. Every value a client sent reaches SQL only as a bound
// parameter of a prepared statement.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "site/entry_check.h"

namespace site {

struct ListedScore {
    int rank = 0;
    std::string name;
    int score = 0;
    std::int64_t entered = 0;  // seconds since 1970, UTC
};

enum class AddResult { Added, AlreadyEntered, Failed };

class ScoreStore {
public:
    // database is a postgresql:// (or postgres://) address, else an SQLite file.
    // Makes or migrates the schema and checks that it can write there; nullptr and a
    // one-line reason when that fails. Later failures go to the error output with
    // the database's own message.
    static std::unique_ptr<ScoreStore> open(const std::string& database, std::string& error);
    virtual ~ScoreStore() = default;

    // Stores the entry once; rank is its place in the list when added.
    virtual AddResult add(const Entry& entry, std::int64_t entered, int& rank) = 0;
    // The best count entries, highest score first; among equal scores the earlier.
    // nullopt when the database could not be read (the reason is logged).
    virtual std::optional<std::vector<ListedScore>> best(int count) = 0;
    // How many entries there are in all; nullopt as for best.
    virtual std::optional<std::int64_t> total() = 0;
};

bool isPostgresAddress(const std::string& database);
// The database as the log may show it: a password in an address is left out.
std::string shownDatabase(const std::string& database);

// Reports a failure of the running store on the error output.
void logStoreFailure(const std::string& what, const std::string& message);

}  // namespace site
