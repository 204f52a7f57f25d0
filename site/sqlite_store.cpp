// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace site {

namespace {

// The schema step by step; the file's user_version says how many steps it has had.
// UNIQUE makes the same (name, score, code) count once, however many threads race.
constexpr const char* Migrations[] = {
    R"(CREATE TABLE IF NOT EXISTS scores (
           id INTEGER PRIMARY KEY,
           name TEXT NOT NULL,
           score INTEGER NOT NULL,
           code INTEGER NOT NULL,
           entered INTEGER NOT NULL,
           UNIQUE (name, score, code));
       CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (score DESC, id);)",
    // The list page shows the count; counting a million rows per view would make it
    // cost more as the list grows.
    R"(CREATE TABLE entry_count (single INTEGER PRIMARY KEY CHECK (single = 1), entries INTEGER NOT NULL);
       INSERT INTO entry_count VALUES (1, (SELECT COUNT(*) FROM scores));
       CREATE TRIGGER count_added AFTER INSERT ON scores BEGIN UPDATE entry_count SET entries = entries + 1; END;
       CREATE TRIGGER count_removed AFTER DELETE ON scores BEGIN UPDATE entry_count SET entries = entries - 1; END;)",
    // A new entry's place is the entries above it: counted from bands of 256 scores and
    // the scores of its own band, at most 177 and 255 rows whatever the list's length.
    R"(CREATE TABLE score_counts (score INTEGER PRIMARY KEY, entries INTEGER NOT NULL);
       CREATE TABLE score_bands (band INTEGER PRIMARY KEY, entries INTEGER NOT NULL);
       INSERT INTO score_counts SELECT score, COUNT(*) FROM scores GROUP BY score;
       INSERT INTO score_bands SELECT score / 256, COUNT(*) FROM scores GROUP BY score / 256;
       CREATE TRIGGER score_added AFTER INSERT ON scores BEGIN
           INSERT INTO score_counts VALUES (NEW.score, 1) ON CONFLICT (score) DO UPDATE SET entries = entries + 1;
           INSERT INTO score_bands VALUES (NEW.score / 256, 1) ON CONFLICT (band) DO UPDATE SET entries = entries + 1;
       END;
       CREATE TRIGGER score_removed AFTER DELETE ON scores BEGIN
           UPDATE score_counts SET entries = entries - 1 WHERE score = OLD.score;
           UPDATE score_bands SET entries = entries - 1 WHERE band = OLD.score / 256;
       END;
       CREATE TRIGGER score_changed AFTER UPDATE OF score ON scores BEGIN
           UPDATE score_counts SET entries = entries - 1 WHERE score = OLD.score;
           UPDATE score_bands SET entries = entries - 1 WHERE band = OLD.score / 256;
           INSERT INTO score_counts VALUES (NEW.score, 1) ON CONFLICT (score) DO UPDATE SET entries = entries + 1;
           INSERT INTO score_bands VALUES (NEW.score / 256, 1) ON CONFLICT (band) DO UPDATE SET entries = entries + 1;
       END;)",
    // The list read from the index alone, its rows side by side, not from pages all
    // over a large file.
    R"(CREATE INDEX scores_listed ON scores (score DESC, id, name, entered);
       DROP INDEX scores_by_rank;)",
};
constexpr int SchemaVersion = int(std::size(Migrations));

constexpr const char* InsertEntry =
    "INSERT INTO scores (name, score, code, entered) VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING";
constexpr const char* RankOfEntry =
    "SELECT 1 + (SELECT COALESCE(SUM(entries), 0) FROM score_bands WHERE band > ?1 / 256)"
    " + (SELECT COALESCE(SUM(entries), 0) FROM score_counts WHERE score > ?1 AND score < (?1 / 256 + 1) * 256)"
    " + (SELECT COUNT(*) FROM scores WHERE score = ?1 AND id < ?2)";
constexpr const char* BestEntries = "SELECT name, score, entered FROM scores ORDER BY score DESC, id LIMIT ?1";
constexpr const char* AllEntries = "SELECT entries FROM entry_count";

// Resets a statement for its next use whatever way the current one ends.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

bool openConnection(const std::string& path, int flags, sqlite3*& db, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    return true;
}

// SQLite's own message, and the system's reason where a file operation failed.
std::string failureOf(sqlite3* db) {
    std::string message = sqlite3_errmsg(db);
    if (const int system = sqlite3_system_errno(db)) message += std::string(" (") + std::strerror(system) + ")";
    return message;
}

void logFailure(const char* what, sqlite3* db) { logStoreFailure(what, failureOf(db)); }

bool execute(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = failureOf(db);
    return false;
}

int userVersion(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

// SQLite opens a file it may not write for reading only, without a word: the system
// says why.
std::string whyReadOnly(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0) return std::strerror(errno);
    ::close(file);
    return "the file is read-only";
}

}  // namespace

