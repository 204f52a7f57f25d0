// SPDX-License-Identifier: GPL-3.0-or-later
// The intro and the ending story: the counts of their steps, Knoddel's hops, the
// pauses, the texts and the hand-over.
#include <gtest/gtest.h>

#include <map>

#include "display/display.h"
#include "screen_world.h"

using namespace screens_test;

namespace {

// Plays the intro and the ending from their first step to the hand-over and checks the course they
// took. `runStory()` drives the world and keeps one `Call` per pass; `callsPerStep()`, `firstOf()`
// and `lastOf()` then pick counts, positions and times out of that list, so a test can look back
// at a story that is already over. Tests about pixels, single texts or Escape drive the world
// directly and stop at the step they need. Counts of calls stand for lengths in frames, while the
// pauses are measured on the clock.
struct Call {
    std::int32_t step;  // the step the call ran
    int x;              // Knoddel after the call
    int y;
    int frame;
    std::int32_t screenX;
    std::uint32_t time;
};

// Runs a story from its step 0 until it hands over, one record per call.
std::vector<Call> runStory(ScreenWorld& world, ScreenState story) {
    world.game->setScreenState(story);
    world.game->screenStep = 0;
    std::vector<Call> calls;
    // The limit of 5000 calls ends a story that sticks; the test then fails on the screen state it
    // expects next.
    while (world.game->screenState() == story && calls.size() < 5000) {
        // Read before the pass, because the pass may move the step on; position, frame and time
        // are taken after it.
        const std::int32_t step = world.game->screenStep;
        world.pass();
        const Sprite& knoddel = world.game->ball;
        calls.push_back({step, knoddel.x(), knoddel.y(), knoddel.frame(), world.game->screenValue, world.now()});
    }
    return calls;
}

// A step that no call began with has no entry, so `at()` throws for it and `count()` gives 0.
std::map<std::int32_t, int> callsPerStep(const std::vector<Call>& calls) {
    std::map<std::int32_t, int> count;
    for (const Call& call : calls) count[call.step] += 1;
    return count;
}

// The step must occur in the list. The result refers into `calls`, which has to outlive it.
const Call& lastOf(const std::vector<Call>& calls, std::int32_t step) {
    const Call* last = nullptr;
    for (const Call& call : calls)
        if (call.step == step) last = &call;
    return *last;
}
const Call& firstOf(const std::vector<Call>& calls, std::int32_t step) {
    for (const Call& call : calls)
        if (call.step == step) return call;
    // Without a match the last record stands in, so the list must not be empty.
    return calls.back();
}

int effectCount(const ScreenWorld& world, int effect) {
    int n = 0;
    for (const SoundCall& call : world.audio.calls) n += call.call == "effect" && call.id == effect;
    return n;
}

TEST(IntroStory, CountsHopsAndPauses) {
    ScreenWorld world;
    const std::vector<Call> calls = runStory(world, ScreenIntro);
    ASSERT_EQ(world.game->screenState(), ScreenMenu);
    const auto count = callsPerStep(calls);
    EXPECT_EQ(count.at(0), 1);
    EXPECT_EQ(count.at(1), 1);
    EXPECT_EQ(count.at(2), 500) << "the opening wait";
    EXPECT_EQ(count.at(3), 101) << "the first hop";
    EXPECT_EQ(count.at(4), 99) << "the second hop";
    EXPECT_EQ(count.at(9), 178) << "the fall";
    EXPECT_EQ(count.at(10), 1);

    // Where the hops start and end.
    EXPECT_EQ(firstOf(calls, 3).x, 653);
    // From x = 653 to 453 is 200 pixels over the 100 gaps between 101 records, on average 2 pixels
    // a call.
    EXPECT_EQ(firstOf(calls, 3).y, 288);
    EXPECT_EQ(lastOf(calls, 3).x, 453);
    EXPECT_EQ(lastOf(calls, 3).y, 303);
    // y grows downwards, so the highest point is the smallest y; 1000 lies below every position on
    // the way.
    int highest = 1000;
    for (const Call& call : calls)
        if (call.step == 3) highest = std::min(highest, call.y);
    EXPECT_EQ(highest, 100) << "the first hop reaches its base line";
    EXPECT_EQ(lastOf(calls, 4).x, 354);
    EXPECT_EQ(lastOf(calls, 4).y, 297);
    EXPECT_EQ(lastOf(calls, 9).screenX, -1);
    // The fall starts from x = 355, and 355 - 2 * 178 = -1 matches the 178 calls counted above.
    EXPECT_EQ(lastOf(calls, 9).x, -1);

    // Looking about: frames 1, 0, 1, 2 after pauses of 1000, 500, 1000, 500 ms, each
    // timed from the stamp of the step before. Times are read after each call's flip,
    // so they are good to a frame either way.
    const struct {
        std::int32_t step;
        std::uint32_t pause;
        int frameAfter;
    } looks[] = {{5, 1000, 1}, {6, 500, 0}, {7, 1000, 1}, {8, 500, 2}};
    for (const auto& look : looks) {
        const Call& first = firstOf(calls, look.step);
        const Call& last = lastOf(calls, look.step);
        // Measured from the last call of the step before, since that call set the stamp. For a
        // pause of 1000 ms the bounds below accept 984 to 1033.
        const std::uint32_t lasted = last.time - lastOf(calls, look.step - 1).time;
        EXPECT_EQ(first.x, 355);
        EXPECT_EQ(first.y, 300);
        EXPECT_GT(lasted, look.pause - 17) << look.step;
        EXPECT_LT(lasted, look.pause + 34) << look.step;
        EXPECT_EQ(last.frame, look.frameAfter) << look.step;
        // The old frame must still show on the step's first call, so the look changes at the end
        // of the pause and not at its start.
        EXPECT_NE(first.frame, look.frameAfter) << look.step;
    }
    EXPECT_EQ(effectCount(world, EffectStoryLanding), 2);
    EXPECT_EQ(effectCount(world, EffectStoryJump), 1);
    // The end stops all sound and hands the menu its first step in the same pass.
    bool stopped = false;
    for (const SoundCall& call : world.audio.calls) stopped |= call.call == "stopAll";
    EXPECT_TRUE(stopped);
    EXPECT_EQ(world.game->screenStep, 1);
    EXPECT_NE(world.game->killSprites[0].sheetSurface().surface(), nullptr) << "the menu's buttons now";
}

TEST(IntroStory, RhymeStaysFromTheStartAndTheLastLineComesWithTheFall) {
    ScreenWorld world;
    world.game->setScreenState(ScreenIntro);
    world.passes(2);
    // Text, x and y, all as strings so that one array holds them. The umlauts are single bytes,
    // and the literals are split after them because a hex escape swallows every hex digit that
    // follows: unsplit, the "e" after \xDF would become part of the number.
    const char* rhyme[][3] = {
        {"Im ganzen gro\xDF" "en Spielzeugland,war unser Knoddel wohlbekannt.", "180", "10"},
        {"Nur ein Problem, das hatte er,er war neugierig gar sehr.", "210", "30"},
        {"Eines Tages fand er doch,ein fremdes unbekanntes Loch.", "205", "50"},
        {"Und so voller Tatendrang,n\xE4" "hert er sich dem L\xF6" "chlein an.", "205", "70"},
    };
    for (const auto& line : rhyme) {
        int onPages = 0;
        for (const TextCall& call : world.text.calls)
            onPages += call.text == line[0] && call.x == std::stoi(line[1]) && call.y == std::stoi(line[2]) && !call.transparent;
        // One call for each of the two pages, so the lines stay visible whichever page a flip
        // shows.
        EXPECT_EQ(onPages, 2) << line[0];
    }
    EXPECT_EQ(world.visible(100, 100), IntroPictureColour);
    EXPECT_EQ(world.visible(649, 449), IntroPictureColour);
    // The picture ends at x = 649; the next column is still black.
    EXPECT_EQ(world.visible(650, 449), 0u);

    const std::string lastLine = "Und mit viel Get\xF6" "se,rutscht er in die b\xF6" "se Welt.";
    // Drops the rhyme's calls, so that what is counted from here on belongs to the later steps.
    world.clearTexts();
    world.passUntil([&] { return world.game->screenStep == 9; });
    EXPECT_FALSE(world.hasText(lastLine, 205, 500, false));
    world.passes(10);
    int drawn = 0;
    for (const TextCall& call : world.textsOn(backBuffer)) drawn += call.text == lastLine;
    // Ten passes of the fall give ten calls, all for the back page: the line is drawn anew in each
    // frame, unlike the rhyme.
    EXPECT_EQ(drawn, 10);
    EXPECT_TRUE(world.textsOn(primarySurface).empty());
}

TEST(IntroStory, KnoddelRisesFromBehindTheMask) {
    ScreenWorld world;
    world.game->setScreenState(ScreenIntro);
    world.passUntil([&] { return world.game->screenStep == 3; });
    world.passes(3);
    // At (647, 272) he stands right of the picture, behind the mask from x = 650.
    const Sprite& knoddel = world.game->ball;
    // His left edge must be clear of the mask first, or the pixel checks below would prove
    // nothing.
    ASSERT_LT(knoddel.x(), 650);
    EXPECT_EQ(world.visible(knoddel.x(), knoddel.y() + 10), KnoddelColour);
    EXPECT_EQ(world.visible(655, knoddel.y() + 10), MaskColour);
}

TEST(IntroStory, EscapeLeavesForTheMenuWithThePicturesStillHeld) {
    ScreenWorld world;
    world.game->setScreenState(ScreenIntro);
    // Two passes of set-up and 48 of the 500 waiting ones, so Escape comes in the middle of the
    // opening wait.
    world.passes(50);
    world.escape();
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_NE(world.game->ball.sheetSurface().surface(), nullptr);
    world.passes(3);
    // The menu builds up over the abandoned intro in its usual three frames.
    EXPECT_EQ(world.visible(225, 200), ButtonHighlightColour);
}

TEST(IntroStory, MissingPicturesKeepTheTiming) {
    ScreenWorld world(WorldOptions{false});
    const std::vector<Call> calls = runStory(world, ScreenIntro);
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    const auto count = callsPerStep(calls);
    EXPECT_EQ(count.at(2), 500);
    EXPECT_EQ(count.at(3), 101);
    EXPECT_EQ(count.at(9), 178);
    // Shows that pictures really failed to load, so the equal counts above mean something.
    EXPECT_FALSE(world.boxes().empty());
}

TEST(EndingStory, HopLandsBesideTheHoleAndTheMoralStaysTenSeconds) {
    ScreenWorld world;
    // A score above zero, to see that it survives the story and reaches the name entry.
    world.game->score = 1234;
    const std::vector<Call> calls = runStory(world, ScreenEnding);
    ASSERT_EQ(world.game->screenState(), ScreenHighscores);
    const auto count = callsPerStep(calls);
    EXPECT_EQ(count.at(3), 101) << "the jump";
    EXPECT_EQ(lastOf(calls, 3).x, 402);
    EXPECT_EQ(lastOf(calls, 3).y, 295);
    EXPECT_EQ(firstOf(calls, 3).x, 202);
    EXPECT_EQ(firstOf(calls, 3).y, 437);
    int highest = 1000;
    for (const Call& call : calls)
        if (call.step == 3) highest = std::min(highest, call.y);
    EXPECT_EQ(highest, 190);
    // `runStory()` notes the step a pass begins with, so a step that runs on within the same pass
    // leaves no record.
    EXPECT_EQ(count.count(5), 0u) << "step 5 runs inside the landing call";
    EXPECT_EQ(count.at(4), 1);

    // Times are read after each call's flip: good to a frame either way.
    const std::uint32_t pause = lastOf(calls, 2).time - lastOf(calls, 1).time;
    EXPECT_GT(pause, 1000u - 17);
    EXPECT_LT(pause, 1000u + 34);
    // From the landing call, which also runs step 5, to the last call of step 6.
    const std::uint32_t moral = lastOf(calls, 6).time - lastOf(calls, 4).time;
    EXPECT_GT(moral, 10000u - 17);
    EXPECT_LT(moral, 10000u + 34);

    const char* lines[] = {"Und liebe Kinder die Moral von der Geschicht,",
                           "   in fremden L\xF6" "chern spiel man nicht !!!"};
    for (int i = 0; i < 2; ++i) {
        int drawn = 0;
        for (const TextCall& call : world.text.calls)
            drawn += call.text == lines[i] && call.x == 220 && call.y == 500 + 20 * i && !call.transparent;
        EXPECT_EQ(drawn, 2) << "once on each page: " << lines[i];
    }
    EXPECT_EQ(effectCount(world, EffectStoryLanding), 1);
    // The music of the ending, after everything else was stopped.
    bool endingMusic = false;
    for (const SoundCall& call : world.audio.calls) endingMusic |= call.call == "music" && call.id == MusicEnding;
    EXPECT_TRUE(endingMusic);
    // The highscore screens start at once, in the same pass, with the score kept.
    EXPECT_EQ(world.game->score, 1234);
    // Step 0 of the highscore screens has already run inside the last call of the story.
    EXPECT_EQ(world.game->screenStep, 1);
    world.passes(2);
    EXPECT_EQ(world.game->screenStep, 12) << "the score reaches the empty table: the name entry is next";
}

TEST(EndingStory, KnoddelsPictureNeverChanges) {
    ScreenWorld world;
    const std::vector<Call> calls = runStory(world, ScreenEnding);
    // Unlike the intro, where he looks about through frames 0 to 2, he keeps frame 0 here. The
    // assertion stops at the first wrong call rather than reporting every one after it.
    for (const Call& call : calls) ASSERT_EQ(call.frame, 0);
}

}  // namespace
