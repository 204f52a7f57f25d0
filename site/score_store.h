#pragma once
// The scores in one SQLite file (WAL journal), made on first start. Every value a
// client sent reaches SQL only as a bound parameter of a prepared statement.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "site/entry_check.h"

struct sqlite3;
struct sqlite3_stmt;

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
    // Opens or creates the file and checks that it can write there; nullptr and a
    // one-line reason when that fails. Later failures go to the error output with
    // SQLite's own message.
    static std::unique_ptr<ScoreStore> open(const std::string& path, std::string& error);
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Stores the entry once; rank is its place in the list when added.
    AddResult add(const Entry& entry, std::int64_t entered, int& rank);
    // The best count entries, highest score first; among equal scores the earlier.
    std::vector<ListedScore> best(int count);
    // How many entries there are in all.
    int total();

private:
    ScoreStore() = default;
    bool makeSchema(std::string& error);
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
