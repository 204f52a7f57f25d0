// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "play_world.h"
#include "sound/sound_table.h"

using namespace play_test;

namespace {


// inner[r - 1][c - 1] is the cell (c, r) of the play area.
void writeLevel(PlayWorld& world, const std::vector<std::string>& inner, int stones = 10, int ballX = 300,
                int ballY = 300, int colour = 0, int time = 50) {
    // The file stores the start position in units of six pixels, so other positions are rounded
    // down: 142 / 6 is 23, which stands for 138. Tests that need such a position call placeBall
    // after the set-up.
    world.writeLevelFile(1, levelText(time, stones, ballX / 6, ballY / 6, colour, framed(inner)));
}

// Column and row count from 1 and are not checked, so inner must already have that row and be wide
// enough.
void put(std::vector<std::string>& inner, int column, int row, char value) { inner[row - 1][column - 1] = value; }

// What the frame shows of the rules that ran since the last time.
void present(Game& g) {
    // Clearing comes after showing. Tests that call the game's methods directly add to this same
    // list, and the next call here would otherwise play the earlier events again.
    g.presentEvents();
    g.events.clear();
}

// The start position is not in the list: the first entry is the x after one frame. Keys pressed
// before the call stay held.
std::vector<int> ballXOverFrames(PlayWorld& world, int count) {
    std::vector<int> xs;
    for (int i = 0; i < count; ++i) {
        world.frames(1);
        xs.push_back(world.game->ballX);
    }
    return xs;
}

// Holding a key into a wall: the ball is thrown back 12 pixels from where it moved
// (6 beyond where it was two frames before), then creeps back 3 pixels a frame.
TEST(Walls, SideContactSetsTheBallBackTwelvePixels) {
    PlayWorld world(rulesOnly);
    writeLevel(world, {}, 10, 564, 300);
    world.setUpRules(1);
    world.press(false, true);
    // From 564 the ball creeps to 573; the fourth frame would reach 576 and sets it back 12, to
    // 564, so the pattern repeats every four frames. The eighth frame is a contact again, which is
    // why hitFrames still stands at its full 9.
    EXPECT_EQ(ballXOverFrames(world, 8), (std::vector<int>{567, 570, 573, 564, 567, 570, 573, 564}));
    EXPECT_EQ(world.game->hitFrames, 9);

    writeLevel(world, {}, 10, 48, 300);
    world.setUpRules(1);
    world.press(true, false);
    // To the left the step after 36 gives 33, and 33 + 12 is 45.
    EXPECT_EQ(ballXOverFrames(world, 9), (std::vector<int>{45, 42, 39, 36, 45, 42, 39, 36, 45}));
}

TEST(Walls, NoKeyBouncesBetweenTheTurningPoints) {
    PlayWorld world(rulesOnly);
    writeLevel(world, {}, 10, 300, 300);
    world.setUpRules(1);
    // Both limits start outside the field so that the first frame replaces them. At 3 pixels a
    // frame the climb from 300 to 36 takes 88 frames and a sweep of 501 pixels takes 167, so 800
    // frames leave room for the four turns.
    int lowest = 1000, highest = -1000, turns = 0, lastUp = world.game->ballUp;
    for (int i = 0; i < 800; ++i) {
        world.frames(1);
        lowest = std::min(lowest, world.game->ballY);
        highest = std::max(highest, world.game->ballY);
        turns += world.game->ballUp != lastUp;
        lastUp = world.game->ballUp;
        ASSERT_EQ(world.game->ballX, 300);
    }
    EXPECT_EQ(lowest, 36);
    EXPECT_EQ(highest, 537);
    EXPECT_GE(turns, 4);
    EXPECT_EQ(world.game->hitFrames, 0);  // the turning points are no stone contact
}

// A ball rising from y 150 meets the cell above row 4 on its fourth frame.
struct ContactCase {
    const char* name;
    // The cell's value is the character's code less that of '0', and the characters after '9'
    // carry on the count: ';' is 59 - 48 = 11, '?' is 63 - 48 = 15.
    char value;        // in cell (5, 3)
    int ballColour;    // before
    int colourAfter;
    int cellAfter;
    int score;
};

class RisingContact : public testing::TestWithParam<ContactCase> {};

TEST_P(RisingContact, BouncesDownAndActs) {
    const ContactCase& c = GetParam();
    PlayWorld world(rulesOnly);
    writeLevel(world, withCell(5, 3, c.value), 10, 180, 150, c.ballColour);
    world.setUpRules(1);
    // Stopping one frame short shows that the contact falls exactly on the fourth. By then the
    // ball has gone from 150 to 138, and 138 / 35 is 3, the row of the cell under test.
    world.frames(3);
    EXPECT_EQ(world.game->ballUp, 1);
    world.frames(1);
    Game& g = *world.game;
    EXPECT_EQ(g.ballUp, 0);
    EXPECT_EQ(g.ballY, 138);
    EXPECT_EQ(g.ballColour, c.colourAfter);
    EXPECT_EQ(g.grid[5][3], c.cellAfter);
    EXPECT_EQ(g.score, c.score);
    EXPECT_EQ(world.audio.effectCount(EffectBounce), 1);
    // The hit pose for nine frames, this one included, then the falling pose.
    std::vector<int> frames{g.ball.frame()};
    for (int i = 0; i < 9; ++i) {
        world.frames(1);
        frames.push_back(g.ball.frame());
    }
    // A colour has three consecutive frames in the ball's sheet, falling first and hit third:
    // colour 2 gives 6 and 8. The colour after the contact counts, because a changer has acted by
    // the time the pose is read.
    const int hit = 3 * c.colourAfter + 2, falling = 3 * c.colourAfter;
    EXPECT_EQ(frames, (std::vector<int>{hit, hit, hit, hit, hit, hit, hit, hit, hit, falling}));
    // Fourteen frames after the contact, a count that simply ran down from 9 would be below 0.
    world.frames(5);
    EXPECT_EQ(g.hitFrames, 1);  // it rests at 1 between contacts
}

// A changer sets the colour to its value less 9, so 11 gives colour 2. A colour stone belongs to
// its value less 1, so '2' is cleared by a ball of colour 1 and survives colour 0. The case names
// become part of the test names and must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, RisingContact,
                         testing::Values(ContactCase{"ChangerToColour2", ';', 0, 2, 11, 0},
                                         ContactCase{"ChangerToColour0", '9', 3, 0, 9, 0},
                                         ContactCase{"ChangerToColour3", '<', 1, 3, 12, 0},
                                         ContactCase{"Wall", '=', 1, 1, 13, 0},
                                         ContactCase{"OddValue", '?', 1, 1, 15, 0},
                                         ContactCase{"StoneOfAnotherColour", '2', 0, 0, 2, 0},
                                         ContactCase{"StoneOfItsColour", '2', 1, 1, 0, 10},
                                         ContactCase{"PushStoneOfAnotherColour", '5', 1, 1, 5, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(ColourStones, BreakUpRunsFifteenStepsAndOneMore) {
    PlayWorld world(rulesOnly);
    writeLevel(world, withCell(5, 3, '1'), 3, 180, 150, 0);
    world.setUpRules(1);
    world.frames(4);
    Game& g = *world.game;
    EXPECT_EQ(g.grid[5][3], 0);
    EXPECT_EQ(g.stonesLeft, 2);
    EXPECT_EQ(g.score, 10);
    EXPECT_EQ(world.audio.effectCount(EffectStoneRemoved), 1);
    EXPECT_EQ(world.audio.effectCount(EffectLevelDone), 0);
    // Clearing sets the slot to 15 and the same frame takes the first step, so 14 is the first
    // value seen. -1 marks a free slot, whose sprite keeps its last frame.
    std::vector<int> frames{g.killSprites[0].frame()}, steps{g.killSteps[0]};
    for (int i = 0; i < 17; ++i) {
        world.frames(1);
        frames.push_back(g.killSprites[0].frame());
        steps.push_back(g.killSteps[0]);
    }
    // Frames of steps 1 to 15, the sixteenth step, then the slot stays free.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4}));
    EXPECT_EQ(steps, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -1, -1}));
    EXPECT_EQ(g.killSprites[0].x(), 175);
    EXPECT_EQ(g.killSprites[0].y(), 105);
    for (int i = 1; i < KillSlots; ++i) EXPECT_EQ(g.killSteps[i], -1);
}

// The top probe clears the last stone, the bottom probe another one: the level ends,
// and the second stone still scores, taking the count below zero.
TEST(ColourStones, StonesAfterTheLastStillScore) {
    PlayWorld world(rulesOnly);
    auto inner = withCell(5, 4, '1');
    put(inner, 5, 5, '1');
    // The number of stones to clear comes from the file, not from the map: two stones lie here,
    // but the count starts at 1.
    writeLevel(world, inner, 1);
    world.setUpRules(1);
    // Row 4 ends at y 174 and row 5 starts at 175, so a ball at 160 reaches into both.
    world.placeBall(180, 160, true);
    world.frames(1);
    Game& g = *world.game;
    EXPECT_EQ(g.grid[5][4], 0);
    EXPECT_EQ(g.grid[5][5], 0);
    EXPECT_EQ(g.stonesLeft, -1);
    EXPECT_EQ(g.score, 20);
    EXPECT_EQ(g.screenState(), ScreenNextLevel);
    // The level ends when the count lands on exactly 0. The second stone takes it on to -1, so the
    // sound is not played again.
    EXPECT_EQ(world.audio.effectCount(EffectLevelDone), 1);
    EXPECT_EQ(g.killSteps[0], 14);
    EXPECT_EQ(g.killSteps[1], 14);
}

// The first stone takes the count from 0 to -1, past the one value that ends a level, so play goes
// on.
TEST(ColourStones, CountOfZeroIsNeverWon) {
    PlayWorld world(rulesOnly);
    writeLevel(world, withCell(5, 3, '1'), 0, 180, 150, 0);
    world.setUpRules(1);
    world.frames(4);
    EXPECT_EQ(world.game->grid[5][3], 0);
    EXPECT_EQ(world.game->stonesLeft, -1);
    EXPECT_EQ(world.game->screenState(), ScreenPlay);
}

struct PushCase {
    const char* name;
    int column, row;  // the stone
    int ballX, ballY;
    bool up, left, right;
    // Counted from 1: the frame in which the ball pushes the stone.
    int contactFrame;
    int targetColumn, targetRow;
    int steps;
};

class Pushes : public testing::TestWithParam<PushCase> {};

TEST_P(Pushes, StoneMovesAwayFromTheBall) {
    const PushCase& c = GetParam();
    PlayWorld world(rulesOnly);
    // A push stone answers to the colour that is its value less 5, so '7' needs a ball of colour
    // 2.
    writeLevel(world, withCell(c.column, c.row, '7'), 10, c.ballX, c.ballY, 2);
    world.setUpRules(1);
    Game& g = *world.game;
    world.placeBall(c.ballX, c.ballY, c.up);
    world.press(c.left, c.right);
    // With a contactFrame of 1 no frame runs and the check sees the set-up. In the case Left the
    // ball goes from x 178 to 175, still column 5 (175 / 35), and then to 172, which lies in
    // column 4.
    world.frames(c.contactFrame - 1);
    EXPECT_EQ(g.grid[c.column][c.row], 7);
    world.frames(1);
    // With the key still held the ball could meet the stone again and push it on before the glide
    // has run out.
    world.press(false, false);
    // The grid changes at once; the glide follows.
    EXPECT_EQ(g.grid[c.column][c.row], 0);
    EXPECT_EQ(g.grid[c.targetColumn][c.targetRow], 7);
    EXPECT_EQ(world.audio.effectCount(EffectStonePushed), 1);
    std::vector<int> steps{g.pushSteps[0]};
    for (int i = 0; i < c.steps; ++i) {
        world.frames(1);
        steps.push_back(g.pushSteps[0]);
    }
    // The contact frame already takes one step, so a glide of 5 reads 4, 3, 2, 1, 0 and then -1
    // for the free slot.
    std::vector<int> expected;
    for (int left = c.steps - 1; left >= -1; --left) expected.push_back(left);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(g.pushSprites[0].x(), 35 * c.targetColumn);
    EXPECT_EQ(g.pushSprites[0].y(), 35 * c.targetRow);
    EXPECT_EQ(g.pushSprites[0].frame(), 2);  // the colour the stone has
    EXPECT_EQ(g.pushSteps[1], -1);
}

// Down glides over 10 steps, the other directions over 5.
INSTANTIATE_TEST_SUITE_P(Directions, Pushes,
                         testing::Values(PushCase{"Up", 5, 3, 180, 142, true, false, false, 1, 5, 2, 5},
                                         PushCase{"Down", 5, 6, 180, 186, false, false, false, 1, 5, 7, 10},
                                         PushCase{"Left", 4, 5, 178, 180, true, true, false, 2, 3, 5, 5},
                                         PushCase{"Right", 6, 5, 186, 180, true, false, true, 1, 7, 5, 5}),
                         [](const auto& info) { return info.param.name; });

struct BlockedCase {
    const char* name;
    char stone;
    char behind;  // in cell (5, 2)
    int ballColour;
};

class BlockedPush : public testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedPush, OnlyBounces) {
    const BlockedCase& c = GetParam();
    PlayWorld world(rulesOnly);
    auto inner = withCell(5, 3, c.stone);
    // In the first two cases the ball's colour fits and the occupied cell stops the push. In the
    // last two '0' leaves the cell empty, so the colour alone must stop it.
    put(inner, 5, 2, c.behind);
    writeLevel(world, inner, 10, 180, 142);
    world.setUpRules(1);
    Game& g = *world.game;
    // This has to follow the set-up, which takes the ball's colour from the level file.
    g.ballColour = c.ballColour;
    world.placeBall(180, 142, true);
    world.frames(1);
    EXPECT_EQ(g.grid[5][3], c.stone - '0');
    EXPECT_EQ(g.grid[5][2], c.behind - '0');
    EXPECT_EQ(g.ballUp, 0);
    EXPECT_EQ(g.pushSteps[0], -1);
    EXPECT_EQ(world.audio.effectCount(EffectStonePushed), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedPush,
                         testing::Values(BlockedCase{"WallBehind", '5', '=', 0}, BlockedCase{"StoneBehind", '5', '1', 0},
                                         BlockedCase{"OtherColour", '6', '0', 0},
                                         BlockedCase{"ColourTenAfterDeath", '5', '0', 10}),
                         [](const auto& info) { return info.param.name; });

// The stone is solid at its new cell at once: it can be pushed again before its first
// glide has arrived, and a third push with both glides busy still moves it.
TEST(PushStones, PushedAgainBeforeArrival) {
    PlayWorld world(rulesOnly);
    writeLevel(world, withCell(5, 5, '5'));
    world.setUpRules(1);
    Game& g = *world.game;
    g.ballColour = 0;
    // The arguments are the cell the stone leaves, the cell it enters and the length of the glide.
    // The grid changes inside the call, so the next one can start from the cell just reached.
    g.pushStone(5, 5, 5, 4, 5);
    g.pushStone(5, 4, 5, 3, 5);
    g.pushStone(5, 3, 5, 2, 5);
    EXPECT_EQ(g.events.size(), 3);
    // The glides start here, not in pushStone. No frame runs afterwards, so both slots still hold
    // the full 5.
    present(g);
    EXPECT_EQ(g.grid[5][2], 5);
    EXPECT_EQ(g.grid[5][3] + g.grid[5][4] + g.grid[5][5], 0);
    EXPECT_EQ(g.pushSteps[0], 5);
    EXPECT_EQ(g.pushSteps[1], 5);
}

// --- With pictures: what the stone layer and the pages show. ---

platform::Pixel cellPixel(const Surface& picture, int column, int row) {
    // These pictures cover the play area without its frame, so cell (1, 1) begins at 0 and cell
    // (5, 3) is read at (150, 80). On the pages, which include the frame, the same cell is read at
    // (185, 115).
    return picture.surface()->pixel(35 * (column - 1) + 10, 35 * (row - 1) + 10);
}

TEST(StonePictures, SetUpPaintsRemovableStonesOnTheLayerAndTheRestIntoThePicture) {
    PlayWorld world;
    auto inner = withCell(2, 2, '1');
    put(inner, 3, 2, '5');
    put(inner, 4, 2, '9');
    put(inner, 5, 2, ':');
    put(inner, 6, 2, '=');
    put(inner, 7, 2, '>');
    put(inner, 8, 2, '?');  // no frame for 15: nothing painted, yet solid
    writeLevel(world, inner);
    world.startGame(1);
    Game& g = *world.game;
    const platform::Pixel levelColour = frameColour(SheetLevel, 1);
    // Values 1, 5 and 9 go onto the layer and leave the level picture below untouched. The sheet
    // counts from 0, so value 9 shows frame 8.
    for (int column = 2; column <= 4; ++column) {
        const int value = g.grid[column][2];
        EXPECT_EQ(cellPixel(g.stoneLayer, column, 2), frameColour(SheetStones, value - 1)) << value;
        EXPECT_EQ(cellPixel(g.levelPicture, column, 2), levelColour) << value;
    }
    for (int column = 5; column <= 7; ++column) {
        const int value = g.grid[column][2];
        EXPECT_EQ(cellPixel(g.stoneLayer, column, 2), 0u) << value;
        EXPECT_EQ(cellPixel(g.levelPicture, column, 2), frameColour(SheetStones, value - 1)) << value;
    }
    EXPECT_EQ(cellPixel(g.stoneLayer, 8, 2), 0u);
    EXPECT_EQ(cellPixel(g.levelPicture, 8, 2), levelColour);
    EXPECT_EQ(cellPixel(g.stoneLayer, 9, 2), 0u);
    // The first frame lays the layer over the play area of the back page.
    world.frames(1);
    EXPECT_EQ(backBuffer->pixel(35 * 2 + 10, 35 * 2 + 10), frameColour(SheetStones, 0));
    EXPECT_EQ(backBuffer->pixel(35 * 5 + 10, 35 * 2 + 10), frameColour(SheetStones, 9));
}

TEST(StonePictures, ClearedStoneLeavesTheLayerEvenWithAllAnimationsBusy) {
    PlayWorld world;
    auto inner = withCell(2, 2, '1');
    put(inner, 3, 2, '1');
    writeLevel(world, inner);
    world.startGame(1);
    Game& g = *world.game;
    g.ballColour = 0;

    g.clearColourStone(2, 2);
    present(g);
    EXPECT_EQ(cellPixel(g.stoneLayer, 2, 2), 0u);
    EXPECT_EQ(g.killSteps[0], 15);

    // With no slot free the stone goes without an animation, but layer, grid and score must still
    // change. The values saved below show that a running animation is not taken over.
    for (int& steps : g.killSteps) steps = 7;
    const int frame = g.killSprites[0].frame(), x = g.killSprites[0].x(), older = g.killSprites[0].olderX();
    ASSERT_EQ(cellPixel(g.stoneLayer, 3, 2), frameColour(SheetStones, 0));
    g.clearColourStone(3, 2);
    present(g);
    EXPECT_EQ(cellPixel(g.stoneLayer, 3, 2), 0u);
    EXPECT_EQ(g.grid[3][2], 0);
    EXPECT_EQ(g.score, 20);
    for (int steps : g.killSteps) EXPECT_EQ(steps, 7);
    EXPECT_EQ(g.killSprites[0].frame(), frame);
    EXPECT_EQ(g.killSprites[0].x(), x);
    EXPECT_EQ(g.killSprites[0].olderX(), older);
}

TEST(StonePictures, PushedStoneJoinsTheLayerWhenItArrives) {
    PlayWorld world;
    writeLevel(world, withCell(5, 3, '6'), 10, 180, 142, 1);
    world.startGame(1);
    Game& g = *world.game;
    world.placeBall(180, 142, true);
    // The ball was moved by hand, so what lies under it is taken anew from the level picture. That
    // picture lacks the frame, hence 35 less than the page position.
    g.ball.saveBackground(g.levelPicture.surface(), 180 - 35, 142 - 35);
    world.frames(1);
    ASSERT_EQ(g.grid[5][2], 6);
    EXPECT_EQ(cellPixel(g.stoneLayer, 5, 3), 0u);  // erased at once
    EXPECT_EQ(cellPixel(g.stoneLayer, 5, 2), 0u);  // not there yet
    // The push frame left 4 steps and these three leave 1. The stone is painted onto the layer
    // when the count reaches 0, a frame before the slot becomes free at -1.
    world.frames(3);
    EXPECT_EQ(cellPixel(g.stoneLayer, 5, 2), 0u);
    world.frames(1);  // the glide's last step
    EXPECT_EQ(g.pushSteps[0], 0);
    EXPECT_EQ(cellPixel(g.stoneLayer, 5, 2), frameColour(SheetPush, 1));
    EXPECT_EQ(backBuffer->pixel(35 * 5 + 10, 35 * 2 + 10), frameColour(SheetPush, 1));
    EXPECT_EQ(cellPixel(g.stoneLayer, 5, 3), 0u);
}

// A ball that starts on a push stone and is steered left shoves it aside and meets it
// again before its glide has ended: once with a step of the glide to go, once in the
// frame after it arrived. Wherever the second push catches it, the stone's picture ends at its last
// cell alone; the cells it passed show the level picture on both pages.
struct CaughtGlide {
    const char* name;
    int stoneColumn, stoneRow;
    int ballX, ballY;
    int catchFrame;        // of the second push, counting from 0
    int stepsLeftWhenCaught;
    // The cells reached by the first and by the second push.
    Cell middle, last;
};

class CaughtGlides : public testing::TestWithParam<CaughtGlide> {};

// Compares the whole cell, 35 * 35 = 1225 pixels, because a remnant of a glide can lie at its edge
// where a single probe would miss it.
int cellPixelsOff(platform::Image* page, Cell cell, const platform::Image& expected) {
    int count = 0;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x)
            count += page->pixel(35 * cell.column + x, 35 * cell.row + y) !=
                     expected.pixel(35 * (cell.column - 1) + x, 35 * (cell.row - 1) + y);
    return count;
}

