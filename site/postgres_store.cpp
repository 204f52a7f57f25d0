// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/postgres_store.h"

#include <libpq-fe.h>

#include <iterator>

namespace site {

namespace {

constexpr int Connections = 4;
// Any fixed number: the sites that share a database agree on it.
constexpr const char* SchemaLock = "SELECT pg_advisory_xact_lock(4711001)";

// The schema step by step; knoddel_schema says how many steps the database has had.
// The unique index makes the same (name, score, code) count once, whichever site
// and whichever thread stores it.
constexpr const char* Migrations[] = {
    R"(CREATE TABLE scores (
           id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
           name text NOT NULL,
           score integer NOT NULL,
           code integer NOT NULL,
           entered bigint NOT NULL,
           UNIQUE (name, score, code));
       CREATE INDEX scores_by_rank ON scores (score DESC, id);
       CREATE TABLE entry_count (single boolean PRIMARY KEY DEFAULT true CHECK (single), entries bigint NOT NULL);
       INSERT INTO entry_count VALUES (true, 0);
       CREATE FUNCTION count_entries() RETURNS trigger LANGUAGE plpgsql AS $$
       BEGIN
           IF TG_OP = 'INSERT' THEN
               UPDATE entry_count SET entries = entries + 1;
           ELSE
               UPDATE entry_count SET entries = entries - 1;
           END IF;
           RETURN NULL;
       END $$;
       CREATE TRIGGER count_entries AFTER INSERT OR DELETE ON scores
           FOR EACH ROW EXECUTE FUNCTION count_entries();)",
    // A new entry's place is the entries above it: counted from bands of 256 scores and
    // the scores of its own band, at most 177 and 255 rows whatever the list's length.
    R"(CREATE TABLE score_counts (score integer PRIMARY KEY, entries bigint NOT NULL);
       CREATE TABLE score_bands (band integer PRIMARY KEY, entries bigint NOT NULL);
       INSERT INTO score_counts SELECT score, COUNT(*) FROM scores GROUP BY score;
       INSERT INTO score_bands SELECT score / 256, COUNT(*) FROM scores GROUP BY score / 256;
       CREATE FUNCTION count_scores() RETURNS trigger LANGUAGE plpgsql AS $$
       BEGIN
           IF TG_OP IN ('DELETE', 'UPDATE') THEN
               UPDATE score_counts SET entries = entries - 1 WHERE score = OLD.score;
               UPDATE score_bands SET entries = entries - 1 WHERE band = OLD.score / 256;
           END IF;
           IF TG_OP IN ('INSERT', 'UPDATE') THEN
               INSERT INTO score_counts VALUES (NEW.score, 1)
                   ON CONFLICT (score) DO UPDATE SET entries = score_counts.entries + 1;
               INSERT INTO score_bands VALUES (NEW.score / 256, 1)
                   ON CONFLICT (band) DO UPDATE SET entries = score_bands.entries + 1;
           END IF;
           RETURN NULL;
       END $$;
       CREATE TRIGGER count_scores AFTER INSERT OR DELETE OR UPDATE OF score ON scores
           FOR EACH ROW EXECUTE FUNCTION count_scores();)",
    // The list read from the index alone, its rows side by side, not from pages all
    // over a large table.
    R"(CREATE INDEX scores_listed ON scores (score DESC, id) INCLUDE (name, entered);
       DROP INDEX scores_by_rank;)",
};
constexpr int SchemaVersion = int(std::size(Migrations));

struct Statement {
    const char* name;
    const char* sql;
    int parameters;
};
constexpr Statement Statements[] = {
    {"insert", "INSERT INTO scores (name, score, code, entered) VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING "
               "RETURNING id", 4},
    {"rank", "SELECT 1 + (SELECT COALESCE(SUM(entries), 0) FROM score_bands WHERE band > $1::integer / 256)"
             " + (SELECT COALESCE(SUM(entries), 0) FROM score_counts"
             "    WHERE score > $1::integer AND score < ($1::integer / 256 + 1) * 256)"
             " + (SELECT COUNT(*) FROM scores WHERE score = $1::integer AND id < $2::bigint)", 2},
    {"best", "SELECT name, score, entered FROM scores ORDER BY score DESC, id LIMIT $1", 1},
    {"total", "SELECT entries FROM entry_count", 0},
};

