// SPDX-License-Identifier: GPL-3.0-or-later
// A database the site cannot write, found at the start or met while it runs: a clear
// line naming the file and the reason, never a site that refuses every entry in silence.
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "http_client.h"
#include "screens/internet_code.h"
#include "site_process.h"

using namespace site_tests;
namespace fs = std::filesystem;

namespace {

// The site's user: "nobody" when the tests run as the super-user, else the tester.
void handToSiteUser(const fs::path& item) {
    if (geteuid() != 0) return;
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(lchown(item.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << item;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void execute(const fs::path& database, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(SiteDatabase, AFileTheSiteCannotWriteStopsTheStartNamingFileAndReason) {
    struct Case {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
        bool fileBelongsToSite;  // else to the super-user, as a restore by root leaves it
        const char* reason;
    };
    // A file the super-user restored keeps its owner; a tester without those rights
    // sees the same through the file's mode.
    const bool root = geteuid() == 0;
    const Case cases[] = {
        {"restored by another user", mode_t(root ? 0644 : 0444), 0755, false, "cannot write the database: Permission denied"},
        {"read-only for everyone", 0444, 0755, true, "cannot write the database: Permission denied"},
        {"in a folder that takes no log beside it", 0644, 0555, true, "readonly database"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const fs::path database = dir / "scores.db";
        {
            SiteProcess site({"--db", database.string()});
            ASSERT_NE(site.port(), 0) << site.log();
            EXPECT_EQ(postForm(site.port(), formBody("ALT", "960", std::to_string(internetCodeWith(960, 0)))).status,
                      201);
            EXPECT_EQ(site.stop(), 0);
        }
        const std::string before = readFile(database);
        handToSiteUser(dir.path());
        if (c.fileBelongsToSite) handToSiteUser(database);
        fs::permissions(database, fs::perms(c.fileMode));
        fs::permissions(dir.path(), fs::perms(c.folderMode));

        const SiteRun run = runSite({"--db", database.string(), "--listen", "127.0.0.1:0"}, true);
        fs::permissions(dir.path(), fs::perms(0700));
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
        EXPECT_EQ(run.output.rfind("knoddel-site: " + database.string() + ": ", 0), 0u) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.what << "\n" << run.output;
        EXPECT_EQ(readFile(database), before) << c.what;
    }
}

TEST(SiteDatabase, AFailureWhileRunningIsLoggedWithSqlitesOwnMessage) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    EXPECT_EQ(postForm(site.port(), formBody("ERST", "960", std::to_string(internetCodeWith(960, 0)))).status, 201);
    execute(site.database(), "DROP TABLE scores");

    const HttpReply refused = postForm(site.port(), formBody("DANN", "961", std::to_string(internetCodeWith(961, 0))));
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.has("Nicht gespeichert")) << refused.body;
    const HttpReply list = get(site.port(), "/");
    EXPECT_EQ(list.status, 503);  // not an empty list in place of one it could not read
    EXPECT_TRUE(list.has("Liste nicht lesbar")) << list.body;
    EXPECT_EQ(site.stop(), 0);
    const std::string log = site.log();
    EXPECT_NE(log.find("knoddel-site: database: could not store an entry: no such table: scores\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("knoddel-site: database: could not read the list: no such table: scores\n"), std::string::npos)
        << log;
}

}  // namespace
