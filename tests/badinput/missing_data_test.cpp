// SPDX-License-Identifier: GPL-3.0-or-later
// The data tree whole, and with its folders missing: the game shows the boxes for
// what it cannot find, plays with what it has, saves the highscore and quits; without
// its levels it says so when a game starts and goes back to the menu.
#include <gtest/gtest.h>

#include <set>

#include "badinput/sample_files.h"
#include "badinput/scenario.h"

namespace badinput {
namespace {


// The list, a game worth points, Esc to the name entry, the name saved, and out.
Script wholeRound() {
    Script script;
    script.toMenu().showList(1000).press(3500, "Escape");
    script.startGame(5000).press(9000, "Escape").press(11000, "Return").press(13000, "Escape");
    for (std::uint32_t at = 15000; at <= 21000; at += 2000) script.press(at, "Escape");
    return script;
}

void expectRoundPlayed(const DataTree& tree, const Outcome& outcome) {
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_LT(outcome.timeMs(), RunMs);
    EXPECT_GT(outcome.dump["playFrames"].get<int>(), 0);
    // The name was saved: a whole table with the new entry first.
    const std::string saved = tree.read("his.dat");
    ASSERT_EQ(saved.size(), 180u);
    EXPECT_EQ(saved.substr(0, 28), "A" + std::string(26, ' ') + '\0');
    const int score = outcome.dump["highscores"][0]["score"].get<int>();
    EXPECT_GT(score, 0);
    EXPECT_EQ(static_cast<unsigned char>(saved[32]) | static_cast<unsigned char>(saved[33]) << 8, score);
}

TEST(DataTree, WholeTreeShowsNoBox) {
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    const Outcome outcome = runGame(tree.path(), wholeRound(), runFor(RunMs));
    expectRoundPlayed(tree, outcome);
    EXPECT_EQ(outcome.messages(), Messages{});
}

struct MissingCase {
    const char* name;
    std::vector<const char*> folders;
    bool pictureBoxes;
    bool soundBox;
    bool levelBox;  // then no round is played
    bool emptyFoldersStay = false;  // without any of the three the tree is no data at all
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

const MissingCase missingCases[] = {
    {"Pictures", {"bilder"}, true, false, false},
    {"Levels", {"level"}, false, false, true},
    {"Sounds", {"media"}, false, true, false},
    {"Everything", {"bilder", "level", "media"}, true, true, true, true},
};

class MissingFolder : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingFolder, BoxesForWhatIsMissingAndTheRoundStillPlays) {
    const MissingCase& missing = GetParam();
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    for (const char* folder : missing.folders) {
        tree.remove(folder);
        if (missing.emptyFoldersStay) std::filesystem::create_directory(tree / folder);
    }
    const Outcome outcome = runGame(tree.path(), wholeRound(), runFor(RunMs));
    const Messages messages = outcome.messages();
    const int levelBoxes = count(messages, "Fehler beim Laden des Levels \"level\\level1.dat\": Die Datei fehlt");
    if (missing.levelBox) {
        // The new game ends in the box, the menu comes back and its Esc quits.
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
        EXPECT_LT(outcome.timeMs(), RunMs);
        EXPECT_EQ(outcome.dump["playFrames"].get<int>(), 0);
        EXPECT_EQ(levelBoxes, 1);
        EXPECT_FALSE(std::filesystem::exists(tree / "his.dat"));
    } else {
        expectRoundPlayed(tree, outcome);
        EXPECT_EQ(levelBoxes, 0);
    }

    const int pictureBoxes = count(messages, PictureMissing);
    const int soundBoxes = count(messages, SoundsMissing);
    if (missing.pictureBoxes) {
        EXPECT_GT(pictureBoxes, 0);
    } else {
        EXPECT_EQ(pictureBoxes, 0);
    }
    // The sound loader stops at its first failure: one box at most, and it comes
    // first, at start-up.
    EXPECT_EQ(soundBoxes, missing.soundBox ? 1 : 0);
    if (missing.soundBox) {
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), (Message{"Fehler", SoundsMissing}));
    }
    EXPECT_EQ(static_cast<std::size_t>(pictureBoxes + soundBoxes + levelBoxes), messages.size());
    for (const Message& message : messages) {
        if (message.second == PictureMissing) {
            EXPECT_EQ(message.first, "Error");
        }
    }
    if (missing.soundBox) {
        for (const auto& call : outcome.dump["sounds"]) EXPECT_EQ(call["call"], "stopAll");
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingFolder, ::testing::ValuesIn(missingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace badinput
