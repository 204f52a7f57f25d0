#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "play/game.h"
#include "shell/fake_machine.h"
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

TEST(Dispatch, TheTableTestsTheStatesOneToNineInAscendingOrder) {
    const auto table = screenOperations();
    ASSERT_EQ(table.size(), 9u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].state, static_cast<ScreenState>(i + 1));
        EXPECT_NE(table[i].run, nullptr);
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
