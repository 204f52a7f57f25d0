// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the database file: what starts the site and what stops it
// with a clear line instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "http_client.h"
#include "screens/internet_code.h"
#include "site/site_options.h"
#include "site_process.h"
#include "support/manual_page.h"

using namespace site;
using namespace site_tests;

namespace {

TEST(SiteOptions, ParsesTheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        std::string host;
        int port;
        bool behindProxy;
    };
    const Case cases[] = {
        {{"--db", "s.db"}, true, "127.0.0.1", 8080, false},
        {{"--db", "s.db", "--listen", "127.0.0.5:0"}, true, "127.0.0.5", 0, false},
        {{"--listen", "[::1]:9000", "--db", "s.db", "--behind-proxy"}, true, "::1", 9000, true},
        {{"--listen", "0.0.0.0:65535", "--db", "s.db"}, true, "0.0.0.0", 65535, false},
        {{}, false, "", 0, false},
        {{"--db"}, false, "", 0, false},
        {{"--db", "s.db", "--listen", "127.0.0.1"}, false, "", 0, false},
        {{"--db", "s.db", "--listen", "127.0.0.1:65536"}, false, "", 0, false},
        {{"--db", "s.db", "--listen", "127.0.0.1:80x"}, false, "", 0, false},
        {{"--db", "s.db", "--listen", ":80"}, false, "", 0, false},
        {{"--db", "s.db", "--port", "80"}, false, "", 0, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = parseSiteOptions(c.arguments, error);
        // This has to be an ASSERT: the checks below dereference options, which is empty after a
        // refusal.
        ASSERT_EQ(options.has_value(), c.ok) << testing::PrintToString(c.arguments) << " " << error;
        // The host, port and proxy columns of a refused row are placeholders and are not compared.
        // What counts there is that the parser gave a reason.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options->host, c.host);
        EXPECT_EQ(options->port, c.port);
        EXPECT_EQ(options->behindProxy, c.behindProxy);
    }
}

// An accepted path is stored without its trailing slash, so "/highscore/" becomes "/highscore" and
// "/" becomes the empty string. Empty segments, dot segments, blanks, queries, percent escapes and
// bytes outside ASCII are refused.
TEST(SiteOptions, TakesABasePathOfPlainSegments) {
    struct Case {
        const char* given;
        bool ok;
        const char* basePath;
    };
    const Case cases[] = {
        {"/highscore", true, "/highscore"},   {"/highscore/", true, "/highscore"}, {"/games/knoddel", true, "/games/knoddel"},
        {"/", true, ""},                      {"/v1.2~x_y-z", true, "/v1.2~x_y-z"}, {"highscore", false, ""},
        {"", false, ""},                      {"/a//b", false, ""},                {"/../etc", false, ""},
        {"/a/./b", false, ""},                {"/a b", false, ""},                 {"/a?b", false, ""},
        {"/a%2Fb", false, ""},                {"/h\xC3\xB6he", false, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = parseSiteOptions({"--db", "s.db", "--base-path", c.given}, error);
        ASSERT_EQ(options.has_value(), c.ok) << c.given << " " << error;
        if (c.ok) {
            EXPECT_EQ(options->basePath, c.basePath) << c.given;
        } else {
            // The message must name the option, so that whoever starts the site can tell which
            // argument was refused.
            EXPECT_NE(error.find("--base-path"), std::string::npos) << error;
        }
    }
    std::string error;
    // Leaving the option out gives the same empty base path as "/", while naming it without a
    // value is an error.
    EXPECT_EQ(parseSiteOptions({"--db", "s.db"}, error)->basePath, "");
    EXPECT_FALSE(parseSiteOptions({"--db", "s.db", "--base-path"}, error).has_value());
}

// The host reads man knoddel-site: it names what the program takes, no more and no less.
TEST(SiteOptions, TheManualPageDescribesEveryOption) {
    const auto described = test_support::manualPageOptions(KNODDEL_SOURCE_DIR "/packaging/knoddel-site.8.in");
    const auto usage = test_support::usageOptions(UsageText);
    // Two empty sets would compare equal below, so a usage text that yields almost no options has
    // to fail first.
    ASSERT_GE(usage.size(), 4u) << "the usage text was not read as expected";
    EXPECT_EQ(described, usage);
    // Each documented name is also tried on the parser itself. The parse may still fail for
    // another reason, such as the missing --db, so only the "unknown option" message for that name
    // counts.
    for (const auto& name : described) {
        std::string error;
        parseSiteOptions({name, "x"}, error);
        EXPECT_EQ(error.find("unknown option '" + name + "'"), std::string::npos) << error;
    }
}

// The exit code tells the cases apart: 0 for help, 2 for a bad command line, and 1 in the database
// test below, where the arguments are fine but the file is not.
TEST(SiteOptions, HelpAndBadArgumentsAnswerAtOnce) {
    const SiteRun help = runSite({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("usage: knoddel-site --db DATABASE"), std::string::npos) << help.output;
    const SiteRun bad = runSite({"--db"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.output, "knoddel-site: --db needs a value\n");
}

// One path is an existing file of 180 letters, the other lies in a directory that does not exist.
// Both must end the program with code 1 and a single line that starts with the program name and
// the path.
TEST(SiteDatabase, AFileThatIsNoDatabaseOrCannotBeMadeIsRefusedWithOneLine) {
    testing_support::TempDir dir;
    dir.write("his.dat", std::string(180, 'x'));
    for (const std::string& path : {(dir / "his.dat").string(), (dir / "missing" / "s.db").string()}) {
        const SiteRun run = runSite({"--db", path, "--listen", "127.0.0.1:0"});
        EXPECT_EQ(run.exitCode, 1) << path;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(run.output.rfind("knoddel-site: " + path + ": ", 0), 0u) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "his.dat"), 180u);  // left as it was
}

TEST(SiteDatabase, MadeOnFirstStartInWalModeAndKeptAcrossRestarts) {
    testing_support::TempDir dir;
    const std::string db = (dir / "scores.db").string();
    const std::string body = formBody("KEPT", "960", std::to_string(internetCodeWith(960, 0)));
    for (int start = 0; start < 2; ++start) {
        // SiteProcess already passes a --db of its own, and these arguments follow it, so the test
        // relies on the later --db winning. storedCount() would read the other file, so the
        // answers 201 and 409 show what was kept.
        std::vector<std::string> arguments = {"--db", db};
        // The process lives for one pass of the loop, so the second pass starts a new one on the
        // same file.
        SiteProcess site(arguments);
        ASSERT_NE(site.port(), 0) << site.log();
        // The second start finds the entry of the first one.
        EXPECT_EQ(postForm(site.port(), body).status, start == 0 ? 201 : 409);
        EXPECT_EQ(site.stop(), 0);
    }
    std::ifstream file(db, std::ios::binary);
    // Twenty bytes reach just past offset 18, checked below. The zeros make a missing or short
    // file fail the comparisons.
    char header[20] = {};
    file.read(header, sizeof header);
    // Only the 15 visible characters are compared; the sixteenth byte of the SQLite signature is a
    // zero.
    EXPECT_EQ(std::string(header, 15), "SQLite format 3");
    EXPECT_EQ(header[18], 2) << "write-ahead log";  // the file format's WAL marker
}

}  // namespace
