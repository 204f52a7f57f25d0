// SPDX-License-Identifier: GPL-3.0-or-later
// Whole runs of the game binary under the headless backend: from the logos through
// the intro to the menu, and a session that visits every button, plays a game, ends it
// with Esc and enters a name that is saved and listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "screen_world.h"
#include "support/test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The screens in the order a run without keys shows them, and when each is running.
struct StartCase {
    int runMs;
    int screenState;
};

class StartWithoutKeys : public testing::TestWithParam<StartCase> {};

TEST_P(StartWithoutKeys, LogosThenIntroThenMenu) {
    TempDir data;
    copyBuiltData(data.path());
    const RunResult run = runHeadless({"--run-ms", std::to_string(GetParam().runMs)}, "", data.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_EQ(run.dump["screenState"], GetParam().screenState) << GetParam().runMs;
    // Every screen step flips: one flip per refresh of the 60 Hz display.
    EXPECT_NEAR(run.dump["flips"].get<double>(), GetParam().runMs * 60.0 / 1000.0, 2.0);
}

// Logos: about 1 + 252 + 1 frames of fade, 2 s, 27 frames, 2 s. The intro then waits
// 500 frames, hops 200 frames and stands 3 s before its fall.
INSTANTIATE_TEST_SUITE_P(Times, StartWithoutKeys,
                         testing::Values(StartCase{2000, 9}, StartCase{8000, 9}, StartCase{12000, 4},
                                         StartCase{20000, 4}, StartCase{30000, 6}),
                         [](const testing::TestParamInfo<StartCase>& info) {
                             return "At" + std::to_string(info.param.runMs) + "ms";
                         });

TEST(Session, EveryButtonAGameAndASavedName) {
    TempDir data;
    copyBuiltData(data.path());
    data.write("level/level1.dat", scoringFirstLevel());
    const std::string script =
        "# the menu stands from about 27.2 s on; walk once round\n"
        "29000 press Down\n29500 press Down\n30000 press Down\n30500 press Down\n"
        "# the intro again, back in the menu after about 18 s\n"
        "31000 press Down\n31500 press Return\n"
        "# the greeting and back\n"
        "52000 press Up\n52500 press Return\n53500 press Return\n"
        "# the list and back\n"
        "54000 press Down\n54500 press Down\n55000 press Return\n56000 press Return\n"
        "# a game, ended with Esc after 20 s of bouncing\n"
        "57000 press Return\n77000 press Escape\n"
        "# the name entry: up for a second, then save\n"
        "79000 down Up\n80000 up Up\n80500 down Return\n80650 up Return\n"
        "# the list shows the new entry\n"
        "82000 press Down\n82500 press Down\n83000 press Return\n";
    const RunResult run = runHeadless({"--run-ms", "84000", "--screenshot", (data / "list.png").string()}, script,
                                      data.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;

    EXPECT_EQ(run.dump["screenState"], 7) << "the list is showing";
    EXPECT_EQ(run.dump["screenStep"], 11);
    EXPECT_EQ(run.dump["score"], 0) << "saving clears the score";
    const auto& best = run.dump["highscores"][0];
    const std::string name = best["name"];
    const int score = best["score"];
    EXPECT_GT(score, 0) << "twenty seconds of play clear at least one stone";
    EXPECT_EQ(score % 10, 0);
    // About eight reads of the held key, one letter each, from "A".
    ASSERT_EQ(name.size(), 27u);
    EXPECT_GE(name[0], 'E');
    EXPECT_LE(name[0], 'M');
    EXPECT_EQ(name.substr(1), std::string(26, ' '));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(run.dump["highscores"][i]["name"], "");
        EXPECT_EQ(run.dump["highscores"][i]["score"], 0);
    }
    EXPECT_EQ(readFile(data / "his.dat"), screens_test::highscoreRecord(name, score) + std::string(4 * 36, '\0'));
    for (const auto& message : run.dump["messages"]) EXPECT_NE(message["text"], "Fehler beim Schreiben der histore");
    EXPECT_GT(fs::file_size(data / "list.png"), 1000u);
}

// The menu and the name entry read the keyboard only every 100 ms or more; taps far
// shorter than that still count, each once.
TEST(Session, ShortTapsCountOnceInTheMenuAndTheNameEntry) {
    TempDir data;
    copyBuiltData(data.path());
    const std::string menu = "100 press Escape\n";
    std::string taps;
    // 10 ms each, between two flips of the 60 Hz display.
    for (int at : {1002, 1302, 1602}) taps += std::to_string(at) + " down Down\n" + std::to_string(at + 10) + " up Down\n";
    const RunResult greeting = runHeadless({"--run-ms", "2600"}, menu + taps + "1900 press Return\n", data.path());
    ASSERT_EQ(greeting.exitCode, 0) << greeting.output;
    EXPECT_EQ(greeting.dump["screenState"], 8) << "three taps down from the start button lead to the greeting";

    data.write("level/level1.dat", scoringFirstLevel());
    std::string entry = menu + "800 press Return\n3000 press Escape\n";
    for (int i = 0; i < 11; ++i) {
        const int at = 4000 + 250 * i;
        entry += std::to_string(at) + " down Right\n" + std::to_string(at + 60) + " up Right\n";
    }
    entry += "7000 down Return\n7300 up Return\n";
    const RunResult saved = runHeadless({"--run-ms", "8000"}, entry, data.path());
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_GT(saved.dump["highscores"][0]["score"].get<int>(), 0);
    EXPECT_EQ(saved.dump["highscores"][0]["name"], std::string(12, 'A') + std::string(15, ' '))
        << "eleven taps to the right write the letter into twelve places";
}

// Saving the name where the folder or the file stands in the way, by a player whom
// file permissions bind: a read-only folder with a writable file, a write-protected
// file, and a file that is a link to one elsewhere.
TEST(Session, SavingTheHighscoresAsTheFolderAndTheFileAllow) {
    const std::string script = "100 press Escape\n800 press Return\n3000 press Escape\n4000 down Return\n4300 up Return\n";
    const std::string old = screens_test::highscoreRecord("Alt", 9) + std::string(4 * 36, '\0');
    enum class Outcome { Saved, Refused };
    const struct {
        const char* name;
        void (*prepare)(const fs::path& data);
        const char* file;  // where the table is kept, in the data folder
        Outcome outcome;
    } cases[] = {
        {"read-only folder", [](const fs::path& data) { fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec); },
         "his.dat", Outcome::Saved},
        {"write-protected file", [](const fs::path& data) { fs::permissions(data / "his.dat", fs::perms::owner_read); },
         "his.dat", Outcome::Refused},
        {"link to a file elsewhere", [](const fs::path& data) {
             fs::create_directory(data / "saves");
             fs::rename(data / "his.dat", data / "saves" / "his.dat");
             fs::create_symlink("saves/his.dat", data / "his.dat");
         }, "saves/his.dat", Outcome::Saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        copyBuiltData(data.path());
        data.write("level/level1.dat", scoringFirstLevel());
        data.write("his.dat", old);
        c.prepare(data.path());
        handToPlayer(data.path());
        const RunResult run = runHeadlessAsPlayer({"--run-ms", "5000"}, script, data.path());
        fs::permissions(data.path(), fs::perms::owner_all, fs::perm_options::add);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(run.dump.is_object()) << run.output;
        int refusals = 0;
        for (const auto& message : run.dump["messages"]) refusals += message["text"] == "Fehler beim Schreiben der histore";
        const auto& best = run.dump["highscores"];
        ASSERT_GT(best[0]["score"].get<int>(), 9) << "the new entry leads the table in memory";
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(refusals, 1);
            EXPECT_EQ(readFile(data / c.file), old);
            continue;
        }
        EXPECT_EQ(refusals, 0);
        std::string expected;
        for (const auto& entry : best) expected += screens_test::highscoreRecord(entry["name"], entry["score"]);
        EXPECT_EQ(readFile(data / c.file), expected);
        EXPECT_FALSE(fs::exists(data / (std::string(c.file) + ".tmp")));
        if (std::string(c.file) != "his.dat") {
            EXPECT_TRUE(fs::is_symlink(data / "his.dat")) << "the link stays a link";
        }
    }
}

TEST(Session, EscapeSkipsTheLogosAndQuitsFromTheMenu) {
    TempDir data;
    copyBuiltData(data.path());
    const RunResult run = runHeadless({"--run-ms", "20000"}, "1000 press Escape\n3000 press Escape\n", data.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_EQ(run.dump["screenState"], 6);
    EXPECT_LT(run.dump["timeMs"].get<int>(), 4000) << "the game quit by itself";
}

}  // namespace
