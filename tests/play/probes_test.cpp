// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "play/play_events.h"
#include "play/play_rules.h"
#include "play_world.h"

using namespace play_test;

namespace {


void clearGrid(Game& g) {
    for (auto& column : g.grid)
        for (int& cell : column) cell = 0;
}

// Each probe samples two points along its side. The two candidate cells hold colour
// changers to colours 1 and 2, so the ball's new colour tells which cell the probe
// chose; no contact leaves colour 0.
enum class Probe { Top, Left, Bottom, Right };

struct ChoiceCase {
    Probe probe;
    int remainder;     // of the coordinate along the probed side (x for top/bottom, y for left/right)
    bool firstSolid;   // the cell under the first sample holds a stone
    bool secondSolid;  // the cell under the second sample holds a stone
    int chosen;        // expected: 1 the cell of the first sample, 2 that of the second, 0 no contact
};

// The probed line sits at column/row 4 (first) and 5 (second) along the side.
void placeForChoice(PlayWorld& world, const ChoiceCase& c) {
    Game& g = *world.game;
    clearGrid(g);
    g.ballColour = 0;
    g.hitFrames = 0;
    const int along = 35 * 4 + c.remainder;
    int x = 0, y = 0;
    // Positions chosen so that only the probe under test can reach the two cells.
    switch (c.probe) {
        case Probe::Top: x = along, y = 35 * 6 + 30; break;     // line: row 6
        case Probe::Bottom: x = along, y = 35 * 6 + 14; break;  // line: row 7
        case Probe::Left: x = 35 * 4 + 32, y = along; break;    // line: column 4
        case Probe::Right: x = 35 * 4 + 16, y = along; break;   // line: column 5
    }
    world.placeBall(x, y, true);
    const bool horizontal = c.probe == Probe::Top || c.probe == Probe::Bottom;
    const int line = c.probe == Probe::Top ? 6 : c.probe == Probe::Bottom ? 7 : c.probe == Probe::Left ? 4 : 5;
    // First sample at +4 (columns) or +7 (rows), second at +15 or +13.
    const int first = (along + (horizontal ? 4 : 7)) / 35;
    const int second = (along + (horizontal ? 15 : 13)) / 35;
    auto cell = [&](int index) -> int& { return horizontal ? g.grid[index][line] : g.grid[line][index]; };
    if (c.secondSolid) cell(second) = 11;
    if (c.firstSolid) cell(first) = 10;
}

std::string caseName(const testing::TestParamInfo<ChoiceCase>& info) {
    const char* names[] = {"Top", "Left", "Bottom", "Right"};
    const ChoiceCase& c = info.param;
    return std::string(names[static_cast<int>(c.probe)]) + "Rem" + std::to_string(c.remainder) +
           (c.firstSolid ? "First" : "") + (c.secondSolid ? "Second" : "");
}

class ProbeChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ProbeChoice, PicksTheCellTheSamplesPointTo) {
    const ChoiceCase& c = GetParam();
    PlayWorld world(rulesOnly);
    placeForChoice(world, c);
    world.game->checkCollisions();
    EXPECT_EQ(world.game->ballColour, c.chosen);
    EXPECT_EQ(world.game->hitFrames, c.chosen == 0 ? 0 : 10);
}