TEST_P(CaughtGlides, StonePushedAgainWhileItGlidesLeavesNoPictureBehind) {
    const CaughtGlide& c = GetParam();
    PlayWorld world;
    writeLevel(world, withCell(c.stoneColumn, c.stoneRow, '5'), 10, c.ballX, c.ballY, 0);
    world.startGame(1);
    Game& g = *world.game;
    std::vector<int> pushFrames;
    world.press(true, false);
    // The left key stays held. 24 frames also let the second glide end: a push down in frame 5
    // leaves 9 steps and frees its slot in frame 15.
    for (int frame = 0; frame < 24; ++frame) {
        // Read before the frame changes it. The push in frame 0 leaves 4 and frames 1 to 3 bring
        // that to 1, which frame 4 finds; frame 5 would find 0.
        const int stepsBefore = g.pushSteps[0];
        world.frames(1);
        if (!g.events.contains(PlayEventKind::StonePushed)) continue;
        pushFrames.push_back(frame);
        if (frame == c.catchFrame) {
            EXPECT_EQ(stepsBefore, c.stepsLeftWhenCaught);
        }
    }
    ASSERT_EQ(pushFrames, (std::vector<int>{0, c.catchFrame}));
    ASSERT_EQ(g.grid[c.last.column][c.last.row], 5);
    EXPECT_EQ(g.pushSteps[0], -1);
    EXPECT_EQ(g.pushSteps[1], -1);

    const platform::Image& level = *g.levelPicture.surface();
    EXPECT_EQ(cellPixel(g.stoneLayer, c.middle.column, c.middle.row), 0u);
    EXPECT_EQ(cellPixel(g.stoneLayer, c.last.column, c.last.row), frameColour(SheetPush, 0));
    // A remnant may be left on one page alone, so both are checked.
    for (platform::Image* page : {backBuffer, primarySurface}) {
        SCOPED_TRACE(page == backBuffer ? "back page" : "shown page");
        EXPECT_EQ(cellPixelsOff(page, {c.stoneColumn, c.stoneRow}, level), 0);
        EXPECT_EQ(cellPixelsOff(page, c.middle, level), 0);
        EXPECT_EQ(page->pixel(35 * c.last.column + 17, 35 * c.last.row + 17), frameColour(SheetPush, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Catches, CaughtGlides,
                         testing::Values(CaughtGlide{"WithAStepToGo", 15, 14, 528, 492, 4, 1, {14, 14}, {13, 14}},
                                         CaughtGlide{"RightAfterItArrived", 15, 5, 528, 174, 5, 0, {14, 5}, {14, 6}}),
                         [](const auto& info) { return info.param.name; });

TEST(StonePictures, PushWithBothGlidesBusyMovesThePictureAtOnce) {
    PlayWorld world;
    writeLevel(world, withCell(5, 5, '8'));
    world.startGame(1);
    Game& g = *world.game;
    g.pushSteps[0] = g.pushSteps[1] = 3;
    g.pushSprites[0].setFrame(1);
    ASSERT_EQ(cellPixel(g.stoneLayer, 5, 5), frameColour(SheetStones, 7));
    // pushStone does not ask for the colour: the ball has 0 and this stone answers to 8 - 5 = 3. A
    // caller has to compare them first.
    g.pushStone(5, 5, 6, 5, 5);
    present(g);
    EXPECT_EQ(cellPixel(g.stoneLayer, 5, 5), 0u);
    EXPECT_EQ(cellPixel(g.stoneLayer, 6, 5), frameColour(SheetPush, 3));
    EXPECT_EQ(g.grid[6][5], 8);
    EXPECT_EQ(g.pushSteps[0], 3);
    EXPECT_EQ(g.pushSprites[0].frame(), 1);
}

}  // namespace
