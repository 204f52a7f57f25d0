// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "play_world.h"
#include "sound/sound_table.h"

using namespace play_test;

namespace {

void writeLevel(PlayWorld& world, int fileNumber, const std::vector<std::string>& inner, int stones = 10,
                int time = 50, int ballX = 300, int ballY = 300) {
    world.writeLevelFile(fileNumber, levelText(time, stones, ballX / 6, ballY / 6, 0, framed(inner)));
}

// Texts come back in the order they were drawn. Without a target both pages count, so a text drawn
// on each of them is listed twice.
std::vector<std::string> textsAt(const RecordingText& text, int x, int y, const platform::Image* target = nullptr) {
    std::vector<std::string> out;
    for (const TextCall& call : text.calls)
        if (call.x == x && call.y == y && (target == nullptr || call.target == target)) out.push_back(call.text);
    return out;
}

TEST(TimeBonus, TwentyLeftPaysTwentySevenAndShowsElevenTwoZero) {
    PlayWorld world;
    writeLevel(world, 1, {});
    writeLevel(world, 2, {}, 10, 77);
    world.startGame(1);
    Game& g = *world.game;
    // 20 frames make three rounds of 9: the time goes to 11, to 2 and then to 0 instead of -7,
    // while the score climbs from 50 to 59, 68 and 77.
    g.timeLeft = 20;
    g.score = 50;
    g.setScreenState(ScreenNextLevel);
    world.text.calls.clear();
    const int flips = world.flips();
    // 1 asks for the next level, with bonus and extra life; 0, used further down, starts the same
    // level again without them.
    g.startLevel(1);
    EXPECT_EQ(world.flips(), flips + 1);  // the finished level shown before the count
    // The blanks after a number cover what is left of a longer one at the same place, as when 2
    // follows 11.
    EXPECT_EQ(textsAt(world.text, 700, 150, primarySurface), (std::vector<std::string>{"11    ", "2    ", "0    "}));
    EXPECT_EQ(textsAt(world.text, 700, 150, backBuffer), (std::vector<std::string>{"11    ", "2    ", "0    "}));
    // The fourth text, 77 once more, comes from the side panel drawn for the new level.
    EXPECT_EQ(textsAt(world.text, 700, 100, backBuffer),
              (std::vector<std::string>{"59    ", "68    ", "77    ", "77    "}));
    EXPECT_EQ(g.score, 77);
    EXPECT_EQ(g.lives, 4);
    EXPECT_EQ(g.level, 2);
    // The file gives the time in hundreds of frames, so 77 becomes 7700.
    EXPECT_EQ(g.timeLeft, 7700);
    EXPECT_EQ(g.screenState(), ScreenPlay);
}

struct BonusCase {
    int timeLeft;
    int bonus;
};

class Bonus : public testing::TestWithParam<BonusCase> {};

// 9 points for every started 9 frames; nothing once the time has run out, but the
// extra life all the same.
TEST_P(Bonus, PaysForEveryStartedNineFrames) {
    PlayWorld world({true, false});
    // No play comes before the call, so the score afterwards is the bonus alone.
    world.game->level = 1;
    world.game->timeLeft = GetParam().timeLeft;
    world.game->lives = 2;
    world.game->startLevel(1);
    EXPECT_EQ(world.game->score, GetParam().bonus);
    EXPECT_EQ(world.game->lives, 3);
    EXPECT_EQ(world.game->level, 2);
}

// The time is divided by 9 and rounded up: 10 makes 2 rounds and 18 points, 20 makes 3 and 27.
// 12600 is exactly 1400 rounds, so it pays as many points as there are frames.
INSTANTIATE_TEST_SUITE_P(Times, Bonus,
                         testing::Values(BonusCase{-2, 0}, BonusCase{0, 0}, BonusCase{1, 9}, BonusCase{8, 9},
                                         BonusCase{9, 9}, BonusCase{10, 18}, BonusCase{20, 27},
                                         BonusCase{12600, 12600}));

TEST(LevelTransition, LastLevelLeadsToTheEndingWithoutBonusOrLife) {
    PlayWorld world;
    writeLevel(world, 9, {});
    world.startGame(14);
    Game& g = *world.game;
    EXPECT_EQ(g.level, 14);
    // A bonus paid by mistake would show: 400 frames make 45 started rounds, or 405 points on top
    // of the 300.
    g.score = 300;
    g.timeLeft = 400;
    g.screenStep = 4;
    g.setScreenState(ScreenNextLevel);
    world.text.calls.clear();
    g.startLevel(1);
    EXPECT_EQ(g.screenState(), ScreenEnding);
    EXPECT_EQ(g.screenStep, 0);
    EXPECT_EQ(g.score, 300);
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.level, 14);
    EXPECT_EQ(g.timeLeft, 400);
    EXPECT_TRUE(world.text.calls.empty());
}