// Top and bottom sample columns x+4 and x+15; when both are solid they take the
// column of x+10. Left and right sample rows y+7 and y+13 and take y+10.
INSTANTIATE_TEST_SUITE_P(
    Remainders, ProbeChoice,
    testing::Values(
        // One column under both samples (remainders 0 to 19): that column.
        ChoiceCase{Probe::Top, 0, true, true, 1}, ChoiceCase{Probe::Top, 19, true, true, 1},
        // Samples in two columns (20 to 30).
        ChoiceCase{Probe::Top, 20, true, true, 1}, ChoiceCase{Probe::Top, 24, true, true, 1},
        ChoiceCase{Probe::Top, 25, true, true, 2}, ChoiceCase{Probe::Top, 30, true, true, 2},
        ChoiceCase{Probe::Top, 22, true, false, 1}, ChoiceCase{Probe::Top, 22, false, true, 2},
        ChoiceCase{Probe::Top, 30, true, false, 1}, ChoiceCase{Probe::Top, 20, false, true, 2},
        ChoiceCase{Probe::Top, 22, false, false, 0},
        // Both samples in the next column again (31 to 34).
        ChoiceCase{Probe::Top, 31, false, true, 2}, ChoiceCase{Probe::Top, 34, false, true, 2},
        ChoiceCase{Probe::Bottom, 10, true, true, 1}, ChoiceCase{Probe::Bottom, 24, true, true, 1},
        ChoiceCase{Probe::Bottom, 25, true, true, 2}, ChoiceCase{Probe::Bottom, 21, true, false, 1},
        ChoiceCase{Probe::Bottom, 29, false, true, 2}, ChoiceCase{Probe::Bottom, 33, false, true, 2},
        // Left and right: one row under both samples for 0 to 21, two rows for 22 to 27.
        ChoiceCase{Probe::Left, 0, true, true, 1}, ChoiceCase{Probe::Left, 21, true, true, 1},
        ChoiceCase{Probe::Left, 22, true, true, 1}, ChoiceCase{Probe::Left, 24, true, true, 1},
        ChoiceCase{Probe::Left, 25, true, true, 2}, ChoiceCase{Probe::Left, 27, true, true, 2},
        ChoiceCase{Probe::Left, 23, true, false, 1}, ChoiceCase{Probe::Left, 27, true, false, 1},
        ChoiceCase{Probe::Left, 22, false, true, 2}, ChoiceCase{Probe::Left, 28, false, true, 2},
        ChoiceCase{Probe::Left, 34, false, true, 2}, ChoiceCase{Probe::Left, 25, false, false, 0},
        ChoiceCase{Probe::Right, 5, true, true, 1}, ChoiceCase{Probe::Right, 24, true, true, 1},
        ChoiceCase{Probe::Right, 25, true, true, 2}, ChoiceCase{Probe::Right, 22, true, false, 1},
        ChoiceCase{Probe::Right, 27, true, false, 1}, ChoiceCase{Probe::Right, 26, false, true, 2},
        ChoiceCase{Probe::Right, 30, false, true, 2}),
    caseName);

// The chosen cell need not be a sampled one: with only the first sample solid the top
// probe tests the column of the ball's left edge, with only the second that of its
// right edge. Both edges lie in the sampled columns here, so an empty third column
// must never be reported; a stone in it is not what the probe looks at.
TEST(Probes, OnlyTheChosenCellActs) {
    PlayWorld world(rulesOnly);
    Game& g = *world.game;
    clearGrid(g);
    world.placeBall(35 * 4 + 26, 35 * 6 + 30, true);  // samples in columns 4 and 5
    g.grid[5][6] = 11;
    g.grid[6][6] = 12;  // column 6 is beyond the ball: never touched
    g.checkCollisions();
    EXPECT_EQ(g.ballColour, 2);
    EXPECT_EQ(g.grid[6][6], 12);
}

struct ReactionCase {
    const char* name;
    int x, y;
    int column, row;  // the wall
    bool startUp;
    int ballUp;       // expected afterwards
    int ballX;        // expected afterwards
};

class ProbeReaction : public testing::TestWithParam<ReactionCase> {};

// Top and bottom turn the ball; left and right set it 6 pixels off where it was two
// frames ago (the sprite's previous position), never changing y.
TEST_P(ProbeReaction, BallBouncesOffTheSide) {
    const ReactionCase& c = GetParam();
    PlayWorld world(rulesOnly);
    Game& g = *world.game;
    clearGrid(g);
    g.grid[c.column][c.row] = StoneWall;
    world.placeBall(300, 300, c.startUp);
    g.ball.setPosition(200, 300);
    g.ball.setPosition(250, 300);  // x() 250, previousX() 200: the frame before last
    g.ballX = c.x;
    g.ballY = c.y;
    g.checkCollisions();
    EXPECT_EQ(g.ballUp, c.ballUp);
    EXPECT_EQ(g.ballX, c.ballX);
    EXPECT_EQ(g.ballY, c.y);
    EXPECT_EQ(g.hitFrames, 10);
    ASSERT_EQ(g.events.size(), 1);
    EXPECT_EQ(g.events.begin()->kind, PlayEventKind::Bounce);
}

