// SPDX-License-Identifier: GPL-3.0-or-later
// The store the site keeps its scores in, the same tests for SQLite and PostgreSQL:
// each entry once, the order and the places, the count, the schema made and migrated
// at start, and several stores (several sites) on one database.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "postgres_cluster.h"
#include "site/score_store.h"

using namespace site;
using namespace site_tests;

namespace {

Entry entry(const std::string& name, int score, int code = 10000) { return Entry{name, score, code}; }

// A database of either kind, fresh for each test, and SQL beside the store.
class Store : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (postgres()) {
            PostgresCluster& cluster = PostgresCluster::shared();
            ASSERT_TRUE(cluster.running()) << cluster.problem();
            name_ = cluster.freshDatabase();
            ASSERT_FALSE(name_.empty());
            database_ = cluster.address(name_);
        } else {
            database_ = (dir_ / "scores.db").string();
        }
    }

    bool postgres() const { return GetParam() == "postgres"; }
    const std::string& database() const { return database_; }

    std::unique_ptr<ScoreStore> open() {
        std::string error;
        auto store = ScoreStore::open(database_, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // SQL as the database's administrator would type it.
    void execute(const std::string& sql) {
        if (postgres()) {
            ASSERT_EQ(PostgresCluster::shared().execute(name_, sql), "") << sql;
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // The rows in the table, counted beside the store, so a test sees where it wrote.
    int storedRows() {
        if (postgres()) {
            const std::string count = PostgresCluster::shared().value(name_, "SELECT COUNT(*) FROM scores");
            return count.empty() ? -1 : std::stoi(count);
        }
        sqlite3* db = nullptr;
        int count = -1;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM scores", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

    testing_support::TempDir dir_;
    std::string name_;
    std::string database_;
};

TEST_P(Store, KeepsEachEntryOnceInTheListsOrderWithItsPlace) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    struct Case {
        Entry entry;
        AddResult result;
        int rank;
    };
    const Case cases[] = {
        {entry("ANNA", 2843), AddResult::Added, 1},
        {entry("ANNA", 2843), AddResult::AlreadyEntered, 0},
        {entry("ANNA", 2843, 10001), AddResult::Added, 2},  // another code: another game
        {entry("BERT", 960), AddResult::Added, 3},
        {entry("CARL", 5000), AddResult::Added, 1},
        {entry("DORA", 2843), AddResult::Added, 4},  // equal scores: the earlier first
    };
    for (const Case& c : cases) {
        int rank = 0;
        EXPECT_EQ(store->add(c.entry, 1700000000, rank), c.result) << c.entry.name << " " << c.entry.code;
        EXPECT_EQ(rank, c.rank) << c.entry.name;
    }
    const std::vector<ListedScore> list = store->best(10).value();
    ASSERT_EQ(list.size(), 5u);
    const char* names[] = {"CARL", "ANNA", "ANNA", "DORA", "BERT"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i].name, names[i]) << i;
        EXPECT_EQ(list[i].rank, i + 1);
    }
    EXPECT_EQ(list[0].score, 5000);
    EXPECT_EQ(list[0].entered, 1700000000);
    EXPECT_EQ(store->best(2).value().size(), 2u);
    EXPECT_EQ(store->total().value_or(-1), 5);
    EXPECT_EQ(storedRows(), 5);

    // Reopened, the store finds the same entries and the same rule.
    store.reset();
    store = open();
    ASSERT_NE(store, nullptr);
    int rank = 0;
    EXPECT_EQ(store->add(entry("BERT", 960), 1700000001, rank), AddResult::AlreadyEntered);
    EXPECT_EQ(store->total().value_or(-1), 5);
    EXPECT_EQ(store->best(10).value()[4].name, "BERT");
}

TEST_P(Store, TheCountFollowsEntriesTakenOutByHand) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    int rank = 0;
    for (int i = 0; i < 6; ++i) store->add(entry("N" + std::to_string(i), 100 + i), 1700000000, rank);
    EXPECT_EQ(store->total().value_or(-1), 6);
    execute("DELETE FROM scores WHERE score < 103");
    EXPECT_EQ(store->total().value_or(-1), 3);
    EXPECT_EQ(store->best(10).value().size(), 3u);
    store->add(entry("NEU", 50), 1700000000, rank);
    EXPECT_EQ(rank, 4);
    EXPECT_EQ(store->total().value_or(-1), 4);
}