struct PanelCase {
    int level;
    const char* placeName;
};

class SidePanel : public testing::TestWithParam<PanelCase> {};

// Score, lives and the level's place name, on both pages.
TEST_P(SidePanel, ShowsScoreLivesAndPlace) {
    PlayWorld world({true, false});
    // Level and file numbers differ, so all files are written instead of working out which ones a
    // case reads.
    for (int file = 1; file <= LastLevel; ++file)
        world.writeLevelFile(file, levelText(0, 1, 40, 40, 0, framed({"1"})));  // no time bonus
    Game& g = *world.game;
    // The panel is reached from the level before. Level 1 has none, so there a single step leads
    // from 0 to 1; the other cases first load the earlier level with 0 and then move on with 1.
    g.level = GetParam().level - 1;
    g.score = 1234;
    g.lives = 5;
    // -2 pays no bonus for a first step and the 0 in the files none for a second, so 1234 reaches
    // the panel unchanged. The lives do grow on the way, which is why the expected text is built
    // from g.lives.
    g.timeLeft = -2;
    g.startLevel(g.level == 0 ? 1 : 0);
    if (GetParam().level > 1) g.startLevel(1);
    std::vector<std::string> back;
    for (const TextCall& call : world.text.calls)
        if (call.target == backBuffer && !call.transparent) back.push_back(call.text);
    // With fewer than three texts, end() - 3 below would point before the start of the vector.
    ASSERT_GE(back.size(), 3u);
    const std::vector<std::string> tail(back.end() - 3, back.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"1234    ", std::to_string(g.lives) + "    ", GetParam().placeName}));
    EXPECT_STREQ(g.placeName, GetParam().placeName);
    EXPECT_EQ(textsAt(world.text, 650, 250, primarySurface).back(), GetParam().placeName);
}

// The names hold one byte for each letter, \xE4 being an a umlaut, and are compared byte by byte;
// saving them as UTF-8 would break the match.
INSTANTIATE_TEST_SUITE_P(Places, SidePanel,
                         testing::Values(PanelCase{1, "\xC4k\xE4smylly"}, PanelCase{3, "Kirche Lauka"},
                                         PanelCase{4, "M\xFChle Lauka"}, PanelCase{6, "P\xF6nts\xF6"},
                                         PanelCase{7, "\xC4k\xE4smylly"}, PanelCase{13, "Inari"},
                                         PanelCase{14, "Jyv\xE4skyl\xE4"}));

TEST(NewGame, StartsAtTheFirstLevelWithFreshCounters) {
    PlayWorld world;
    writeLevel(world, 7, {}, 10, 33);  // level 5 reads level7.dat
    Game& g = *world.game;
    // Leftovers of an earlier game, all different from what a new one must start with.
    g.score = 999;
    g.lives = 1;
    g.level = 9;
    world.startGame(5);
    EXPECT_EQ(g.level, 5);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.timeLeft, 3300);
    EXPECT_EQ(g.screenState(), ScreenPlay);
    // Guards the two indexed reads below. The order matters: stopping everything after the music
    // has started would silence the new game.
    ASSERT_GE(world.audio.calls.size(), 2u);
    EXPECT_EQ(world.audio.calls[0].call, "stopAll");
    EXPECT_EQ(world.audio.calls[1].call, "music");
    EXPECT_EQ(world.audio.calls[1].id, MusicGame);
    EXPECT_TRUE(world.boxTexts().empty());
    for (int steps : g.killSteps) EXPECT_EQ(steps, -1);
    for (int steps : g.pushSteps) EXPECT_EQ(steps, -1);
}

