#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "play/game.h"
#include "platform/random.h"
#include "shell/fake_machine.h"
#include "shell/game_main.h"

namespace {

struct MainLoop : testing::Test {
    fake::Machine machine;
    std::unique_ptr<Game> game = std::make_unique<Game>();

    void SetUp() override { machine.openDisplay(); }

    // Runs the loop in play until the window closes; by default the first flip is due
    // 12 ms after the current reading.
    void runPlayUntil(std::uint32_t closeAt, std::optional<std::uint32_t> deadline = {}) {
        game->setScreenState(ScreenPlay);
        machine.window.closeAt(closeAt);
        EXPECT_EQ(runMainLoop(*game, deadline.value_or(machine.clock.time + 12)), 0);
        EXPECT_LT(machine.clock.reads, fake::Clock::SpinLimit) << "the loop spun instead of sleeping";
    }
};

TEST_F(MainLoop, PlayFlipsOnlyWhenMoreThanTwelveMillisecondsHavePassed) {
    struct Case {
        std::uint32_t start;
        std::uint32_t flipCost;
        std::uint32_t spacing;  // from the end of one flip to the end of the next
    };
    const Case cases[] = {
        {1000000, 0, 13},             // the first reading strictly later than last + 12
        {1000000, 5, 18},             // a slow flip pushes the next one back
        {0xFFFFFF00u, 0, 13},         // across the clock's wrap
        {0xFFFFFFF8u, 16, 29},
    };
    for (const Case& c : cases) {
        machine.clock.time = c.start;
        machine.display.flipCost = c.flipCost;
        machine.display.flipTimes.clear();
        game->playFrames = 0;
        game->frameReady = false;
        clearQuitMessage();
        machine.openDisplay();
        runPlayUntil(c.start + 600);
        const auto& flips = machine.display.flipTimes;
        ASSERT_GE(flips.size(), 10u) << c.start;
        EXPECT_EQ(flips[0], c.start + 13 + c.flipCost);
        for (std::size_t i = 1; i < flips.size(); ++i) {
            EXPECT_EQ(static_cast<std::uint32_t>(flips[i] - flips[i - 1]), c.spacing) << "flip " << i;
        }
        // One play frame follows every flip; the last flip's frame may be cut off by the close.
        EXPECT_GE(game->playFrames + 1, flips.size());
        EXPECT_LE(game->playFrames, flips.size());
    }
}

TEST_F(MainLoop, APendingFrameRunsBeforeTheFirstFlip) {
    game->frameReady = true;
    const std::uint32_t start = machine.clock.time;
    machine.window.closeAt(start + 1);
    game->setScreenState(ScreenPlay);
    runMainLoop(*game, start + 12);
    EXPECT_EQ(game->playFrames, 1u);
    EXPECT_TRUE(machine.display.flipTimes.empty());
}

TEST_F(MainLoop, AfterAScreenTheFirstPlayFlipIsAlreadyDue) {
    const std::uint32_t deadline = machine.clock.time + 12;
    machine.clock.time += 500;  // the screens took their time
    const std::uint32_t now = machine.clock.time;
    runPlayUntil(now + 1, deadline);
    ASSERT_FALSE(machine.display.flipTimes.empty());
    EXPECT_EQ(machine.display.flipTimes[0], now);
}

TEST_F(MainLoop, TheCloseButtonDestroysTheWindowAndReleasesTheDisplay) {
    runPlayUntil(machine.clock.time + 40);
    EXPECT_EQ(machine.window.destroys, 1);
    EXPECT_EQ(machine.display.closes, 1);
    EXPECT_EQ(directDraw, nullptr);
    EXPECT_EQ(primarySurface, nullptr);
    EXPECT_FALSE(quitPosted()) << "the loop takes the quit message";
}

TEST_F(MainLoop, MessagesComeFirstAndAPauseStopsThePlay) {
    const std::uint32_t start = machine.clock.time;
    machine.dialogs.readingTime = 1000;  // each box stays open for a second
    for (int i = 0; i < 3; ++i) machine.window.at(start + 100, platform::Key::F1);
    runPlayUntil(start + 4000);
    ASSERT_EQ(machine.dialogs.boxes.size(), 3u);
    // The three boxes follow each other with no flip between them.
    const auto& flips = machine.display.flipTimes;
    for (std::uint32_t time : flips) {
        EXPECT_FALSE(time > start + 100 && time < start + 3100) << "flip at +" << time - start;
    }
    // Play then goes on at once: the first flip after the pause is already due.
    bool resumed = false;
    for (std::uint32_t time : flips) resumed = resumed || time == start + 3100;
    EXPECT_TRUE(resumed);
}

TEST_F(MainLoop, OutsidePlayTheLoopRestsWhenAPassNeitherFlipsNorTakesTime) {
    // A state that no screen answers: every pass does nothing at all. The loop must
    // still let the clock run until the window closes, and never flip on its own.
    game->setScreenState(10);
    const std::uint32_t start = machine.clock.time;
    machine.window.closeAt(start + 300);
    const std::uint64_t flipsBefore = flipCount();
    EXPECT_EQ(runMainLoop(*game, start + 12), 0);
    EXPECT_LT(machine.clock.reads, fake::Clock::SpinLimit) << "the loop spun instead of sleeping";
    EXPECT_EQ(machine.clock.time, start + 300);
    EXPECT_EQ(flipCount(), flipsBefore);
    EXPECT_TRUE(machine.display.flipTimes.empty());
    EXPECT_EQ(game->playFrames, 0u);
}

TEST(StartUp, FailuresEndTheStartWithTheirMessages) {
    struct Case {
        const char* name;
        void (*breakIt)(fake::Machine&);
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"no window", [](fake::Machine& m) { m.window.creatable = false; }, {"Fehler beim Erzeugen des Fenster"}},
        {"no display",
         [](fake::Machine&) {
             platform::Services s = platform::services();
             s.display = nullptr;
             platform::install(s);
         },
         {"Fehler beim Anlegen des DirectDraw-Objekts", "Fehler beim Erzeugen von Direktdraw"}},
        {"no mode",
         [](fake::Machine& m) { m.display.openable = false; },
         {"Fehler beim Setzen des Kooperationsebene", "Fehler beim Erzeugen von Direktdraw"}},
        {"no primary page",
         [](fake::Machine& m) { m.display.givePrimary = false; },
         {"Fehler beim Anlegen der prim\xE4ren Oberfl\xE4" "che", "Fehler beim Erzeugen von Direktdraw"}},
        {"no back page",
         [](fake::Machine& m) { m.display.giveBack = false; },
         {"Fehler beim Anlegen des Puffers", "Fehler beim Erzeugen von Direktdraw"}},
        {"no performance counter",
         [](fake::Machine& m) { m.clock.performanceCounter = false; },
         {"Fehler beim Erzeugen FRAMEConter"}},
    };
    for (const Case& c : cases) {
        fake::Machine machine;
        auto game = std::make_unique<Game>();
        c.breakIt(machine);
        EXPECT_EQ(gameMain(*game, {}), 0) << c.name;
        std::vector<std::string> shown;
        for (const auto& box : machine.dialogs.boxes) {
            shown.push_back(box.text);
            EXPECT_EQ(box.caption, "Error");
        }
        EXPECT_EQ(shown, c.boxes) << c.name;
        EXPECT_TRUE(machine.audio.loads.empty()) << c.name << ": the sounds come after the display";
        EXPECT_EQ(machine.keyboard.opens, 0) << c.name;
    }
}