std::unique_ptr<ScoreStore> SqliteStore::open(const std::string& path, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    if (!openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, store->writer_, error)) return nullptr;
    if (sqlite3_db_readonly(store->writer_, "main") == 1) {
        error = "cannot write the database: " + whyReadOnly(path);
        return nullptr;
    }
    // Sites that start together on a new file meet in its switch to the write-ahead
    // log, where SQLite answers "busy" at once instead of waiting.
    bool made = store->makeSchema(error);
    for (int retry = 0; !made && retry < 50 && sqlite3_errcode(store->writer_) == SQLITE_BUSY; ++retry) {
        sqlite3_sleep(100);
        made = store->makeSchema(error);
    }
    if (!made || !store->checkWritable(error) ||
        !openConnection(path, SQLITE_OPEN_READONLY, store->reader_, error) || !store->prepare(error))
        return nullptr;
    return store;
}

// A site that cannot store would answer every submission with a refusal: a write
// transaction, rolled back, shows it at the start.
bool SqliteStore::checkWritable(std::string& error) {
    const bool writable = sqlite3_exec(writer_, "BEGIN IMMEDIATE; DELETE FROM scores WHERE id < 0", nullptr, nullptr,
                                       nullptr) == SQLITE_OK;
    if (!writable) error = "cannot write the database: " + failureOf(writer_);
    sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    return writable;
}

bool SqliteStore::makeSchema(std::string& error) {
    // Readers never wait for the writer in a write-ahead log; the pragma answers with
    // the mode it got, which is not WAL where the file system cannot share memory.
    sqlite3_stmt* journal = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(writer_, "PRAGMA journal_mode = WAL", -1, &journal, nullptr) == SQLITE_OK &&
        sqlite3_step(journal) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(journal, 0)) mode = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(journal);
    if (mode != "wal") {
        error = mode.empty() ? failureOf(writer_) : "the file cannot take a write-ahead log (journal mode " + mode + ")";
        return false;
    }
    // A 201 means the score is on disk: a full sync at every commit.
    return execute(writer_, "PRAGMA synchronous = FULL", error) && migrate(error);
}

// The steps the file has not had yet, in one transaction: a site stopped halfway
// leaves the file as it was.
bool SqliteStore::migrate(std::string& error) {
    if (!execute(writer_, "BEGIN IMMEDIATE", error)) return false;
    const int version = userVersion(writer_);
    bool done = version >= 0;
    if (!done) error = failureOf(writer_);
    if (version > SchemaVersion) {
        error = "the database was made by a newer knoddel-site (schema " + std::to_string(version) + ", this one knows " +
                std::to_string(SchemaVersion) + ")";
        done = false;
    }
    for (int step = std::max(version, 0); done && step < SchemaVersion; ++step)
        done = execute(writer_, Migrations[step], error);
    if (done && version < SchemaVersion)
        done = execute(writer_, ("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str(), error);
    if (done) return execute(writer_, "COMMIT", error);
    sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqliteStore::prepare(std::string& error) {
    const struct {
        sqlite3* db;
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {{writer_, InsertEntry, &insert_}, {writer_, RankOfEntry, &rankOf_},
                      {reader_, BestEntries, &best_}, {reader_, AllEntries, &total_}};
    for (const auto& [db, sql, statement] : statements) {
        if (sqlite3_prepare_v2(db, sql, -1, statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : {insert_, rankOf_, best_, total_}) sqlite3_finalize(statement);
    sqlite3_close(reader_);
    sqlite3_close(writer_);
}

AddResult SqliteStore::add(const Entry& entry, std::int64_t entered, int& rank) {
    std::lock_guard lock(writeMutex_);
    std::int64_t id = 0;
    {
        StatementUse use{insert_};
        sqlite3_bind_text(insert_, 1, entry.name.data(), int(entry.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert_, 2, entry.score);
        sqlite3_bind_int(insert_, 3, entry.code);
        sqlite3_bind_int64(insert_, 4, entered);
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            logFailure("could not store an entry", writer_);
            return AddResult::Failed;
        }
        if (sqlite3_changes(writer_) == 0) return AddResult::AlreadyEntered;
        id = sqlite3_last_insert_rowid(writer_);
    }
    StatementUse use{rankOf_};
    sqlite3_bind_int(rankOf_, 1, entry.score);
    sqlite3_bind_int64(rankOf_, 2, id);
    if (sqlite3_step(rankOf_) == SQLITE_ROW) {
        rank = sqlite3_column_int(rankOf_, 0);
    } else {
        logFailure("could not find the new entry's place", writer_);
        rank = 0;
    }
    return AddResult::Added;
}

std::optional<std::vector<ListedScore>> SqliteStore::best(int count) {
    std::lock_guard lock(readMutex_);
    std::vector<ListedScore> list;
    StatementUse use{best_};
    sqlite3_bind_int(best_, 1, count);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(best_)) == SQLITE_ROW) {
        ListedScore row;
        row.rank = int(list.size()) + 1;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(best_, 0));
        row.name = name ? std::string(name, std::size_t(sqlite3_column_bytes(best_, 0))) : std::string();
        row.score = sqlite3_column_int(best_, 1);
        row.entered = sqlite3_column_int64(best_, 2);
        list.push_back(std::move(row));
    }
    if (step == SQLITE_DONE) return list;
    logFailure("could not read the list", reader_);
    return std::nullopt;
}

std::optional<std::int64_t> SqliteStore::total() {
    std::lock_guard lock(readMutex_);
    StatementUse use{total_};
    if (sqlite3_step(total_) == SQLITE_ROW) return sqlite3_column_int64(total_, 0);
    logFailure("could not count the entries", reader_);
    return std::nullopt;
}

}  // namespace site
