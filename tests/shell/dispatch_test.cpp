// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "play/game.h"
#include "screens/menu_steps.h"
#include "support/fake_machine.h"
#include "support/test_support.h"
#include "shell/game_main.h"

namespace {

// Each recording operation notes its state and switches to the state the case gives.
std::vector<ScreenState> ran;
ScreenState switchTo[10];

template <ScreenState S>
void record(Game& game) {
    ran.push_back(S);
    game.setScreenState(switchTo[S]);
    game.screenStep = 0;
}

constexpr ScreenOperation recorders[] = {
    {1, record<1>}, {2, record<2>}, {3, record<3>}, {4, record<4>}, {5, record<5>},
    {6, record<6>}, {7, record<7>}, {8, record<8>}, {9, record<9>},
};

// The file of the last music the game started on the recording audio, "" when none.
std::string lastMusic(const fake::Machine& machine) {
    std::string file;
    for (const auto& call : machine.audio.calls) {
        if (call.call != "music") continue;
        file = machine.audio.fileOf(call.handle);
        if (file.empty()) file = "a handle never loaded";
    }
    return file;
}

// Each state entered at step 0 runs its own screen: the music it starts, the level it
// sets up, the step it reaches. A table entry that ran another screen's operation
// would start other music, set up another level or stop at another step.
TEST(Dispatch, EachStateRunsItsOwnScreen) {
    struct Case {
        const char* name;
        ScreenState state;
        int passes;
        ScreenState endState;
        std::int32_t endStep;
        std::int32_t endLevel;
        const char* music;  // the file started, "" for none
    };
    const Case cases[] = {
        {"next level: level 5 goes on to 6 and plays", ScreenNextLevel, 1, ScreenPlay, 0, 6, ""},
        {"restart: level 5 again", ScreenRestartLevel, 1, ScreenPlay, 0, 5, ""},
        {"new game: from level 0, the game music", ScreenNewGame, 1, ScreenNextLevel, 0, 0, "media/game7.sfx"},
        {"intro: to its opening wait, the menu music goes on", ScreenIntro, 2, ScreenIntro, 2, 5, ""},
        {"ending: its own music, to its pause", ScreenEnding, 2, ScreenEnding, 2, 5, "media/extro1.sfx"},
        {"menu: the menu music, then the buttons", ScreenMenu, 2, ScreenMenu, MenuShowButtons, 5,
         "media/intro3.sfx"},
        {"highscores: the menu music, then the table is read", ScreenHighscores, 2, ScreenHighscores,
         MenuReadHighscores, 5, "media/intro3.sfx"},
        {"greeting: the menu music, then the greeting", ScreenGreeting, 2, ScreenGreeting, MenuShowGreeting, 5,
         "media/intro3.sfx"},
        {"logos: their own music, to the fade-in", ScreenLogos, 2, ScreenLogos, 1, 5, "media/intro4.sfx"},
    };
    // Levels 5 and 6 are there to be set up; the screens need no other data.
    testing_support::TempDir data;
    data.write("level/level7.dat", testing_support::scoringFirstLevel());
    data.write("level/level6.dat", testing_support::scoringFirstLevel());
    testing_support::InsideDirectory inData(data.path());
    for (const Case& c : cases) {
        fake::Machine machine;
        machine.openDisplay();
        auto game = std::make_unique<Game>();
        ASSERT_TRUE(game->sound.load()) << c.name;
        game->level = 5;
        game->setScreenState(c.state);
        game->screenStep = 0;
        for (int pass = 0; pass < c.passes; ++pass) dispatchScreens(*game);
        EXPECT_EQ(game->screenState(), c.endState) << c.name;
        EXPECT_EQ(game->screenStep, c.endStep) << c.name;
        EXPECT_EQ(game->level, c.endLevel) << c.name;
        EXPECT_EQ(lastMusic(machine), c.music) << c.name;
    }
}

TEST(Dispatch, AHigherStateRunsInTheSamePassALowerOneWaits) {
    struct Case {
        const char* name;
        ScreenState start;
        std::vector<std::pair<ScreenState, ScreenState>> switches;  // state -> next
        std::vector<ScreenState> expectedRuns;
        ScreenState expectedEnd;
    };
    const Case cases[] = {
        {"logos end into the intro", 9, {{9, 4}}, {9}, 4},
        {"intro ends into the menu", 4, {{4, 6}, {6, 6}}, {4, 6}, 6},
        {"ending into the highscores", 5, {{5, 7}, {7, 7}}, {5, 7}, 7},
        {"menu starts a new game", 6, {{6, 3}}, {6}, 3},
        {"new game goes to the next level", 3, {{3, 1}}, {3}, 1},
        {"last level leads to the ending", 1, {{1, 5}, {5, 5}}, {1, 5}, 5},
        {"next level goes to play", 1, {{1, 0}}, {1}, 0},
        {"a chain up the table", 2, {{2, 3}, {3, 4}, {4, 8}, {8, 9}, {9, 9}}, {2, 3, 4, 8, 9}, 9},
        {"a state stays: it runs once a pass", 7, {{7, 7}}, {7}, 7},
        {"play runs nothing", 0, {}, {}, 0},
    };
    fake::Machine machine;
    auto game = std::make_unique<Game>();
    for (const Case& c : cases) {
        for (ScreenState s = 0; s < 10; ++s) switchTo[s] = s;
        for (const auto& [from, to] : c.switches) switchTo[from] = to;
        ran.clear();
        game->setScreenState(c.start);
        dispatchScreens(*game, recorders);
        EXPECT_EQ(ran, c.expectedRuns) << c.name;
        EXPECT_EQ(game->screenState(), c.expectedEnd) << c.name;
    }
}

}  // namespace