// Reported once, then back to the menu: staying in the new game would try again, with
// the same boxes, on every pass.
TEST(NewGame, FailedPictureIsReportedOnceAndLeadsBackToTheMenu) {
    PlayWorld world;
    releaseDisplay();  // no surface can be made now
    Game& g = *world.game;
    g.setScreenState(ScreenNewGame);
    g.screenStep = 5;
    // A new game that succeeds sets 3 lives, so the 0 still found below shows that the counters
    // were left alone.
    g.lives = 0;
    g.newGame();
    EXPECT_EQ(g.screenState(), ScreenMenu);
    EXPECT_EQ(g.screenStep, 0);
    EXPECT_EQ(g.lives, 0);
    // The literal is split after \xE4 because the c that follows is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(world.boxTexts(), (std::vector<std::string>{"Fehler bei anlegen der Oberfl\xE4" "che",
                                                              "Fehler beim Anlegen des Sprite",
                                                              "Fehler beim Anlegen des Ball-Sprite"}));
    EXPECT_TRUE(world.audio.calls.empty());
}

TEST(LevelSetUp, MissingPictureIsReportedAndPlayGoesOn) {
    PlayWorld world({true, false});
    writeLevel(world, 1, {});
    world.startGame(1);
    EXPECT_EQ(world.game->screenState(), ScreenPlay);
    // The same message comes from several places, so the boxes are counted rather than compared as
    // a list.
    int missing = 0;
    for (const std::string& box : world.boxTexts()) missing += box == "Fehler beim Laden des Bildes";
    EXPECT_GE(missing, 2);  // the sheets of the new game and the level's own picture
    world.frames(10);
    EXPECT_EQ(world.game->playFrames, 10u);
}

// The time shows every ninth frame, down to 0, and then stays as it is while the
// count rests at -2.
TEST(LevelTime, ShownEveryNinthFrameDownToZero) {
    PlayWorld world;
    writeLevel(world, 1, {}, 10, 1);
    world.startGame(1);
    world.text.calls.clear();
    // A time of 1 is 100 frames, and the first frame leaves 99. The multiples of 9 from 99 down to
    // 0 make twelve texts, and 130 frames run well past the last.
    world.frames(130);
    EXPECT_EQ(textsAt(world.text, 700, 150, primarySurface),
              (std::vector<std::string>{"99    ", "90    ", "81    ", "72    ", "63    ", "54    ", "45    ", "36    ",
                                        "27    ", "18    ", "9    ", "0    "}));
    EXPECT_EQ(textsAt(world.text, 700, 150, backBuffer).size(), 12u);
    EXPECT_EQ(world.game->timeLeft, -2);
}

TEST(LevelTime, TimeOfZeroShowsZeroAtOnce) {
    PlayWorld world;
    writeLevel(world, 1, {}, 10, 0);
    world.startGame(1);
    world.text.calls.clear();
    world.frames(1);
    EXPECT_EQ(textsAt(world.text, 700, 150, primarySurface), (std::vector<std::string>{"0    "}));
    // Long enough for a display that repeated every ninth frame to add more texts.
    world.frames(40);
    EXPECT_EQ(textsAt(world.text, 700, 150, primarySurface).size(), 1u);
    EXPECT_EQ(world.game->timeLeft, -2);
}

// --- Ball death and game over. ---

// After the death's last flip the game rests, and on the last life shows "Game Over"
// for a while before that.
constexpr std::uint32_t DeathRestMs = 500;
// On the last life both rests add up, 5000 + 500 ms on top of the time for the flips.
constexpr std::uint32_t GameOverMs = 5000;

