// SPDX-License-Identifier: GPL-3.0-or-later
// Two sites on one PostgreSQL database, as on two machines behind one address: every
// entry stored once whichever site takes it, and a site killed under load loses
// nothing it answered with 201.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <vector>

#include "http_client.h"
#include "postgres_cluster.h"
#include "screens/internet_code.h"
#include "site_process.h"

using namespace site_tests;

namespace {

// Sends numbered submissions from many threads to sites that share one PostgreSQL database, and
// compares the replies with the rows and lists afterwards. The threads draw request numbers from
// one atomic counter, and name, score, code, target site and source address all follow from the
// number, so they need no further agreement. Each round starts on a fresh database, which makes
// exact counts possible. The last test uses a single site and takes the database server away from
// under it.
constexpr int SendersPerTest = 16;

// The code depends on the score alone, so sending the same name and score twice gives an identical
// entry, which the second site must refuse. The remainder keeps the addend below
// InternetCodeAddendCount while still varying it.
std::string entryBody(const std::string& name, int score) {
    return formBody(name, std::to_string(score), std::to_string(internetCodeWith(score, score % InternetCodeAddendCount)));
}

// Five requests from each address, the most a site takes from one in a minute.
std::string sourceOf(int request) {
    const int address = request / 5;
    return "127.2." + std::to_string(address / 250) + "." + std::to_string(1 + address % 250);
}

std::set<std::string> storedNames(const PostgresCluster& cluster, const std::string& database) {
    // Names are joined with commas, so this works only for names without one, such as the K and a
    // number used here.
    const std::string joined = cluster.value(database, "SELECT string_agg(name, ',') FROM scores");
    std::set<std::string> names;
    for (std::size_t start = 0; start < joined.size();) {
        // After the last name find returns npos, which min cuts to the length. For "K1,K2" the
        // commas fall at 2 and 5, and start then becomes 6, which ends the loop. An empty result
        // never enters it.
        const std::size_t comma = std::min(joined.find(',', start), joined.size());
        names.insert(joined.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

TEST(SitesOnPostgres, TwoSitesTakeAThousandConcurrentSubmissionsAndListEachOnce) {
    PostgresCluster& cluster = PostgresCluster::shared();
    ASSERT_TRUE(cluster.running()) << cluster.problem();
    const std::string database = cluster.freshDatabase();
    ASSERT_FALSE(database.empty());
    SiteProcess sites[2] = {SiteProcess({"--db", cluster.address(database)}),
                            SiteProcess({"--db", cluster.address(database)})};
    for (const SiteProcess& site : sites) ASSERT_NE(site.port(), 0) << site.log();

    // Each entry goes to both sites at about the same moment: one of them takes it.
    constexpr int Entries = 1000;
    std::atomic<int> next{0};
    std::atomic<int> created[2] = {0, 0};
    std::atomic<int> conflicts{0};
    std::atomic<int> others{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < SendersPerTest; ++s) {
        senders.emplace_back([&] {
            for (int request = next++; request < 2 * Entries; request = next++) {
                const int entry = request / 2;
                // Entry 0 goes to site 0 and then 1, entry 1 to site 1 and then 0. Without the
                // swap one site would be asked first each time and could win nearly every entry.
                const int to = (request + entry) % 2;  // which site is asked first alternates
                const HttpReply reply = postForm(sites[to].port(), entryBody("P" + std::to_string(entry), 1000 + entry),
                                                 sourceOf(request));
                if (reply.status == 201) {
                    ++created[to];
                } else if (reply.status == 409) {
                    ++conflicts;
                } else {
                    ++others;
                }
            }
        });
    }
    for (std::thread& sender : senders) sender.join();

    // 1000 entries sent twice make 2000 replies: one 201 and one 409 for each entry, and nothing
    // else.
    EXPECT_EQ(created[0] + created[1], Entries);
    EXPECT_EQ(conflicts, Entries);
    EXPECT_EQ(others, 0);
    // Each site must have stored something, or one that merely refused everything would pass the
    // sums above.
    EXPECT_GT(created[0], 0);
    EXPECT_GT(created[1], 0);
    for (const SiteProcess& site : sites) {
        const nlohmann::json list =
            nlohmann::json::parse(get(site.port(), "/scores.json?limit=10000").body, nullptr, false);
        ASSERT_EQ(list.size(), std::size_t(Entries));
        std::set<std::string> names;
        for (int i = 0; i < Entries; ++i) {
            names.insert(list[i]["name"].get<std::string>());
            // Scores are distinct, so the order is fixed: index 0 holds 1999 and index 999 holds
            // 1000.
            EXPECT_EQ(list[i]["score"], 1000 + Entries - 1 - i);
        }
        EXPECT_EQ(names.size(), std::size_t(Entries));
        EXPECT_TRUE(get(site.port(), "/").has("1000 Eintr\xC3\xA4ge insgesamt"));
    }
    EXPECT_EQ(cluster.value(database, "SELECT COUNT(*) FROM scores"), "1000");
    for (SiteProcess& site : sites) EXPECT_EQ(site.stop(), 0) << site.log();
}

TEST(SitesOnPostgres, ASiteKilledUnderLoadLosesNothingItAnswered) {
    PostgresCluster& cluster = PostgresCluster::shared();
    ASSERT_TRUE(cluster.running()) << cluster.problem();
    // Each site is killed once, on a database of its own, so the result does not hang on which of
    // the two was started first.
    for (int killed = 0; killed < 2; ++killed) {
        const std::string database = cluster.freshDatabase();
        ASSERT_FALSE(database.empty());
        SiteProcess sites[2] = {SiteProcess({"--db", cluster.address(database)}),
                                SiteProcess({"--db", cluster.address(database)})};
        for (const SiteProcess& site : sites) ASSERT_NE(site.port(), 0) << site.log();

        constexpr int Requests = 600;
        constexpr int KillAfter = 150;  // answered entries before the kill
        std::atomic<int> next{0};
        std::atomic<int> answered{0};
        std::atomic<int> answeredAfterKill{0};
        std::atomic<bool> gone{false};
        std::mutex mutex;
        std::set<std::string> accepted;
        std::vector<std::thread> senders;
        for (int s = 0; s < SendersPerTest; ++s) {
            senders.emplace_back([&] {
                for (int request = next++; request < Requests; request = next++) {
                    const std::string name = "K" + std::to_string(request);
                    const HttpReply reply =
                        postForm(sites[request % 2].port(), entryBody(name, 1000 + request), sourceOf(request));
                    // Requests to the killed site fail from then on. They are neither retried nor
                    // counted, since the promise covers only entries answered with 201.
                    if (reply.status != 201) continue;
                    ++answered;
                    if (gone) ++answeredAfterKill;
                    std::lock_guard lock(mutex);
                    accepted.insert(name);
                }
            });
        }
        while (answered < KillAfter && next < Requests) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The wait above also ends when the requests run out, so a site that accepts too few fails
        // the count below instead of hanging the test.
        sites[killed].kill();
        gone = true;
        for (std::thread& sender : senders) sender.join();

        const std::set<std::string> stored = storedNames(cluster, database);
        // The check goes one way only. A row may be stored without its 201 having arrived, when
        // the kill fell between the commit and the reply.
        for (const std::string& name : accepted) EXPECT_TRUE(stored.count(name)) << name << " answered 201, not stored";
        EXPECT_GE(answered, KillAfter) << "killed site " << killed;
        EXPECT_GT(answeredAfterKill, 0) << "the other site went on taking entries";
        // The survivor lists what both took.
        const int survivor = 1 - killed;
        const nlohmann::json list =
            nlohmann::json::parse(get(sites[survivor].port(), "/scores.json?limit=10000").body, nullptr, false);
        EXPECT_EQ(list.size(), stored.size());
        EXPECT_EQ(sites[survivor].stop(), 0) << sites[survivor].log();
    }
}

// The server restarted under a running site: refused with a logged reason while it is
// away, every submission taken again once it is back.
TEST(SitesOnPostgres, ASiteOutlivesARestartOfItsServer) {
    PostgresCluster& cluster = PostgresCluster::shared();
    ASSERT_TRUE(cluster.running()) << cluster.problem();
    const std::string database = cluster.freshDatabase();
    ASSERT_FALSE(database.empty());
    SiteProcess site({"--db", cluster.address(database)});
    ASSERT_NE(site.port(), 0) << site.log();
    auto submit = [&](int score) {
        return postForm(site.port(), entryBody("R" + std::to_string(score), score), sourceOf(5 * score)).status;
    };
    // Many at once, so every connection the site holds meets the restart.
    auto submitAtOnce = [&](int first) {
        std::atomic<int> accepted{0};
        std::vector<std::thread> senders;
        // The score is captured by value because the loop changes it while the threads run. The
        // other captures are references, which hold because all threads are joined before the
        // return.
        for (int score = first; score < first + 8; ++score)
            senders.emplace_back([&, score] { accepted += submit(score) == 201; });
        for (std::thread& sender : senders) sender.join();
        return accepted.load();
    };
    EXPECT_EQ(submitAtOnce(100), 8);

    ASSERT_TRUE(cluster.stop());
    // The refused entry is not kept for later: the list at the end has 8 + 8 = 16 entries, without
    // this one.
    EXPECT_EQ(submit(200), 503);
    // No empty list in place of one the server would not give.
    for (const char* page : {"/", "/scores.json"}) {
        const HttpReply list = get(site.port(), page);
        EXPECT_EQ(list.status, 503) << page;
        EXPECT_TRUE(list.has("Liste nicht lesbar")) << page << "\n" << list.body;
    }
    ASSERT_TRUE(cluster.start());
    // All eight must succeed at the first try, so a connection broken by the restart may not cost
    // the submission that happens to meet it.
    EXPECT_EQ(submitAtOnce(300), 8);

    const nlohmann::json list = nlohmann::json::parse(get(site.port(), "/scores.json").body, nullptr, false);
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(site.stop(), 0);
    EXPECT_NE(site.log().find("knoddel-site: database: could not store an entry: "), std::string::npos) << site.log();
}

}  // namespace
