// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scores in a PostgreSQL database that several sites, on several machines, share.
// The schema is made or migrated at start under an advisory lock, so sites that
// start together take turns.
#include <condition_variable>
#include <mutex>

#include "site/score_store.h"

struct pg_conn;

namespace site {

class PostgresStore final : public ScoreStore {
public:
    static std::unique_ptr<ScoreStore> open(const std::string& address, std::string& error);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    AddResult add(const Entry& entry, std::int64_t entered, int& rank) override;
    std::optional<std::vector<ListedScore>> best(int count) override;
    std::optional<std::int64_t> total() override;

private:
    class Lease;
    PostgresStore() = default;
    bool connect(const std::string& address, std::string& error);
    pg_conn* take();
    void giveBack(pg_conn* connection);

    // Each request has a connection of its own while it lasts: a submission waiting
    // for its commit does not hold up the list.
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<pg_conn*> connections_;
    std::vector<pg_conn*> idle_;
};

}  // namespace site
