// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games through the real main loop under the headless backend, with small
// hand-made level files from tests/fixtures/levels standing in for the game's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "play/game.h"
#include "screens/menu_steps.h"
#include "sound/sound_table.h"
#include "support/test_support.h"

using testing_support::RunResult;
using testing_support::runHeadless;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

// Leave the logos for the menu, then start a game from the menu.
const std::string startGame = "100 press Escape\n800 press Return\n";

fs::path fixture(const std::string& name) { return fs::path(KNODDEL_SOURCE_DIR) / "tests/fixtures/levels" / name; }

// The built data tree with some level files replaced by fixtures.
class DataTree {
public:
    DataTree() { testing_support::copyBuiltData(dir.path()); }
    void useLevelFile(int fileNumber, const std::string& fixtureName) const {
        fs::create_directories(dir / "level");
        fs::copy_file(fixture(fixtureName), dir / "level" / ("level" + std::to_string(fileNumber) + ".dat"),
                      fs::copy_options::overwrite_existing);
    }
    RunResult run(int runMs, const std::string& keys = startGame, std::vector<std::string> extra = {},
                  int seed = 7) const {
        extra.insert(extra.end(), {"--run-ms", std::to_string(runMs), "--seed", std::to_string(seed)});
        return runHeadless(extra, keys, dir.path());
    }
    TempDir dir;
};

int cell(const nlohmann::json& dump, int column, int row) { return dump["grid"][column][row].get<int>(); }