INSTANTIATE_TEST_SUITE_P(Sides, ProbeReaction,
                         testing::Values(ReactionCase{"Top", 180, 35 * 4 + 30, 5, 4, true, 0, 180},
                                         ReactionCase{"Bottom", 180, 35 * 4 + 20, 5, 5, false, 1, 180},
                                         ReactionCase{"Left", 35 * 5 + 32, 35 * 4 + 2, 5, 4, true, 1, 206},
                                         ReactionCase{"Right", 35 * 5 + 16, 35 * 4 + 2, 6, 4, false, 0, 194}),
                         [](const auto& info) { return info.param.name; });

// Beyond the grid lies wall: a level with an open border bounces the ball at the edge
// of the grid instead of reading outside it.
TEST(Probes, OutsideTheGridReadsAsWall) {
    PlayWorld world(rulesOnly);
    Game& g = *world.game;
    clearGrid(g);
    const PlayState state = g.playState();
    EXPECT_EQ(cellAt(state, -1, 5), StoneWall);
    EXPECT_EQ(cellAt(state, 19, 5), StoneWall);
    EXPECT_EQ(cellAt(state, 5, -1), StoneWall);
    EXPECT_EQ(cellAt(state, 5, 19), StoneWall);
    EXPECT_EQ(cellAt(state, 18, 18), 0);
    world.placeBall(-80, 300, true);
    g.checkCollisions();
    EXPECT_EQ(g.hitFrames, 10);
    world.placeBall(19 * 35 + 2, 300, true);
    g.hitFrames = 0;
    g.checkCollisions();
    EXPECT_EQ(g.hitFrames, 10);
}

// A level with its border open: the ball runs off the left of the grid while the
// key is held and is kept there by the walls beyond; nothing is read out of bounds.
TEST(Probes, OpenBorderKeepsTheBallNearTheGrid) {
    PlayWorld world(rulesOnly);
    std::vector<Row> rows(17, Row(18, '0'));
    world.writeLevelFile(1, levelText(100, 5, 5, 50, 0, rows));
    world.setUpRules(1);
    Game& g = *world.game;
    for (int row = 0; row <= 16; ++row) g.grid[0][row] = 0;  // open the left border too
    world.press(true, false);
    world.frames(2000);
    EXPECT_GE(g.ballX, -35 - 21);
    EXPECT_LE(g.ballX, 35);
    EXPECT_GE(g.ballY, 36);
    EXPECT_LE(g.ballY, 537);
}

// --- The events of one frame: the fullest frames the rules make fit the list, and a
// list that would overflow stops a debug build instead of losing an event. ---
std::vector<PlayEventKind> eventKinds(const PlayEvents& events) {
    std::vector<PlayEventKind> list;
    for (const PlayEvent& event : events) list.push_back(event.kind);
    return list;
}

struct FullFrame {
    const char* name;
    char upperRight;  // cell (6, 5); the other three of the block are red stones
    std::vector<PlayEventKind> expected;
};

class FullestFrames : public testing::TestWithParam<FullFrame> {};

// A red ball in the middle of a block of four stones: each of the four probes meets
// its own stone of the block, and all their events are kept in order.
TEST_P(FullestFrames, EveryProbeActsAndEveryEventIsKept) {
    const FullFrame& c = GetParam();
    std::vector<std::string> inner(15, std::string(16, '0'));
    inner[4][4] = inner[5][4] = inner[5][5] = '1';  // (5, 5), (5, 6), (6, 6)
    inner[4][5] = c.upperRight;
    PlayWorld world(rulesOnly);
    world.writeLevelFile(1, levelText(50, 10, 300 / 6, 300 / 6, 0, framed(inner)));
    world.setUpRules(1);
    Game& g = *world.game;
    // Rising to (196, 199): 21 and 24 pixels into cell (5, 5), so the ball covers all four.
    world.placeBall(196, 202, true);
    g.playRules();
    ASSERT_LE(g.events.size(), PlayEvents::Capacity);
    EXPECT_EQ(eventKinds(g.events), c.expected);
    for (int column : {5, 6})
        for (int row : {5, 6})
            if (g.grid[column][row] == StoneColourFirst) ADD_FAILURE() << "stone left at " << column << ", " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FullestFrames,
    testing::Values(FullFrame{"FourStonesCleared", '1',
                              {PlayEventKind::Bounce, PlayEventKind::StoneCleared, PlayEventKind::Bounce,
                               PlayEventKind::StoneCleared, PlayEventKind::Bounce, PlayEventKind::StoneCleared,
                               PlayEventKind::Bounce, PlayEventKind::StoneCleared}},
                    FullFrame{"ThreeClearedThenTheDeath", '>',
                              {PlayEventKind::Bounce, PlayEventKind::StoneCleared, PlayEventKind::Bounce,
                               PlayEventKind::StoneCleared, PlayEventKind::Bounce, PlayEventKind::StoneCleared,
                               PlayEventKind::Bounce, PlayEventKind::BallDied}}),
    [](const auto& info) { return info.param.name; });