// The ball rises from y 150 into the death stone at (5, 3) on its fourth frame.
TEST(BallDeath, WithLivesLeftTheLevelStartsAgain) {
    PlayWorld world;
    auto inner = withCell(5, 3, '>');
    // Rows come first here and count from 0, so this is the cell that the grid calls [5][7].
    inner[6][4] = '1';
    writeLevel(world, 1, inner, 5, 50, 180, 150);
    world.startGame(1);
    Game& g = *world.game;
    g.grid[5][7] = 0;  // a stone cleared before the death
    g.score = 40;
    world.frames(3);
    const std::uint32_t before = world.now();
    const int flips = world.flips();
    world.frames(1);
    EXPECT_EQ(g.screenState(), ScreenRestartLevel);
    EXPECT_EQ(g.lives, 2);
    EXPECT_EQ(g.ballColour, 10);
    EXPECT_EQ(g.deathSteps, 0);
    EXPECT_EQ(g.ballDeath.frame(), 8);
    EXPECT_EQ(world.flips() - flips, 1 + 50);  // the frame's own flip and one per death step
    EXPECT_EQ(world.now(), world.afterFlips(before, 51) + DeathRestMs);
    EXPECT_EQ(world.audio.effectCount(EffectBallDeath), 1);
    EXPECT_EQ(world.audio.effectCount(EffectGameOver), 0);
    // The ball's frame is three times its colour plus the pose, so colour 10 starts at 30.
    EXPECT_GE(g.ball.frame(), 30);  // colour 10: beyond the sheet, no ball drawn

    // The map is read anew, so the cleared stone is back and the time is 50 * 100 again, while the
    // score and the reduced lives carry over.
    g.startLevel(0);
    EXPECT_EQ(g.screenState(), ScreenPlay);
    EXPECT_EQ(g.level, 1);
    EXPECT_EQ(g.lives, 2);
    EXPECT_EQ(g.score, 40);
    EXPECT_EQ(g.ballColour, 0);
    EXPECT_EQ(g.grid[5][7], 1);
    EXPECT_EQ(g.timeLeft, 5000);
}

TEST(BallDeath, OnTheLastLifeTheGameIsOver) {
    PlayWorld world;
    writeLevel(world, 1, withCell(5, 3, '>'), 5, 50, 180, 150);
    world.startGame(1);
    Game& g = *world.game;
    g.lives = 1;
    g.screenStep = 6;
    world.frames(3);
    const std::uint32_t before = world.now();
    world.frames(1);
    EXPECT_EQ(g.screenState(), ScreenHighscores);
    EXPECT_EQ(g.screenStep, 0);
    EXPECT_EQ(g.lives, 0);
    EXPECT_EQ(world.now(), world.afterFlips(before, 51) + GameOverMs + DeathRestMs);
    bool gameOver = false;
    // The text must go straight to the shown page: the flips number 51 as in a death with lives
    // left, so none is added to bring up the back page.
    for (const TextCall& call : world.text.calls)
        if (call.text == "Game Over") {
            gameOver = true;
            EXPECT_EQ(call.x, 270);
            EXPECT_EQ(call.y, 250);
            EXPECT_TRUE(call.transparent);
            EXPECT_TRUE(call.outlined);
            EXPECT_EQ(call.target, primarySurface);
        }
    EXPECT_TRUE(gameOver);
    // The music stops before the game-over sound.
    std::vector<std::string> tail;
    // The bounce belongs to the same contact as the death and is left out here. stopAll is
    // recorded with id 0, hence "stopAll0" below.
    for (const SoundCall& call : world.audio.calls)
        if (call.call != "effect" || call.id != EffectBounce) tail.push_back(call.call + std::to_string(call.id));
    ASSERT_GE(tail.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(tail.end() - 3, tail.end()),
              (std::vector<std::string>{"effect" + std::to_string(EffectBallDeath), "stopAll0",
                                        "effect" + std::to_string(EffectGameOver)}));
}

// The ball straddles rows 4 and 5: the top probe meets (5, 4), the bottom one (5, 5)
// after it. One frame of the rules with these two cells and three lives.
Game& straddleForOneFrame(PlayWorld& world, char top, char bottom) {
    // The returned Game belongs to world, so the reference is valid no longer than world itself.
    auto inner = withCell(5, 4, top);
    inner[4][4] = bottom;
    writeLevel(world, 1, inner, 1);
    world.setUpRules(1);
    Game& g = *world.game;
    g.lives = 3;
    world.placeBall(180, 160, true);
    world.frames(1);
    return g;
}