std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "no message" : text;
}

// A result that frees itself.
struct Result {
    PGresult* result;
    explicit Result(PGresult* r) : result(r) {}
    ~Result() { PQclear(result); }
    Result(Result&& other) noexcept : result(other.result) { other.result = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;
    bool ok() const {
        const ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    // The server's own words, without the SQL it quotes back.
    std::string failure() const {
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        return trimmed(primary ? primary : PQresultErrorMessage(result));
    }
    std::string text(int row, int column) const { return PQgetvalue(result, row, column); }
    std::int64_t number(int row, int column) const { return std::stoll(PQgetvalue(result, row, column)); }
};

bool execute(PGconn* connection, const std::string& sql, std::string& error) {
    const Result result(PQexec(connection, sql.c_str()));
    if (result.ok()) return true;
    error = result.failure();
    return false;
}

Result run(PGconn* connection, const char* statement, std::initializer_list<std::string> values) {
    std::vector<const char*> parameters;
    for (const std::string& value : values) parameters.push_back(value.c_str());
    return Result(PQexecPrepared(connection, statement, int(parameters.size()), parameters.data(), nullptr, nullptr, 0));
}

bool prepareStatements(PGconn* connection, std::string& error) {
    for (const Statement& statement : Statements) {
        const Result result(PQprepare(connection, statement.name, statement.sql, statement.parameters, nullptr));
        if (!result.ok()) {
            error = result.failure();
            return false;
        }
    }
    return true;
}

// The steps the database has not had yet, in one transaction, one site at a time.
bool migrate(PGconn* connection, std::string& error) {
    if (!execute(connection, "BEGIN", error)) return false;
    bool done = execute(connection, SchemaLock, error);
    // Made only when it is missing: a role that may not create tables can still use
    // a database that is up to date.
    if (done) {
        const Result known(PQexec(connection, "SELECT to_regclass('knoddel_schema') IS NOT NULL"));
        done = known.ok() && PQntuples(known.result) == 1;
        if (!done) error = known.failure();
        if (done && known.text(0, 0) != "t")
            done = execute(connection, "CREATE TABLE knoddel_schema (version integer NOT NULL)", error);
    }
    int version = 0;
    if (done) {
        const Result result(PQexec(connection, "SELECT version FROM knoddel_schema"));
        done = result.ok();
        if (!done) error = result.failure();
        if (done && PQntuples(result.result) > 0) version = int(result.number(0, 0));
        if (done && PQntuples(result.result) == 0)
            done = execute(connection, "INSERT INTO knoddel_schema VALUES (0)", error);
    }
    if (done && version > SchemaVersion) {
        error = "the database was made by a newer knoddel-site (schema " + std::to_string(version) + ", this one knows " +
                std::to_string(SchemaVersion) + ")";
        done = false;
    }
    for (int step = version; done && step < SchemaVersion; ++step) done = execute(connection, Migrations[step], error);
    if (done && version < SchemaVersion)
        done = execute(connection, "UPDATE knoddel_schema SET version = " + std::to_string(SchemaVersion), error);
    if (done) return execute(connection, "COMMIT", error);
    std::string ignored;
    execute(connection, "ROLLBACK", ignored);
    return false;
}

// A site that cannot store would answer every submission with a refusal (a role
// that may only read, a standby): a write, rolled back, shows it at the start.
bool checkWritable(PGconn* connection, std::string& error) {
    std::string ignored;
    const bool writable = execute(connection, "BEGIN", error) &&
                          execute(connection, "UPDATE entry_count SET entries = entries", error);
    if (!writable) error = "cannot write the database: " + error;
    execute(connection, "ROLLBACK", ignored);
    return writable;
}

// After the server went away and came back, a connection needs a new session and
// its statements again.
bool ready(PGconn* connection) {
    if (PQstatus(connection) == CONNECTION_OK) return true;
    PQreset(connection);
    std::string error;
    if (PQstatus(connection) == CONNECTION_OK && prepareStatements(connection, error)) return true;
    logStoreFailure("could not connect again", error.empty() ? trimmed(PQerrorMessage(connection)) : error);
    return false;
}

// A connection the server dropped (it was restarted, say) shows it only when used:
// it is made again and the statement sent once more, as it never reached a server.
Result runAgainIfDropped(PGconn* connection, const char* statement, std::initializer_list<std::string> values) {
    Result result = run(connection, statement, values);
    if (result.ok() || PQstatus(connection) == CONNECTION_OK || !ready(connection)) return result;
    return run(connection, statement, values);
}

}  // namespace

// One connection of the pool for as long as it lives.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& store) : store_(store), connection_(store.take()) {}
    ~Lease() { store_.giveBack(connection_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* get() const { return connection_; }

private:
    PostgresStore& store_;
    PGconn* connection_;
};

std::unique_ptr<ScoreStore> PostgresStore::open(const std::string& address, std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore());
    if (!store->connect(address, error)) return nullptr;
    PGconn* first = store->connections_.front();
    if (!migrate(first, error) || !checkWritable(first, error)) return nullptr;
    for (PGconn* connection : store->connections_)
        if (!prepareStatements(connection, error)) return nullptr;
    return store;
}

bool PostgresStore::connect(const std::string& address, std::string& error) {
    for (int i = 0; i < Connections; ++i) {
        PGconn* connection = PQconnectdb(address.c_str());
        if (connection == nullptr) {
            error = "out of memory";
            return false;
        }
        connections_.push_back(connection);
        if (PQstatus(connection) != CONNECTION_OK) {
            error = trimmed(PQerrorMessage(connection));
            return false;
        }
        PQsetClientEncoding(connection, "UTF8");
        PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    }
    idle_ = connections_;
    return true;
}

PostgresStore::~PostgresStore() {
    for (PGconn* connection : connections_) PQfinish(connection);
}

PGconn* PostgresStore::take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty(); });
    PGconn* connection = idle_.back();
    idle_.pop_back();
    return connection;
}

