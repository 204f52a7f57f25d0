// SPDX-License-Identifier: GPL-3.0-or-later
#include "postgres_cluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace site_tests {

namespace fs = std::filesystem;

namespace {

// Debian keeps the server's programs out of PATH, one folder per major version.
std::string findBinaries() {
    std::vector<fs::path> found;
    std::error_code failed;
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", failed))
        if (fs::exists(version.path() / "bin" / "initdb")) found.push_back(version.path() / "bin");
    if (!found.empty()) return std::max_element(found.begin(), found.end())->string() + "/";
    return std::system("command -v initdb >/dev/null 2>&1") == 0 ? "" : "-";
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One connection for one piece of SQL, closed after it.
struct Connection {
    PGconn* connection;
    explicit Connection(const std::string& address) : connection(PQconnectdb(address.c_str())) {}
    ~Connection() { PQfinish(connection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

}  // namespace

PostgresCluster& PostgresCluster::shared() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    binaries_ = findBinaries();
    if (binaries_ == "-") {
        problem_ = "postgresql (its initdb) is not installed; scripts/setup.sh installs it";
        return;
    }
    // The server refuses to run as the super-user.
    if (geteuid() == 0) {
        asServerUser_ = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        testing_support::handToPlayer(dir_.path());
    }
    const std::string log = (dir_ / "server.log").string();
    if (!command(binaries_ + "initdb --pgdata=" + shellQuote(data()) +
                 " --username=knoddel --auth=trust --encoding=UTF8 --no-sync --no-instructions > " +
                 shellQuote((dir_ / "initdb.log").string()) + " 2>&1")) {
        problem_ = "initdb failed: " + readText(dir_ / "initdb.log");
        return;
    }
    if (!start()) problem_ = "the server did not start: " + readText(log);
}

PostgresCluster::~PostgresCluster() {
    if (running_) stop();
}

bool PostgresCluster::start() {
    // No TCP at all; fsync is left out because the tests end the sites, never the
    // server's machine.
    const std::string options = "-k " + dir_.path().string() + " -c listen_addresses= -c fsync=off";
    running_ = command(binaries_ + "pg_ctl --pgdata=" + shellQuote(data()) + " --log=" +
                       shellQuote((dir_ / "server.log").string()) + " --wait -o " + shellQuote(options) +
                       " start > /dev/null 2>&1");
    return running_;
}

bool PostgresCluster::stop() {
    const bool stopped = command(binaries_ + "pg_ctl --pgdata=" + shellQuote(data()) + " --mode=fast --wait stop > /dev/null 2>&1");
    if (stopped) running_ = false;
    return stopped;
}

bool PostgresCluster::command(const std::string& line) { return std::system((asServerUser_ + line).c_str()) == 0; }

std::string PostgresCluster::address(const std::string& database, const std::string& role) const {
    return "postgresql:///" + database + "?host=" + dir_.path().string() + "&user=" + role;
}

std::string PostgresCluster::freshDatabase() {
    const std::string name = "scores" + std::to_string(++databases_);
    const std::string failure = execute("postgres", "CREATE DATABASE " + name);
    return failure.empty() ? name : "";
}

std::string PostgresCluster::execute(const std::string& database, const std::string& sql) const {
    Connection connection(address(database));
    if (PQstatus(connection.connection) != CONNECTION_OK) return PQerrorMessage(connection.connection);
    PGresult* result = PQexec(connection.connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    std::string failure = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(result);
    PQclear(result);
    return failure;
}

std::string PostgresCluster::value(const std::string& database, const std::string& sql) const {
    Connection connection(address(database));
    PGresult* result = PQexec(connection.connection, sql.c_str());
    std::string text = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    return text;
}

}  // namespace site_tests