// The two pages of the flip chain at about runMs: the visible pages of two runs one
// flip apart.
std::vector<std::unique_ptr<platform::Image>> bothPages(const DataTree& data, int runMs, const std::string& keys,
                                                        std::vector<std::string> extra = {}) {
    std::vector<std::unique_ptr<platform::Image>> pages;
    std::vector<int> flips;
    for (int ms : {runMs, runMs + 17}) {
        const fs::path shot = data.dir / ("page" + std::to_string(ms) + ".bmp");
        std::vector<std::string> arguments = extra;
        arguments.insert(arguments.end(), {"--screenshot", shot.string()});
        const RunResult run = data.run(ms, keys, arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        flips.push_back(run.dump["flips"].get<int>());
        pages.push_back(testing_support::readBitmapFile(shot, 800, 600));
    }
    EXPECT_EQ(flips[1], flips[0] + 1);
    return pages;
}

// Pixels of the screen rectangle (x, y, w, h) that differ from the picture at (px, py).
int differingPixels(const platform::Image& screen, int x, int y, int w, int h, const platform::Image& picture, int px,
                    int py) {
    int count = 0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            count += screen.pixel(x + column, y + row) != picture.pixel(px + column, py + row);
    return count;
}

TEST(PlayScenario, SteeredBallClearsTheStoneItReaches) {
    DataTree data;
    data.useLevelFile(1, "steer_right.dat");
    // Hold right for a second, well before the ball reaches the top row.
    const RunResult run = data.run(4500, startGame + "1000 down Right\n2000 up Right\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& d = run.dump;
    EXPECT_EQ(d["screenState"], 0);
    EXPECT_EQ(d["level"], 1);
    EXPECT_EQ(cell(d, 5, 2), 1);  // the stone of the start column is left alone
    int cleared = 0;
    for (int column = 8; column <= 14; ++column) cleared += cell(d, column, 2) == 0;
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(d["score"], 10);
    EXPECT_EQ(d["stonesLeft"], 7);
    EXPECT_GT(d["ballX"].get<int>(), 35 * 8);
    EXPECT_EQ(d["ballUp"], 0);  // turned down by the stone
}

// The last stone on the fourth frame: 3300 - 4 frames left pay 367 times 9 points,
// and the next level starts with an extra life.
// The break-up does not wipe itself: what its last frame leaves stays until the
// level ends. The stone above the start goes at about 2.9 s and the ball falls away.
TEST(PlayScenario, ACellClearedAndBrokenUpShowsTheLevelPictureOnBothPages) {
    DataTree data;
    data.useLevelFile(1, "steer_right.dat");
    const auto level = testing_support::readBitmapFile(data.dir / "bilder/hinter1.bmp", 560, 525);
    ASSERT_TRUE(level);
    const auto pages = bothPages(data, 3600, startGame);
    for (const auto& page : pages) {
        ASSERT_TRUE(page);
        EXPECT_EQ(differingPixels(*page, 35 * 5, 35 * 2, 35, 35, *level, 35 * 4, 35), 0);
    }
    const RunResult run = data.run(3600);
    EXPECT_EQ(cell(run.dump, 5, 2), 0);
    for (int steps : run.dump["killSteps"]) EXPECT_EQ(steps, -1);
}

TEST(PlayScenario, LastStoneLeadsToTheNextLevelWithTheBonus) {
    DataTree data;
    data.useLevelFile(1, "one_stone.dat");
    data.useLevelFile(2, "steer_right.dat");
    const RunResult run = data.run(2500);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["level"], 2);
    EXPECT_EQ(run.dump["lives"], 4);
    EXPECT_EQ(run.dump["score"], 10 + 367 * 9);
    EXPECT_EQ(run.dump["screenState"], 0);
}

TEST(PlayScenario, StartLevelChangesOnlyWhereTheGameBegins) {
    DataTree data;
    data.useLevelFile(10, "one_stone.dat");  // level 3 reads level10.dat
    data.useLevelFile(4, "steer_right.dat");
    const RunResult run = data.run(1800, startGame, {"--start-level", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["level"], 4);
    EXPECT_EQ(run.dump["lives"], 4);  // 3 at the start, one for level 3 only
    EXPECT_EQ(run.dump["score"], 10 + 367 * 9);
}

// The number in the name of a level's file: level 3 reads level10.dat.
int levelFileNumber(int level) {
    const std::string path = levelFilePath(level);
    return std::stoi(path.substr(path.find_last_of('\\') + std::string("\\level").size()));
}

// Place names differ in width: after each transition the field shows the new name
// exactly as a game started at that level does, without a tail of the one before.
TEST(PlayScenario, ThePlaceNameFieldAfterEveryTransitionIsThatOfAFreshStart) {
    const platform::Rect field{604, 236, 800, 276};
    for (int level = 2; level <= LastLevel; ++level) {
        DataTree data;
        std::unique_ptr<platform::Image> shots[2];
        for (int i = 0; i < 2; ++i) {
            const fs::path shot = data.dir / ("field" + std::to_string(i) + ".bmp");
            // Through the level before, cleared on its fourth frame, or straight in.
            const int start = i == 0 ? level - 1 : level;
            if (i == 0) data.useLevelFile(levelFileNumber(start), "one_stone.dat");
            const RunResult run = data.run(1800, startGame, {"--start-level", std::to_string(start), "--screenshot", shot.string()});
            ASSERT_EQ(run.exitCode, 0) << run.output;
            ASSERT_EQ(run.dump["level"], level);
            shots[i] = testing_support::readBitmapFile(shot, 800, 600);
            ASSERT_TRUE(shots[i]);
        }
        EXPECT_EQ(differingPixels(*shots[0], field.left, field.top, field.right - field.left, field.bottom - field.top,
                                  *shots[1], field.left, field.top), 0)
            << "level " << level - 1 << " to " << level;
    }
}

TEST(PlayScenario, LastLevelLeadsToTheEndingWithoutBonus) {
    DataTree data;
    data.useLevelFile(9, "one_stone.dat");  // level 14 reads level9.dat
    const RunResult run = data.run(1800, startGame, {"--start-level", "14"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["screenState"], 5);
    EXPECT_EQ(run.dump["level"], 14);
    EXPECT_EQ(run.dump["score"], 10);
    EXPECT_EQ(run.dump["lives"], 3);
}

TEST(PlayScenario, DeathStoneTakesALifeAndTheLevelStartsAgain) {
    DataTree data;
    data.useLevelFile(1, "death_far.dat");
    // The ball meets the stone after about 2 s; the death then takes 50 flips and
    // half a second, and the level starts again with the ball back at the bottom.
    const RunResult run = data.run(5000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["lives"], 2);
    EXPECT_EQ(run.dump["level"], 1);
    EXPECT_EQ(run.dump["screenState"], 0);
    EXPECT_EQ(run.dump["ballColour"], 0);
    EXPECT_EQ(cell(run.dump, 5, 3), 14);
}

TEST(PlayScenario, ThreeDeathsEndTheGame) {
    DataTree data;
    data.useLevelFile(1, "death_above.dat");
    const RunResult run = data.run(12000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["lives"], 0);
    EXPECT_EQ(run.dump["screenState"], 7);  // the highscore list
    EXPECT_EQ(run.dump["ballColour"], 10);
}

// Every death of this level falls on a frame that shows the time, where the eyes may
// wake at random, one time in 100: with seeds 84 and 105 they wake in the frame of the
// last death, with seed 7 they do not. Either way the highscore screen begins at its
// first step: the menu's music after the game over's sound, and the list on the menu's
// own background, the same picture for every seed.
TEST(PlayScenario, EyesWakingInTheLastDeathsFrameLeaveTheHighscoreScreenItsStart) {
    DataTree data;
    data.useLevelFile(1, "death_on_time_frame.dat");
    std::unique_ptr<platform::Image> firstList;
    for (const int seed : {7, 84, 105}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const fs::path shot = data.dir / ("list" + std::to_string(seed) + ".bmp");
        const RunResult run = data.run(12000, startGame, {"--screenshot", shot.string()}, seed);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.dump["lives"], 0);
        EXPECT_EQ(run.dump["screenState"], ScreenHighscores);
        EXPECT_EQ(run.dump["screenStep"], MenuWaitList);
        std::vector<int> musicAfterGameOver;
        bool over = false;
        for (const auto& sound : run.dump["sounds"]) {
            if (sound["call"] == "effect" && sound["id"] == EffectGameOver) over = true;
            if (over && sound["call"] == "music") musicAfterGameOver.push_back(sound["id"].get<int>());
        }
        EXPECT_TRUE(over);
        EXPECT_EQ(musicAfterGameOver, std::vector<int>{MusicMenu});
        std::unique_ptr<platform::Image> list = testing_support::readBitmapFile(shot, 800, 600);
        ASSERT_TRUE(list);
        if (!firstList) {
            firstList = std::move(list);
        } else {
            EXPECT_EQ(differingPixels(*list, 0, 0, 800, 600, *firstList, 0, 0), 0);
        }
    }
}

// F3 gives up a life: the level starts again from its file, the score stays.
TEST(PlayScenario, GivingUpALifeRestartsTheLevelFromItsFile) {
    DataTree data;
    data.useLevelFile(1, "steer_right.dat");
    const RunResult run = data.run(4200, startGame + "1000 down Right\n2000 up Right\n3800 press F3\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& d = run.dump;
    EXPECT_EQ(d["lives"], 2);
    EXPECT_EQ(d["level"], 1);
    EXPECT_EQ(d["screenState"], 0);
    EXPECT_EQ(d["score"], 10);
    EXPECT_EQ(d["stonesLeft"], 8);
    for (int column = 8; column <= 14; ++column) EXPECT_EQ(cell(d, column, 2), 1) << column;
    EXPECT_LT(d["ballY"].get<int>(), 480);  // rising again from the start
    EXPECT_EQ(d["ballX"], 180);
}

// An Esc that comes while the level is about to start again still ends the game into
// the highscore screens, with its score: here after F3 in the same burst, and after a
// lost ball, pressed during the death's waits.
TEST(PlayScenario, EscapeRightAfterALostLifeEndsTheGameWithItsScore) {
    const struct {
        const char* fixture;
        std::string keys;
        int lives;
        int score;
        int screenStep;  // 13 the name entry, 11 the list: a score of 0 never enters it
    } cases[] = {
        {"steer_right.dat", "1000 down Right\n2000 up Right\n3800 press F3\n3800 press Escape\n", 2, 10, 13},
        {"death_far.dat", "3000 press Escape\n", 2, 0, 11},
    };
    for (const auto& c : cases) {
        DataTree data;
        data.useLevelFile(1, c.fixture);
        const RunResult run = data.run(5000, startGame + c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.dump["screenState"], 7) << c.fixture;
        EXPECT_EQ(run.dump["lives"], c.lives) << c.fixture;
        EXPECT_EQ(run.dump["score"], c.score) << c.fixture;
        EXPECT_EQ(run.dump["screenStep"], c.screenStep) << c.fixture;
    }
}

TEST(PlayScenario, HeldF3GivesUpOneLifeOnly) {
    DataTree data;
    data.useLevelFile(1, "steer_right.dat");
    const RunResult run = data.run(6500, startGame + "3800 down F3\n5800 up F3\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["lives"], 2);
    EXPECT_EQ(run.dump["screenState"], 0);
}

// Damaged level files: the game reads what the loader makes of them and plays on.
struct BadFileCase {
    const char* name;
    const char* fixture;
};

class BadLevelFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadLevelFile, GameGoesOn) {
    DataTree data;
    data.useLevelFile(1, GetParam().fixture);
    const RunResult run = data.run(5000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_GT(run.dump["playFrames"].get<int>(), 100);
    EXPECT_EQ(run.dump["grid"].size(), 19u);
}

INSTANTIATE_TEST_SUITE_P(Files, BadLevelFile,
                         testing::Values(BadFileCase{"HeaderOnly", "header_only.dat"},
                                         BadFileCase{"BadBytes", "bad_bytes.dat"},
                                         BadFileCase{"TildeRows", "tilde_rows.dat"},
                                         BadFileCase{"NoLineEnds", "one_stone_no_line_ends.dat"}),
                         [](const auto& info) { return info.param.name; });

TEST(PlayScenario, FileEndingEarlyFillsColumnZeroWith78) {
    DataTree data;
    data.useLevelFile(1, "header_only.dat");
    const RunResult run = data.run(1500);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int row = 0; row <= 16; ++row) EXPECT_EQ(cell(run.dump, 0, row), 78) << row;
    EXPECT_EQ(cell(run.dump, 1, 0), 13);
    EXPECT_EQ(cell(run.dump, 18, 4), 13);
    EXPECT_EQ(run.dump["stonesLeft"], 2);
}

TEST(PlayScenario, RowsEndedByTildeKeepTheReset) {
    DataTree data;
    data.useLevelFile(1, "tilde_rows.dat");
    const RunResult run = data.run(1500);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& d = run.dump;
    EXPECT_EQ(cell(d, 1, 1), 1);
    EXPECT_EQ(cell(d, 9, 1), 1);   // beyond the row's end: the reset's colour-0 stone
    EXPECT_EQ(cell(d, 17, 1), 0);  // column 17 keeps what it had: nothing, in a fresh game
    EXPECT_EQ(cell(d, 16, 2), 1);
    EXPECT_EQ(cell(d, 16, 3), 0);
}

TEST(PlayScenario, BadBytesAreStoredAsTheyAre) {
    DataTree data;
    data.useLevelFile(1, "bad_bytes.dat");
    const RunResult run = data.run(1500);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& d = run.dump;
    EXPECT_EQ(cell(d, 3, 3), '@' - '0');
    EXPECT_EQ(cell(d, 4, 3), -56 - '0');
    EXPECT_EQ(cell(d, 5, 3), '!' - '0');
    EXPECT_EQ(cell(d, 6, 3), -1 - '0');
    EXPECT_EQ(d["ballColour"], -123);  // a start colour of 128 or more reads as negative
}

TEST(PlayScenario, LevelWithoutLineEndsReadsLikeOneWithThem) {
    DataTree lines, noLines;
    lines.useLevelFile(1, "one_stone.dat");
    noLines.useLevelFile(1, "one_stone_no_line_ends.dat");
    const RunResult a = lines.run(1000);
    const RunResult b = noLines.run(1000);
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(b.exitCode, 0);
    EXPECT_EQ(a.dump["grid"], b.dump["grid"]);
    EXPECT_EQ(a.dump["ballY"], b.dump["ballY"]);
}

}  // namespace