// The place of a new entry is where the list shows it, with ties, entries taken out
// and scores changed by hand, across the bands of scores the place is counted from.
TEST_P(Store, ThePlaceOfANewEntryIsWhereTheListShowsIt) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    auto placeInList = [&](const std::string& name) {
        const std::vector<ListedScore> list = store->best(10000).value();
        for (const ListedScore& row : list)
            if (row.name == name) return row.rank;
        return 0;
    };
    const int scores[] = {300, 255, 256, 511, 512, 300, 45182, 1, 300, 767, 768, 256, 255, 40000, 300};
    int added = 0;
    auto addAndCheck = [&](int score) {
        const std::string name = "E" + std::to_string(++added);
        int rank = 0;
        ASSERT_EQ(store->add(entry(name, score), 1700000000, rank), AddResult::Added) << name;
        EXPECT_EQ(rank, placeInList(name)) << name << " with " << score;
    };
    for (int score : scores) addAndCheck(score);
    execute("DELETE FROM scores WHERE score IN (512, 45182) OR name = 'E1'");
    execute("UPDATE scores SET score = 20000 WHERE name = 'E3'");
    for (int score : scores) addAndCheck(score);
    EXPECT_EQ(store->total().value_or(-1), 2 * int(std::size(scores)) - 3);
}

