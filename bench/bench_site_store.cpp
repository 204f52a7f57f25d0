// SPDX-License-Identifier: GPL-3.0-or-later
// What the site's store costs per request at 100 and at a million entries: a view of
// the list (the best 100 and the count), the JSON list's longest answer, and a
// submission with its place. SQLite always; PostgreSQL when KNODDEL_BENCH_POSTGRES
// names an empty database the benchmark may fill (scripts/measure-site.sh starts one).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "site/score_store.h"

namespace {

constexpr const char* SqliteFill =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %ld) "
    "INSERT INTO scores (name, score, code, entered) "
    "SELECT 'N' || i, 1 + (i * 7919) %% 45000, 10000 + i %% 9000, 1700000000 + i FROM n";
// The counts are set once after the rows, not by the triggers a row at a time.
constexpr const char* PostgresFill =
    "TRUNCATE scores, score_counts, score_bands; ALTER TABLE scores DISABLE TRIGGER USER;"
    "INSERT INTO scores (name, score, code, entered) "
    "SELECT 'N' || i, 1 + (i::bigint * 7919) %% 45000, 10000 + i %% 9000, 1700000000 + i FROM generate_series(1, %ld) i;"
    "ALTER TABLE scores ENABLE TRIGGER USER; UPDATE entry_count SET entries = %ld;"
    "INSERT INTO score_counts SELECT score, COUNT(*) FROM scores GROUP BY score;"
    "INSERT INTO score_bands SELECT score / 256, COUNT(*) FROM scores GROUP BY score / 256;";

// Removed when the benchmark ends: a list of a million is about 100 MB.
// The name outlives every object with a destructor, so the removal at exit can use it.
char scratchName[] = "/tmp/knoddel-bench-XXXXXX";

std::string scratchFolder() {
    static const bool made = [] {
        if (mkdtemp(scratchName) == nullptr) return false;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchName, ignored);
        });
        return true;
    }();
    return made ? std::string(scratchName) : std::string();
}

bool run(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// One store of each size, filled on first use and kept for every benchmark.
site::ScoreStore* sqliteStore(long entries) {
    static std::map<long, std::unique_ptr<site::ScoreStore>> stores;
    auto& store = stores[entries];
    if (store) return store.get();
    const std::string path = scratchFolder() + "/scores-" + std::to_string(entries) + ".db";
    std::string error;
    if (scratchFolder().empty() || !site::ScoreStore::open(path, error)) return nullptr;
    sqlite3* db = nullptr;
    char sql[512];
    std::snprintf(sql, sizeof sql, SqliteFill, entries);
    const bool filled = sqlite3_open(path.c_str(), &db) == SQLITE_OK && run(db, "BEGIN") && run(db, sql) &&
                        run(db, "COMMIT") && run(db, "ANALYZE");
    sqlite3_close(db);
    if (filled) store = site::ScoreStore::open(path, error);
    return store.get();
}

site::ScoreStore* postgresStore(long entries) {
    static long filledWith = -1;
    static std::unique_ptr<site::ScoreStore> store;
    const char* address = std::getenv("KNODDEL_BENCH_POSTGRES");
    if (address == nullptr) return nullptr;
    if (filledWith == entries) return store.get();
    std::string error;
    store = site::ScoreStore::open(address, error);
    if (!store) return nullptr;
    PGconn* connection = PQconnectdb(address);
    char sql[1024];
    std::snprintf(sql, sizeof sql, PostgresFill, entries, entries);
    PGresult* result = PQexec(connection, sql);
    const bool filled = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!filled) std::fprintf(stderr, "%s", PQresultErrorMessage(result));
    PQclear(result);
    PQclear(PQexec(connection, "VACUUM ANALYZE"));
    PQfinish(connection);
    filledWith = filled ? entries : -1;
    return filled ? store.get() : nullptr;
}

using StoreOf = site::ScoreStore* (*)(long);

void listView(benchmark::State& state, StoreOf storeOf) {
    site::ScoreStore* store = storeOf(state.range(0));
    if (store == nullptr) return state.SkipWithError("no store (for PostgreSQL: KNODDEL_BENCH_POSTGRES)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->best(100));
        benchmark::DoNotOptimize(store->total());
    }
}

void longestJson(benchmark::State& state, StoreOf storeOf) {
    site::ScoreStore* store = storeOf(state.range(0));
    if (store == nullptr) return state.SkipWithError("no store (for PostgreSQL: KNODDEL_BENCH_POSTGRES)");
    for (auto _ : state) benchmark::DoNotOptimize(store->best(10000));
}

// Each a new entry, half way down the list, with its place.
void submission(benchmark::State& state, StoreOf storeOf) {
    site::ScoreStore* store = storeOf(state.range(0));
    if (store == nullptr) return state.SkipWithError("no store (for PostgreSQL: KNODDEL_BENCH_POSTGRES)");
    static long next = 0;
    for (auto _ : state) {
        int rank = 0;
        const site::Entry entry{"BENCH" + std::to_string(++next), 22500, 10000};
        if (store->add(entry, 1700000000, rank) != site::AddResult::Added) return state.SkipWithError("not added");
    }
}

BENCHMARK_CAPTURE(listView, sqlite, sqliteStore)->Arg(100)->Arg(1000000);
BENCHMARK_CAPTURE(longestJson, sqlite, sqliteStore)->Arg(100)->Arg(1000000);
BENCHMARK_CAPTURE(submission, sqlite, sqliteStore)->Arg(100)->Arg(1000000);
BENCHMARK_CAPTURE(listView, postgres, postgresStore)->Arg(100)->Arg(1000000);
BENCHMARK_CAPTURE(longestJson, postgres, postgresStore)->Arg(100)->Arg(1000000);
BENCHMARK_CAPTURE(submission, postgres, postgresStore)->Arg(100)->Arg(1000000);

}  // namespace