TEST(PlayEventsDeathTest, OneEventMoreThanAFrameCanMakeStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build (NDEBUG); the sanitizer build keeps them";
#else
    PlayEvents events;
    for (int i = 0; i < PlayEvents::Capacity; ++i) events.add({.kind = PlayEventKind::Bounce});
    EXPECT_EQ(events.size(), PlayEvents::Capacity);
    EXPECT_DEATH(events.add({.kind = PlayEventKind::StoneCleared}), "more events than its rules can");
#endif
}

// --- The rules as a pure function: a plain state and the frame's steering in, the
// changed state and the frame's events out; no game, display or keyboard. ---

// A closed level: walls all round, nothing inside; the ball rising at (300, 317) in
// colour 0, placed there in the last two frames too, just under row 8 (280 to 314).
PlayState openField() {
    PlayState state;
    for (int i = 0; i < GridSize; ++i) {
        state.grid[0][i] = state.grid[17][i] = StoneWall;
        state.grid[i][0] = state.grid[i][16] = StoneWall;
    }
    state.ballX = state.placedX = state.placedBeforeX = 300;
    state.ballY = state.placedY = state.placedBeforeY = 317;
    state.ballUp = 1;
    state.stonesLeft = 5;
    state.timeLeft = 100;
    state.lives = 3;
    state.level = 1;
    return state;
}

struct RuleCase {
    const char* name;
    void (*arrange)(PlayState&);
    FrameInput input;
    void (*expect)(PlayState&);  // the state the frame must leave, from the one before
    std::vector<PlayEventKind> events;
};

class PureRules : public testing::TestWithParam<RuleCase> {};

TEST_P(PureRules, ChangeTheStateAsTheFrameDoes) {
    const RuleCase& c = GetParam();
    PlayState state = openField();
    c.arrange(state);
    PlayState expected = state;
    c.expect(expected);
    const PlayState before = state;
    const PlayEvents events = playRules(state, c.input);
    EXPECT_EQ(eventKinds(events), c.events);
    EXPECT_EQ(events.shownTime, before.timeLeft);
    EXPECT_EQ(std::memcmp(&state, &expected, sizeof state), 0)
        << "ball " << state.ballX << ", " << state.ballY << " up " << state.ballUp << " colour " << state.ballColour
        << " hit " << state.hitFrames << " score " << state.score << " stones " << state.stonesLeft << " lives "
        << state.lives << " time " << state.timeLeft;
    // The same state and steering give the same frame again.
    PlayState again = before;
    const PlayEvents eventsAgain = playRules(again, c.input);
    EXPECT_EQ(std::memcmp(&again, &state, sizeof state), 0);
    EXPECT_EQ(eventKinds(eventsAgain), eventKinds(events));
}

// The ball moves 3 pixels, and the frame remembers where it placed it.
void moved(PlayState& s, int dx, int dy) {
    s.ballX += dx;
    s.ballY += dy;
    s.placedBeforeX = s.placedX;
    s.placedBeforeY = s.placedY;
    s.placedX = s.ballX;
    s.placedY = s.ballY;
    s.timeLeft -= 1;
}

using K = PlayEventKind;

