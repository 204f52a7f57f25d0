#include "site/score_store.h"

#include <sqlite3.h>

namespace site {

namespace {

// UNIQUE makes the same (name, score, code) count once, however many threads race.
constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    code INTEGER NOT NULL,
    entered INTEGER NOT NULL,
    UNIQUE (name, score, code)
);
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (score DESC, id);
)";

constexpr const char* InsertEntry =
    "INSERT INTO scores (name, score, code, entered) VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING";
constexpr const char* RankOfEntry = "SELECT COUNT(*) + 1 FROM scores WHERE score > ?1 OR (score = ?1 AND id < ?2)";
constexpr const char* BestEntries = "SELECT name, score, entered FROM scores ORDER BY score DESC, id LIMIT ?1";

// Resets a statement for its next use whatever way the current one ends.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

std::unique_ptr<ScoreStore> ScoreStore::open(const std::string& path, std::string& error) {
    std::unique_ptr<ScoreStore> store(new ScoreStore());
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &store->db_, flags, nullptr) != SQLITE_OK) {
        error = store->db_ ? sqlite3_errmsg(store->db_) : "out of memory";
        return nullptr;
    }
    sqlite3_busy_timeout(store->db_, 5000);
    if (!store->prepare(error)) return nullptr;
    return store;
}

bool ScoreStore::prepare(std::string& error) {
    // Readers never wait for the writer in a write-ahead log; the pragma answers with
    // the mode it got, which is not WAL where the file system cannot share memory.
    sqlite3_stmt* journal = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &journal, nullptr) == SQLITE_OK &&
        sqlite3_step(journal) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(journal, 0)) mode = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(journal);
    if (mode != "wal") {
        error = mode.empty() ? sqlite3_errmsg(db_) : "the file cannot take a write-ahead log (journal mode " + mode + ")";
        return false;
    }
    // A 201 means the score is on disk: a full sync at every commit.
    char* message = nullptr;
    if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db_, Schema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }
    for (auto [sql, statement] : {std::pair{InsertEntry, &insert_}, {RankOfEntry, &rankOf_}, {BestEntries, &best_}}) {
        if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

ScoreStore::~ScoreStore() {
    for (sqlite3_stmt* statement : {insert_, rankOf_, best_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

AddResult ScoreStore::add(const Entry& entry, std::int64_t entered, int& rank) {
    std::lock_guard lock(mutex_);
    std::int64_t id = 0;
    {
        StatementUse use{insert_};
        sqlite3_bind_text(insert_, 1, entry.name.data(), int(entry.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert_, 2, entry.score);
        sqlite3_bind_int(insert_, 3, entry.code);
        sqlite3_bind_int64(insert_, 4, entered);
        if (sqlite3_step(insert_) != SQLITE_DONE) return AddResult::Failed;
        if (sqlite3_changes(db_) == 0) return AddResult::AlreadyEntered;
        id = sqlite3_last_insert_rowid(db_);
    }
    StatementUse use{rankOf_};
    sqlite3_bind_int(rankOf_, 1, entry.score);
    sqlite3_bind_int64(rankOf_, 2, id);
    rank = sqlite3_step(rankOf_) == SQLITE_ROW ? sqlite3_column_int(rankOf_, 0) : 0;
    return AddResult::Added;
}

std::vector<ListedScore> ScoreStore::best(int count) {
    std::lock_guard lock(mutex_);
    std::vector<ListedScore> list;
    StatementUse use{best_};
    sqlite3_bind_int(best_, 1, count);
    while (sqlite3_step(best_) == SQLITE_ROW) {
        ListedScore row;
        row.rank = int(list.size()) + 1;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(best_, 0));
        row.name = name ? std::string(name, std::size_t(sqlite3_column_bytes(best_, 0))) : std::string();
        row.score = sqlite3_column_int(best_, 1);
        row.entered = sqlite3_column_int64(best_, 2);
        list.push_back(std::move(row));
    }
    return list;
}

}  // namespace site
