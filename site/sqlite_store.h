// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scores in one SQLite file (WAL journal), made on first start.
#include <mutex>

#include "site/score_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace site {

class SqliteStore final : public ScoreStore {
public:
    static std::unique_ptr<ScoreStore> open(const std::string& path, std::string& error);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    AddResult add(const Entry& entry, std::int64_t entered, int& rank) override;
    std::optional<std::vector<ListedScore>> best(int count) override;
    std::optional<std::int64_t> total() override;

private:
    SqliteStore() = default;
    bool makeSchema(std::string& error);
    bool migrate(std::string& error);
    bool checkWritable(std::string& error);
    bool prepare(std::string& error);

    // One connection writes, one reads: in a write-ahead log the list is served
    // while a submission waits for its sync.
    std::mutex writeMutex_;
    std::mutex readMutex_;
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* rankOf_ = nullptr;
    sqlite3_stmt* best_ = nullptr;
    sqlite3_stmt* total_ = nullptr;
};

}  // namespace site