void PostgresStore::giveBack(PGconn* connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(connection);
    }
    returned_.notify_one();
}

AddResult PostgresStore::add(const Entry& entry, std::int64_t entered, int& rank) {
    Lease connection(*this);
    if (!ready(connection.get())) return AddResult::Failed;
    const Result inserted = runAgainIfDropped(connection.get(), "insert",
                                {entry.name, std::to_string(entry.score), std::to_string(entry.code), std::to_string(entered)});
    if (!inserted.ok()) {
        logStoreFailure("could not store an entry", inserted.failure());
        return AddResult::Failed;
    }
    if (PQntuples(inserted.result) == 0) return AddResult::AlreadyEntered;
    const Result place = run(connection.get(), "rank", {std::to_string(entry.score), inserted.text(0, 0)});
    if (place.ok() && PQntuples(place.result) == 1) {
        rank = int(place.number(0, 0));
    } else {
        logStoreFailure("could not find the new entry's place", place.failure());
        rank = 0;
    }
    return AddResult::Added;
}

std::optional<std::vector<ListedScore>> PostgresStore::best(int count) {
    Lease connection(*this);
    std::vector<ListedScore> list;
    if (!ready(connection.get())) return std::nullopt;
    const Result rows = runAgainIfDropped(connection.get(), "best", {std::to_string(count)});
    if (!rows.ok()) {
        logStoreFailure("could not read the list", rows.failure());
        return std::nullopt;
    }
    for (int row = 0; row < PQntuples(rows.result); ++row) {
        ListedScore score;
        score.rank = row + 1;
        score.name = rows.text(row, 0);
        score.score = int(rows.number(row, 1));
        score.entered = rows.number(row, 2);
        list.push_back(std::move(score));
    }
    return list;
}

std::optional<std::int64_t> PostgresStore::total() {
    Lease connection(*this);
    if (!ready(connection.get())) return std::nullopt;
    const Result count = runAgainIfDropped(connection.get(), "total", {});
    if (count.ok() && PQntuples(count.result) == 1) return count.number(0, 0);
    logStoreFailure("could not count the entries", count.failure());
    return std::nullopt;
}

}  // namespace site