TEST(StartUp, SetsUpWindowSoundAndKeyboardThenRunsTheLogos) {
    fake::Machine machine;
    auto game = std::make_unique<Game>();
    game->score = 77;
    game->screenStep = 5;
    machine.window.closeAt(machine.clock.time);  // closed at once: the first pass quits
    EXPECT_EQ(gameMain(*game, {}), 0);
    EXPECT_EQ(machine.window.title, "Knoddel");
    EXPECT_TRUE(machine.window.cursorHidden);
    EXPECT_EQ(machine.audio.loads.size(), 12u);
    EXPECT_EQ(machine.keyboard.opens, 1);
    EXPECT_GE(machine.keyboard.acquires, 1);
    EXPECT_EQ(game->screenState(), ScreenLogos);
    EXPECT_EQ(game->screenStep, 0);
    EXPECT_EQ(game->score, 0);
    EXPECT_TRUE(machine.dialogs.boxes.empty());
}

TEST(StartUp, TheServicesAreSetUpInTheirOrder) {
    fake::Machine machine;
    auto game = std::make_unique<Game>();
    machine.audio.failing.push_back("media/intro3.sfx");  // one load attempt only
    machine.window.closeAt(machine.clock.time);
    gameMain(*game, {});
    const std::vector<std::string> expected = {"window", "display", "cursor", "counter", "sound", "keyboard"};
    EXPECT_EQ(fake::startLog(), expected);
}

TEST(StartUp, AGivenSeedSeedsTheRandomGenerator) {
    platform::srand(42);
    const int expected = platform::rand();
    fake::Machine machine;
    auto game = std::make_unique<Game>();
    machine.window.closeAt(machine.clock.time);
    StartOptions options;
    options.seed = 42;
    gameMain(*game, options);
    EXPECT_EQ(platform::rand(), expected);
}

}  // namespace
