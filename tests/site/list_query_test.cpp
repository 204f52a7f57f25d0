// SPDX-License-Identifier: GPL-3.0-or-later
// /scores.json?limit=N: the best N, from 1 to 10,000, the best 100 without it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "http_client.h"
#include "site/list_query.h"
#include "site_process.h"

using namespace site;
using namespace site_tests;

namespace {

TEST(ListQuery, ReadsTheLimitFromTheTarget) {
    struct Case {
        const char* target;
        std::optional<int> length;
    };
    const Case cases[] = {
        {"/scores.json", 100},
        {"/scores.json?", 100},
        {"/scores.json?limit=1", 1},
        {"/scores.json?limit=250", 250},
        {"/scores.json?limit=10000", 10000},
        {"/scores.json?x=1&limit=7&y", 7},
        {"/scores.json?limits=7", 100},
        {"/scores.json?limit=10001", std::nullopt},
        {"/scores.json?limit=0", std::nullopt},
        {"/scores.json?limit=-5", std::nullopt},
        {"/scores.json?limit=", std::nullopt},
        {"/scores.json?limit=5x", std::nullopt},
        {"/scores.json?limit=+5", std::nullopt},
        {"/scores.json?limit=0000000000000000000000001", std::nullopt},
        {"/scores.json?limit=99999999999999999999", std::nullopt},
        {"/scores.json?limit=5&limit=6", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(requestedListLength(c.target, 100), c.length) << c.target;
}

TEST(ListQuery, TheSiteAnswersTheBestNAsAsked) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    // 150 entries put in beside the running site, as an import would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(site.database().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    ASSERT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                           "INSERT INTO scores (name, score, code, entered) SELECT 'N' || i, 1000 + i, 10000, 1 FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    struct Case {
        const char* target;
        int status;
        std::size_t entries;
    };
    const Case cases[] = {
        {"/scores.json", 200, 100}, {"/scores.json?limit=120", 200, 120}, {"/scores.json?limit=10000", 200, 150},
        {"/scores.json?limit=1", 200, 1}, {"/scores.json?limit=10001", 400, 0}, {"/scores.json?limit=zehn", 400, 0},
    };
    for (const Case& c : cases) {
        const HttpReply reply = get(site.port(), c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        if (c.status != 200) continue;
        const nlohmann::json list = nlohmann::json::parse(reply.body, nullptr, false);
        ASSERT_EQ(list.size(), c.entries) << c.target;
        EXPECT_EQ(list[0]["score"], 1150) << c.target;
        EXPECT_EQ(list.back()["rank"], int(c.entries)) << c.target;
        EXPECT_EQ(list.back()["score"], 1150 - int(c.entries) + 1) << c.target;
    }
    // The page keeps its 100 and counts them all.
    const HttpReply page = get(site.port(), "/");
    EXPECT_TRUE(page.has("150 Eintr\xC3\xA4ge insgesamt")) << page.body;
}

}  // namespace
