// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game keeps his.dat: beside a data tree it may write, else in the player's
// own data folder; and an installed tree, found beside the program, is never written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "launch/data_directory.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::ScopedEnvironment;
using testing_support::readFile;
using testing_support::shellQuote;
using testing_support::TempDir;

TEST(HighscorePlace, BesideWritableDataElseInThePlayersFolder) {
    TempDir data;
    const struct {
        const char* name;
        bool installed;
        const char* xdgDataHome;  // null: unset
        const char* home;
        std::string expected;
    } cases[] = {
        {"a writable tree of the build", false, "/x/data", "/home/ada", "his.dat"},
        {"installed, XDG_DATA_HOME set", true, "/x/data", "/home/ada", "/x/data/knoddel/his.dat"},
        {"installed, XDG_DATA_HOME unset", true, nullptr, "/home/ada", "/home/ada/.local/share/knoddel/his.dat"},
        {"installed, XDG_DATA_HOME empty", true, "", "/home/ada", "/home/ada/.local/share/knoddel/his.dat"},
        {"installed, XDG_DATA_HOME relative", true, "data", "/home/ada", "/home/ada/.local/share/knoddel/his.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(highscoreFileFor(DataPlaces{data.path().string(), c.installed}), c.expected);
    }
}

TEST(HighscorePlace, AFolderTheGameMayNotWriteSendsTheTableHome) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    TempDir data;
    fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec);
    ScopedEnvironment xdg("XDG_DATA_HOME", "/x/data");
    const std::string place = highscoreFileFor(DataPlaces{data.path().string(), false});
    fs::permissions(data.path(), fs::perms::owner_all);
    EXPECT_EQ(place, "/x/data/knoddel/his.dat");
}

// The program and its data laid out as the install does, in a prefix of its own: run
// from elsewhere, without --data, it finds the data beside itself, and a saved name
// lands in the player's folder, which the first save makes.
TEST(InstalledTree, FindsItsDataBesideItselfAndSavesInTheHomeFolder) {
    TempDir prefix;
    TempDir home;
    TempDir elsewhere;
    const fs::path program = prefix / KNODDEL_INSTALL_BINDIR / "knoddel";
    const fs::path data = prefix / KNODDEL_INSTALL_DATADIR;
    fs::create_directories(program.parent_path());
    fs::copy_file(KNODDEL_BINARY, program);
    fs::create_directories(data);
    testing_support::copyBuiltData(data);
    std::ofstream(data / "level" / "level1.dat", std::ios::binary) << testing_support::scoringFirstLevel();
    elsewhere.write("keys.txt",
                    "100 press Escape\n800 press Return\n"  // the menu, a new game
                    "6000 press Escape\n"                   // over: the name entry
                    "8000 press Return\n");                 // saved as "A"
    const fs::path dump = elsewhere / "dump.json";

    const std::string command = "cd " + shellQuote(elsewhere.path().string()) + " && env -u XDG_DATA_HOME HOME=" +
                                shellQuote(home.path().string()) + " " + shellQuote(program.string()) +
                                " --headless --run-ms 9000 --input keys.txt --dump dump.json >out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(elsewhere / "out.txt");
    const nlohmann::json state = nlohmann::json::parse(readFile(dump));

    const fs::path saved = home / ".local/share/knoddel/his.dat";
    EXPECT_EQ(state["highscoreFile"], saved.string());
    EXPECT_GT(state["highscores"][0]["score"].get<int>(), 0) << "the level's stones were found and scored";
    EXPECT_EQ(state["messages"].size(), 0u) << state["messages"].dump();
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(fs::file_size(saved), 180u);
    EXPECT_EQ(readFile(saved).substr(0, 1), "A");
    EXPECT_FALSE(fs::exists(data / "his.dat")) << "the installed tree is not the game's to write";
}
