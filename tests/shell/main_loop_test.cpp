// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "play/game.h"
#include "platform/random.h"
#include "support/fake_machine.h"
#include "shell/game_main.h"

namespace {

struct MainLoop : testing::Test {
    fake::Machine machine;
    std::unique_ptr<Game> game = std::make_unique<Game>();

    void SetUp() override { machine.openDisplay(); }
};

// Runs the loop in play on the machine until its window closes; by default the first
// flip is due 12 ms after the current reading.
void runPlayUntil(fake::Machine& machine, Game& game, std::uint32_t closeAt,
                  std::optional<std::uint32_t> deadline = {}) {
    game.setScreenState(ScreenPlay);
    machine.closeAt(closeAt);
    EXPECT_EQ(runMainLoop(game, deadline.value_or(machine.now() + 12)), 0);
    EXPECT_EQ(machine.log().clockCreeps, 0u) << "the loop spun instead of sleeping";
}

// The flip returns at the display's next refresh; the next one begins on the first
// reading more than 12 ms after that return. A display of 1000 Hz returns a flip
// 1 ms on, one of 60 Hz at the next 16 or 17 ms boundary, so that every refresh flips.
TEST(MainLoopPace, PlayFlipsOnlyWhenMoreThanTwelveMillisecondsHavePassed) {
    struct Case {
        std::uint32_t start;
        int refreshHz;
    };
    const Case cases[] = {
        {1000000, 1000},
        {1000000, 200},
        {1000000, 60},
        {0xFFFFFF00u, 1000},  // across the clock's wrap
        {0xFFFFFFF8u, 60},
    };
    for (const Case& c : cases) {
        fake::Machine machine({.clockStart = c.start, .refreshHz = c.refreshHz});
        machine.openDisplay();
        auto game = std::make_unique<Game>();
        runPlayUntil(machine, *game, c.start + 600);
        const auto& flips = machine.log().flipTimes;
        ASSERT_GE(flips.size(), 10u) << c.start;
        EXPECT_EQ(flips[0], machine.backend.refreshesAfter(c.start + 13, 1)) << c.refreshHz;
        for (std::size_t i = 1; i < flips.size(); ++i) {
            EXPECT_EQ(flips[i], machine.backend.refreshesAfter(flips[i - 1] + 13, 1))
                << c.refreshHz << " Hz, flip " << i;
        }
        // One play frame follows every flip; the last flip's frame may be cut off by the close.
        EXPECT_GE(game->playFrames + 1, flips.size());
        EXPECT_LE(game->playFrames, flips.size());
    }
}

TEST_F(MainLoop, APendingFrameRunsBeforeTheFirstFlip) {
    game->frameReady = true;
    const std::uint32_t start = machine.now();
    machine.closeAt(start + 1);
    game->setScreenState(ScreenPlay);
    runMainLoop(*game, start + 12);
    EXPECT_EQ(game->playFrames, 1u);
    EXPECT_TRUE(machine.log().flipTimes.empty());
}

TEST_F(MainLoop, AfterAScreenTheFirstPlayFlipIsAlreadyDue) {
    const std::uint32_t deadline = machine.now() + 12;
    machine.waitUntil(machine.now() + 500);  // the screens took their time
    const std::uint32_t now = machine.now();
    runPlayUntil(machine, *game, now + 1, deadline);
    ASSERT_FALSE(machine.log().flipTimes.empty());
    EXPECT_EQ(machine.log().flipTimes[0], machine.backend.refreshesAfter(now, 1));
}

TEST_F(MainLoop, TheCloseButtonDestroysTheWindowAndReleasesTheDisplay) {
    runPlayUntil(machine, *game, machine.now() + 40);
    EXPECT_EQ(machine.log().windowDestroys, 1);
    EXPECT_EQ(machine.log().displayCloses, 1);
    EXPECT_EQ(directDraw, nullptr);
    EXPECT_EQ(primarySurface, nullptr);
    EXPECT_FALSE(quitPosted()) << "the loop takes the quit message";
}

TEST_F(MainLoop, MessagesComeFirstAndAPauseStopsThePlay) {
    const std::uint32_t start = machine.now();
    machine.backend.dialogs().keepBoxesOpenFor(1000);  // each box stays open for a second
    for (int i = 0; i < 3; ++i) machine.pressAt(start + 100, "F1");
    runPlayUntil(machine, *game, start + 4000);
    ASSERT_EQ(machine.boxes().size(), 3u);
    // The three boxes follow each other with no flip between them.
    const auto& flips = machine.log().flipTimes;
    for (std::uint32_t time : flips) {
        EXPECT_FALSE(time > start + 100 && time <= start + 3100) << "flip at +" << time - start;
    }
    // Play then goes on at once: the first flip after the pause is already due.
    bool resumed = false;
    for (std::uint32_t time : flips) resumed = resumed || time == machine.backend.refreshesAfter(start + 3100, 1);
    EXPECT_TRUE(resumed);
}

TEST_F(MainLoop, OutsidePlayTheLoopRestsWhenAPassNeitherFlipsNorTakesTime) {
    // A state that no screen answers: every pass does nothing at all. The loop must
    // still let the clock run until the window closes, and never flip on its own.
    game->setScreenState(10);
    const std::uint32_t start = machine.now();
    machine.closeAt(start + 300);
    const std::uint64_t flipsBefore = flipCount();
    EXPECT_EQ(runMainLoop(*game, start + 12), 0);
    EXPECT_EQ(machine.log().clockCreeps, 0u) << "the loop spun instead of sleeping";
    EXPECT_EQ(machine.now(), start + 300);
    EXPECT_EQ(flipCount(), flipsBefore);
    EXPECT_TRUE(machine.log().flipTimes.empty());
    EXPECT_EQ(game->playFrames, 0u);
}

TEST(StartUp, FailuresEndTheStartWithTheirMessages) {
    struct Case {
        const char* name;
        void (*breakIt)(fake::Machine&);
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"no window", [](fake::Machine& m) { m.faults().noWindow = true; }, {"Fehler beim Erzeugen des Fenster"}},
        {"no display",
         [](fake::Machine&) {
             platform::Services s = platform::services();
             s.display = nullptr;
             platform::install(s);
         },
         {"Fehler beim Anlegen des DirectDraw-Objekts", "Fehler beim Erzeugen von Direktdraw"}},
        {"no mode",
         [](fake::Machine& m) { m.faults().noDisplayMode = true; },
         {"Fehler beim Setzen des Kooperationsebene", "Fehler beim Erzeugen von Direktdraw"}},
        {"no primary page",
         [](fake::Machine& m) { m.faults().noPrimaryPage = true; },
         {"Fehler beim Anlegen der prim\xE4ren Oberfl\xE4" "che", "Fehler beim Erzeugen von Direktdraw"}},
        {"no back page",
         [](fake::Machine& m) { m.faults().noBackPage = true; },
         {"Fehler beim Anlegen des Puffers", "Fehler beim Erzeugen von Direktdraw"}},
        {"no performance counter",
         [](fake::Machine& m) { m.faults().noPerformanceCounter = true; },
         {"Fehler beim Erzeugen FRAMEConter"}},
    };
    for (const Case& c : cases) {
        fake::Machine machine;
        auto game = std::make_unique<Game>();
        c.breakIt(machine);
        EXPECT_EQ(gameMain(*game, {}), 0) << c.name;
        std::vector<std::string> shown;
        for (const auto& box : machine.boxes()) {
            shown.push_back(box.text);
            EXPECT_EQ(box.caption, "Error");
        }
        EXPECT_EQ(shown, c.boxes) << c.name;
        EXPECT_TRUE(machine.audio.loads.empty()) << c.name << ": the sounds come after the display";
        EXPECT_EQ(machine.log().keyboardOpens, 0) << c.name;
    }
}

