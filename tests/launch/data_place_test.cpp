// SPDX-License-Identifier: GPL-3.0-or-later
// Which data a run reads: the program's own, wherever it is started from, or the
// folder given with --data, which must hold the game's data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::shellQuote;
using testing_support::TempDir;

namespace {

struct StartedGame {
    int exitCode = -1;
    std::string err;
    nlohmann::json dump;
};

// The program started in directory, three seconds into the logos, with a fresh home.
StartedGame runIn(const fs::path& program, const fs::path& directory, const fs::path& home,
          const std::vector<std::string>& extra = {}) {
    TempDir scratch;
    std::string command = "cd " + shellQuote(directory.string()) + " && env -u XDG_DATA_HOME HOME=" +
                          shellQuote(home.string()) + " " + shellQuote(program.string()) +
                          " --headless --run-ms 3000 --dump " + shellQuote((scratch / "dump.json").string());
    for (const std::string& argument : extra) command += " " + shellQuote(argument);
    command += " 2>" + shellQuote((scratch / "err.txt").string());
    const int status = std::system(command.c_str());
    StartedGame run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFile(scratch / "err.txt");
    if (fs::exists(scratch / "dump.json")) run.dump = nlohmann::json::parse(readFile(scratch / "dump.json"));
    return run;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(folder)) names.push_back(item.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Started from a folder that happens to hold an empty bilder/ (and nothing else of the
// game), the installed program and the build tree's program both read their own data:
// no box about a missing picture or sound, and the installed one keeps its table in
// the home folder, not in the folder it was started from.
TEST(DataPlace, TheCurrentDirectorysBilderNeverTakesThePlaceOfTheProgramsData) {
    TempDir prefix;
    const fs::path installed = prefix / KNODDEL_INSTALL_BINDIR / "knoddel";
    fs::create_directories(installed.parent_path());
    fs::copy_file(KNODDEL_BINARY, installed);
    fs::create_directories(prefix / KNODDEL_INSTALL_DATADIR);
    testing_support::copyBuiltData(prefix / KNODDEL_INSTALL_DATADIR);

    const struct {
        const char* name;
        fs::path program;
        bool installed;
    } cases[] = {{"installed", installed, true}, {"build tree", KNODDEL_BINARY, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir elsewhere;
        TempDir home;
        fs::create_directory(elsewhere / "bilder");
        const StartedGame run = runIn(c.program, elsewhere.path(), home.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(run.dump.is_object()) << run.err;
        EXPECT_EQ(run.dump["messages"], nlohmann::json::array()) << "the pictures and sounds were found";
        if (c.installed) {
            EXPECT_EQ(run.dump["highscoreFile"], (home / ".local/share/knoddel/his.dat").string());
        }
        EXPECT_EQ(namesIn(elsewhere.path()), std::vector<std::string>{(elsewhere / "bilder").string()});
    }
}

// --data on a folder with none of the game's three folders is refused before anything
// runs: one line naming the folder, status 2, no dump, nothing written there. A folder
// with only one of the three is the game's data, with what it lacks reported as ever.
TEST(DataPlace, AFolderWithoutTheGamesDataIsRefusedAtStart) {
    TempDir caller;
    TempDir home;
    const struct {
        const char* name;
        std::vector<const char*> files;
        bool refused;
    } cases[] = {
        {"empty", {}, true},
        {"only other files", {"notes.txt", "his.dat", "sub/bilder.bmp"}, true},
        {"only level/", {"level/readme"}, false},
        {"only media/", {"media/readme"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        for (const char* file : c.files) data.write(file, "x");
        const std::vector<std::string> before = namesIn(data.path());
        const StartedGame run = runIn(KNODDEL_BINARY, caller.path(), home.path(), {"--data", data.path().string()});
        if (!c.refused) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(run.dump.is_object());
            continue;
        }
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(data.path().string()), std::string::npos) << run.err;
        EXPECT_TRUE(run.dump.is_null()) << "the game did not run";
        EXPECT_EQ(namesIn(data.path()), before);
        EXPECT_EQ(readFile(data / "his.dat"), std::string(c.files.empty() ? "" : "x"));
    }
}
