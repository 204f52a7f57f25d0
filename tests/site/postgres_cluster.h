// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PostgreSQL server of the tests' own: made by initdb in a scratch folder, run as an
// unprivileged user ("nobody" when the tests run as the super-user), reached only
// through a Unix socket in that folder. It starts on first use and stops when the
// test program ends, so a program starts it once however many tests use it.
#include <string>

#include "support/test_support.h"

namespace site_tests {

class PostgresCluster {
public:
    static PostgresCluster& shared();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool running() const { return running_; }
    // Stops the server and starts it again on the same data, as a restart by the
    // administrator would; true when each worked.
    bool stop();
    bool start();
    // Why it is not running: the missing tool or the server's own words.
    const std::string& problem() const { return problem_; }

    // The name of a new, empty database ("" when it could not be made).
    std::string freshDatabase();
    // Its --db address, for the owner or another role.
    std::string address(const std::string& database, const std::string& role = "knoddel") const;
    // Runs SQL as the owner; an empty string when it worked, else the server's message.
    std::string execute(const std::string& database, const std::string& sql) const;
    // The first column of the first row a query gives, or "" on failure.
    std::string value(const std::string& database, const std::string& sql) const;

private:
    PostgresCluster();
    bool command(const std::string& line);
    std::string data() const { return (dir_ / "data").string(); }

    testing_support::TempDir dir_;
    std::string binaries_;
    std::string asServerUser_;
    bool running_ = false;
    std::string problem_;
    int databases_ = 0;
};

}  // namespace site_tests