// Several sites on one database, each with its threads: every entry once, none lost.
TEST_P(Store, ManyStoresAndThreadsRacingStoreEachEntryOnce) {
    constexpr int Stores = 3;
    constexpr int Threads = 4;
    constexpr int Entries = 40;
    std::vector<std::unique_ptr<ScoreStore>> stores;
    std::vector<std::thread> opening;
    std::vector<std::string> errors(Stores);
    stores.resize(Stores);
    // Started together, as sites on several machines may be: one makes the schema.
    for (int s = 0; s < Stores; ++s)
        opening.emplace_back([&, s] { stores[s] = ScoreStore::open(database(), errors[s]); });
    for (std::thread& thread : opening) thread.join();
    for (int s = 0; s < Stores; ++s) ASSERT_NE(stores[s], nullptr) << errors[s];

    std::atomic<int> added{0};
    std::atomic<int> already{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> racers;
    for (int s = 0; s < Stores; ++s) {
        for (int t = 0; t < Threads; ++t) {
            racers.emplace_back([&, s] {
                for (int e = 0; e < Entries; ++e) {
                    int rank = 0;
                    switch (stores[s]->add(entry("RACE", 1000 + e), 1700000000, rank)) {
                        case AddResult::Added: ++added; break;
                        case AddResult::AlreadyEntered: ++already; break;
                        case AddResult::Failed: ++failed; break;
                    }
                }
            });
        }
    }
    for (std::thread& thread : racers) thread.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(added, Entries);
    EXPECT_EQ(already, Entries * (Stores * Threads - 1));
    for (const auto& store : stores) EXPECT_EQ(store->total().value_or(-1), Entries);
    EXPECT_EQ(storedRows(), Entries);
    const std::vector<ListedScore> list = stores[0]->best(100).value();
    ASSERT_EQ(list.size(), std::size_t(Entries));
    for (int i = 0; i < Entries; ++i) EXPECT_EQ(list[i].score, 1000 + Entries - 1 - i);
}

TEST_P(Store, ADatabaseOfANewerSiteIsRefused) {
    ASSERT_NE(open(), nullptr);
    execute(postgres() ? "UPDATE knoddel_schema SET version = 99" : "PRAGMA user_version = 99");
    std::string error;
    EXPECT_EQ(ScoreStore::open(database(), error), nullptr);
    EXPECT_NE(error.find("made by a newer knoddel-site (schema 99"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Backends, Store, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A file of the site before it kept its count: the scores stay, the count is made.
TEST(SqliteStore, AnEarlierFileIsMigratedWithItsEntries) {
    testing_support::TempDir dir;
    const std::string path = (dir / "scores.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL;"
                           "CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,"
                           " code INTEGER NOT NULL, entered INTEGER NOT NULL, UNIQUE (name, score, code));"
                           "CREATE INDEX scores_by_rank ON scores (score DESC, id);"
                           "INSERT INTO scores (name, score, code, entered) VALUES ('ALT', 500, 10000, 1),"
                           " ('ALT', 400, 10000, 2), ('ALT', 300, 10000, 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    std::string error;
    for (int start = 0; start < 2; ++start) {
        auto store = ScoreStore::open(path, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->total().value_or(-1), 3 + start);
        int rank = 0;
        EXPECT_EQ(store->add(entry("NEU", 450 - start), 4, rank), AddResult::Added);
        EXPECT_EQ(rank, 2 + start);
        EXPECT_EQ(store->total().value_or(-1), 4 + start);
    }
}

// A role that may only read, as a replica or a wrong grant gives: refused at start.
TEST(PostgresStore, ARoleThatMayOnlyReadIsRefusedAtStart) {
    PostgresCluster& cluster = PostgresCluster::shared();
    ASSERT_TRUE(cluster.running()) << cluster.problem();
    const std::string name = cluster.freshDatabase();
    ASSERT_FALSE(name.empty());
    std::string error;
    ASSERT_NE(ScoreStore::open(cluster.address(name), error), nullptr) << error;
    ASSERT_EQ(cluster.execute(name, "CREATE ROLE reader LOGIN; GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader"),
              "");
    EXPECT_EQ(ScoreStore::open(cluster.address(name, "reader"), error), nullptr);
    EXPECT_NE(error.find("cannot write the database: permission denied for table entry_count"),
              std::string::npos)
        << error;
}

TEST(PostgresStore, AServerThatCannotBeReachedIsNamedInTheRefusal) {
    testing_support::TempDir nowhere;
    std::string error;
    EXPECT_EQ(ScoreStore::open("postgresql:///scores?host=" + nowhere.path().string(), error), nullptr);
    EXPECT_NE(error.find(nowhere.path().string()), std::string::npos) << error;
}

// The log and the refusals name the database, never its password.
TEST(StoreAddress, APasswordIsLeftOutWhereTheDatabaseIsShown) {
    struct Case {
        const char* database;
        const char* shown;
        bool postgres;
    };
    const Case cases[] = {
        {"scores.db", "scores.db", false},
        {"/var/lib/knoddel-site/a:b@c.db", "/var/lib/knoddel-site/a:b@c.db", false},
        {"postgresql://knoddel:geheim@db.example.net/knoddel", "postgresql://knoddel:***@db.example.net/knoddel", true},
        {"postgres://u:p%40ss@db:5432/k", "postgres://u:***@db:5432/k", true},
        {"postgresql://knoddel@db:5432/knoddel", "postgresql://knoddel@db:5432/knoddel", true},
        {"postgresql:///scores?host=/tmp/x&user=knoddel", "postgresql:///scores?host=/tmp/x&user=knoddel", true},
        {"postgresql://db/k?user=u&password=geheim&sslmode=require", "postgresql://db/k?user=u&password=***&sslmode=require",
         true},
        {"postgresql://db/k?password=geheim", "postgresql://db/k?password=***", true},
        {"postgresql://db:5432/k?x=a@b", "postgresql://db:5432/k?x=a@b", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownDatabase(c.database), c.shown) << c.database;
        EXPECT_EQ(isPostgresAddress(c.database), c.postgres) << c.database;
    }
}

}  // namespace