INSTANTIATE_TEST_SUITE_P(
    Frames, PureRules,
    testing::Values(
        RuleCase{"Rises", [](PlayState&) {}, {}, [](PlayState& s) { moved(s, 0, -3); }, {}},
        RuleCase{"SteersLeft", [](PlayState&) {}, {.left = true}, [](PlayState& s) { moved(s, -3, -3); }, {}},
        RuleCase{"SteersRight", [](PlayState&) {}, {.right = true}, [](PlayState& s) { moved(s, 3, -3); }, {}},
        RuleCase{"BothKeysSteerLeft", [](PlayState&) {}, {.left = true, .right = true},
                 [](PlayState& s) { moved(s, -3, -3); }, {}},
        RuleCase{"TurnsAtTheTop", [](PlayState& s) { s.ballY = 38; },
                 {}, [](PlayState& s) { s.ballUp = 0; moved(s, 0, 3); }, {K::Bounce}},
        RuleCase{"TurnsAtTheBottom", [](PlayState& s) { s.ballY = 535; s.ballUp = 0; },
                 {}, [](PlayState& s) { s.ballUp = 1; moved(s, 0, -3); }, {K::Bounce}},
        RuleCase{"TimeStaysAtItsEnd", [](PlayState& s) { s.timeLeft = -2; },
                 {}, [](PlayState& s) { moved(s, 0, -3); s.timeLeft = -2; }, {}},
        // Rising from 317 to 314, in columns 8 and 9: the top probe looks at row 8.
        RuleCase{"ClearsAStoneOfItsColour", [](PlayState& s) { s.grid[8][8] = StoneColourFirst; },
                 {}, [](PlayState& s) {
                     s.grid[8][8] = 0; s.ballUp = 0; s.hitFrames = 9; s.score += 10; s.stonesLeft -= 1;
                     moved(s, 0, -3);
                 }, {K::Bounce, K::StoneCleared}},
        RuleCase{"OnlyBouncesOffAnotherColour", [](PlayState& s) { s.grid[8][8] = StoneColourFirst + 1; },
                 {}, [](PlayState& s) { s.ballUp = 0; s.hitFrames = 9; moved(s, 0, -3); }, {K::Bounce}},
        RuleCase{"PushesAStoneOfItsColourUp", [](PlayState& s) { s.grid[8][8] = StonePushFirst; },
                 {}, [](PlayState& s) {
                     s.grid[8][8] = 0; s.grid[8][7] = StonePushFirst; s.ballUp = 0; s.hitFrames = 9;
                     moved(s, 0, -3);
                 }, {K::Bounce, K::StonePushed}},
        RuleCase{"TakesAChangersColour", [](PlayState& s) { s.grid[8][8] = StoneChangerFirst + 2; },
                 {}, [](PlayState& s) { s.ballColour = 2; s.ballUp = 0; s.hitFrames = 9; moved(s, 0, -3); },
                 {K::Bounce}},
        RuleCase{"DiesOnADeathStone", [](PlayState& s) { s.grid[8][8] = StoneDeath; },
                 {}, [](PlayState& s) {
                     s.ballColour = 10; s.lives -= 1; s.ballUp = 0; s.hitFrames = 9; moved(s, 0, -3);
                 }, {K::Bounce, K::BallDied}},
        // Steered right into a wall in column 9 (from 315): set back 6 pixels left of
        // where the ball was placed two frames ago.
        RuleCase{"SetBackFromASideWall", [](PlayState& s) {
                     s.grid[9][8] = s.grid[9][9] = StoneWall; s.ballX = s.placedX = 294; s.placedBeforeX = 291;
                 },
                 {.right = true}, [](PlayState& s) {
                     s.ballX = 291 - 6 - 3; s.hitFrames = 9; moved(s, 3, -3);
                 }, {K::Bounce}},
        RuleCase{"HitPoseRunsDown", [](PlayState& s) { s.hitFrames = 5; },
                 {}, [](PlayState& s) { s.hitFrames = 4; moved(s, 0, -3); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The death says where the ball was placed, for the picture to erase it there, and
// whether it took the last ball.
TEST(PureRules, DeathTellsWhereTheBallWasAndWhetherTheGameIsOver) {
    for (const int lives : {3, 1}) {
        PlayState state = openField();
        state.grid[8][8] = StoneDeath;
        state.placedBeforeX = 303;
        state.placedBeforeY = 306;
        state.placedY = 303;
        state.lives = lives;
        const PlayEvents events = playRules(state, {});
        ASSERT_EQ(events.size(), 2);
        const PlayEvent& death = *(events.begin() + 1);
        EXPECT_EQ(death.kind, PlayEventKind::BallDied);
        EXPECT_EQ(death.gameOver, lives == 1);
        EXPECT_EQ(death.shownX, 300);
        EXPECT_EQ(death.shownY, 303);
        EXPECT_EQ(death.shownBeforeX, 303);
        EXPECT_EQ(death.shownBeforeY, 306);
        EXPECT_EQ(state.lives, lives - 1);
    }
}

}  // namespace