TEST(BallDeath, DeathAfterTheLastStoneWins) {
    PlayWorld world({false, false});
    Game& g = straddleForOneFrame(world, '1', '>');
    EXPECT_EQ(g.stonesLeft, 0);
    EXPECT_EQ(g.score, 10);
    // The last stone asked for the next level, but the bottom probe acts later in the same frame
    // and its death replaces that state.
    EXPECT_EQ(g.screenState(), ScreenRestartLevel);
    EXPECT_EQ(g.lives, 2);
    g.startLevel(0);
    EXPECT_EQ(g.score, 10);  // no time bonus
    EXPECT_EQ(g.lives, 2);
    EXPECT_EQ(g.level, 1);
    EXPECT_EQ(g.stonesLeft, 1);
}

// The rules of that frame alone change the state and record what happened, and show
// nothing: no sound, no text, no flip, no time passing, the stone still on its layer.
// Presenting the record then plays it in order, the blocking death last.
TEST(BallDeath, RulesRecordAndTheFramePresentsInOrder) {
    PlayWorld world;
    auto inner = withCell(5, 4, '1');
    inner[4][4] = '>';
    writeLevel(world, 1, inner, 1);
    world.startGame(1);
    Game& g = *world.game;
    world.placeBall(180, 160, true);
    world.audio.calls.clear();
    world.text.calls.clear();
    const std::uint32_t before = world.now();
    const int flips = world.flips();
    const platform::Pixel stone = g.stoneLayer.surface()->pixel(35 * 4 + 10, 35 * 3 + 10);
    ASSERT_NE(stone, 0u);

    g.playRules();
    std::vector<PlayEventKind> kinds;
    for (const PlayEvent& event : g.events) kinds.push_back(event.kind);
    // For both probes the bounce is recorded before the effect of the cell, the top probe's pair
    // first.
    EXPECT_EQ(kinds, (std::vector<PlayEventKind>{PlayEventKind::Bounce, PlayEventKind::StoneCleared,
                                                 PlayEventKind::Bounce, PlayEventKind::BallDied}));
    EXPECT_TRUE(g.events.begin()[1].lastStone);
    // The event carries the score as it stood after this stone, so it can be shown later without
    // asking the game again.
    EXPECT_EQ(g.events.begin()[1].score, 10);
    EXPECT_FALSE(g.events.begin()[3].gameOver);
    EXPECT_EQ(g.lives, 2);
    EXPECT_EQ(g.screenState(), ScreenRestartLevel);
    EXPECT_TRUE(world.audio.calls.empty());
    EXPECT_TRUE(world.text.calls.empty());
    EXPECT_EQ(world.flips(), flips);
    EXPECT_EQ(world.now(), before);
    EXPECT_EQ(g.stoneLayer.surface()->pixel(35 * 4 + 10, 35 * 3 + 10), stone);

    g.presentEvents();
    std::vector<int> effects;
    // Calls of every kind are taken, so a stray stop or music call would lengthen the list. The
    // lastStone flag adds the level-done sound right after the stone's own.
    for (const SoundCall& call : world.audio.calls) effects.push_back(call.id);
    EXPECT_EQ(effects, (std::vector<int>{EffectBounce, EffectStoneRemoved, EffectLevelDone, EffectBounce,
                                         EffectBallDeath}));
    EXPECT_EQ(textsAt(world.text, 700, 100, primarySurface), (std::vector<std::string>{"10    "}));
    EXPECT_EQ(g.stoneLayer.surface()->pixel(35 * 4 + 10, 35 * 3 + 10), 0u);
    // 50 and not 51, because no whole frame ran and its own flip is missing.
    EXPECT_EQ(world.flips() - flips, 50);
    EXPECT_EQ(world.now(), world.afterFlips(before, 50) + DeathRestMs);
}

TEST(BallDeath, DeathStopsTheLaterProbes) {
    PlayWorld world({false, false});
    // The stone in (5, 5) has the ball's colour and would have been cleared for 10 points, had the
    // bottom probe still been asked.
    Game& g = straddleForOneFrame(world, '>', '1');
    EXPECT_EQ(g.stonesLeft, 1);
    EXPECT_EQ(g.grid[5][5], 1);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.screenState(), ScreenRestartLevel);
}

}  // namespace