TEST(StartUp, SetsUpWindowSoundAndKeyboardThenRunsTheLogos) {
    fake::Machine machine;
    auto game = std::make_unique<Game>();
    game->score = 77;
    game->screenStep = 5;
    machine.closeAt(machine.now());  // closed at once: the first pass quits
    EXPECT_EQ(gameMain(*game, {}), 0);
    EXPECT_EQ(machine.log().title, "Knoddel");
    EXPECT_TRUE(machine.log().cursorHidden);
    EXPECT_EQ(machine.audio.loads.size(), 12u);
    EXPECT_EQ(machine.log().keyboardOpens, 1);
    EXPECT_GE(machine.log().keyboardAcquires, 1);
    EXPECT_EQ(game->screenState(), ScreenLogos);
    EXPECT_EQ(game->screenStep, 0);
    EXPECT_EQ(game->score, 0);
    EXPECT_TRUE(machine.boxes().empty());
}

TEST(StartUp, TheServicesAreSetUpInTheirOrder) {
    fake::Machine machine;
    auto game = std::make_unique<Game>();
    machine.audio.failing.push_back("media/intro3.sfx");  // one load attempt only
    machine.closeAt(machine.now());
    gameMain(*game, {});
    const std::vector<std::string> expected = {"window", "display", "cursor", "counter", "sound", "keyboard"};
    EXPECT_EQ(machine.log().setUp, expected);
}

TEST(StartUp, AGivenSeedSeedsTheRandomGenerator) {
    platform::srand(42);
    const int expected = platform::rand();
    fake::Machine machine;
    auto game = std::make_unique<Game>();
    machine.closeAt(machine.now());
    StartOptions options;
    options.seed = 42;
    gameMain(*game, options);
    EXPECT_EQ(platform::rand(), expected);
}

}  // namespace
