// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a player installs it: cmake --install into a staging prefix, the
// desktop entry and the metadata checked by the desktop's own validators, and the
// program the menu entry names started from elsewhere with a fresh home folder. It
// finds its data beside itself and saves a name into the home folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_support.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::shellQuote;
using testing_support::TempDir;
using namespace window_support;

namespace {

constexpr const char* AppId = "org.example.knoddel";

// The value of a key of the desktop entry's main group.
std::string entryValue(const std::string& entry, const std::string& key) {
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 2;
    return entry.substr(start, entry.find('\n', start) - start);
}

class InstalledGame : public testing::Test {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        const std::string install = shellQuote(KNODDEL_CMAKE) + " --install " + shellQuote(KNODDEL_BUILD_DIR) +
                                    " --prefix " + shellQuote(prefix.path().string()) + " >" +
                                    shellQuote((scratch / "install.txt").string()) + " 2>&1";
        ASSERT_EQ(run(install), 0) << readFile(scratch / "install.txt");
    }

    TempDir prefix;
    TempDir scratch;
};

TEST_F(InstalledGame, LayoutAndMetadataValidate) {
    for (const char* file : {"games/knoddel", "share/games/knoddel/bilder/spielauswahl.bmp",
                             "share/games/knoddel/level/level14.dat", "share/games/knoddel/icon.bmp",
                             "share/man/man6/knoddel.6.gz", "share/icons/hicolor/16x16/apps/knoddel.png",
                             "share/icons/hicolor/256x256/apps/knoddel.png", "share/doc/knoddel/copyright",
                             "share/doc/knoddel/changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    // The highscore server is installed only when asked for (--component site).
    EXPECT_FALSE(fs::exists(prefix / "sbin")) << "a plain install holds the site's server";
    const fs::path entry = prefix / "share/applications" / (std::string(AppId) + ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (std::string(AppId) + ".metainfo.xml");
    EXPECT_EQ(run("desktop-file-validate " + shellQuote(entry.string())), 0);
    EXPECT_EQ(run("appstreamcli validate --no-net " + shellQuote(metainfo.string()) + " >/dev/null"), 0);
    const std::string text = readFile(entry);
    EXPECT_EQ(entryValue(text, "Exec"), (prefix / "games/knoddel").string());
    EXPECT_EQ(entryValue(text, "Categories"), "Game;ArcadeGame;");
    EXPECT_NE(entryValue(text, "Comment[de]"), "");
    EXPECT_NE(readFile(metainfo).find("<content_rating type=\"oars-1.1\""), std::string::npos);
    EXPECT_NE(readFile(metainfo).find("<screenshot type=\"default\">"), std::string::npos);
}

TEST_F(InstalledGame, StartsFromItsMenuEntryAndSavesInTheHomeFolder) {
    const fs::path data = prefix / "share/games/knoddel";
    std::ofstream(data / "level/level1.dat", std::ios::binary) << testing_support::scoringFirstLevel();
    const std::string entry = readFile(prefix / "share/applications" / (std::string(AppId) + ".desktop"));
    const std::string program = entryValue(entry, "Exec");
    TempDir home;
    TempDir elsewhere;
    fs::current_path(elsewhere.path());  // the child starts here, far from its data
    GameProcess game(program, {"--window"},
                     {"HOME=" + home.path().string(), "XDG_DATA_HOME", "SDL_AUDIODRIVER=dummy"},
                     scratch / "errors.txt");
    fs::current_path(KNODDEL_BUILD_DIR);
    const std::string window = waitForWindow("Knoddel");
    ASSERT_FALSE(window.empty()) << readFile(scratch / "errors.txt");
    // The desktop's task bar finds the menu entry of a window by its class.
    const std::string wmClass = entryValue(entry, "StartupWMClass");
    EXPECT_EQ(wmClass, "knoddel");
    EXPECT_EQ(outputOf("xprop -id " + window + " WM_CLASS"),
              "WM_CLASS(STRING) = \"" + wmClass + "\", \"" + wmClass + "\"\n");
    run("xdotool windowfocus --sync " + window);

    pause(800);
    tap("Escape", 1200);  // the logos, then the menu
    tap("Return", 3000);  // a game: the row of stones scores at once
    tap("Escape", 1500);  // the game ends into the name entry
    tap("Return", 1200);  // saved as "A"

    const fs::path saved = home / ".local/share/knoddel/his.dat";
    const std::string table = readFile(saved);
    ASSERT_EQ(table.size(), 180u) << "no table in " << saved << "\n" << readFile(scratch / "errors.txt");
    EXPECT_EQ(table[0], 'A');
    EXPECT_GT(static_cast<unsigned char>(table[32]), 0) << "the installed level was played and scored";
    EXPECT_FALSE(fs::exists(data / "his.dat")) << "the installed tree is not the game's to write";

    tap("Escape", 200);  // quits from the menu
    EXPECT_EQ(game.waitForExit(5000), 0) << readFile(scratch / "errors.txt");
}

}  // namespace
