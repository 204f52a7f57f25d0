// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game on the headless machine with a screen that receives only what the
// window's display would send: after every flip it must show the page exactly, and
// in play it must receive little.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"
#include "play/game.h"
#include "shell/game_main.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct WatchedRun {
    platform::HeadlessDisplay::PresentWatch menu;
    platform::HeadlessDisplay::PresentWatch whole;
};

// Logos, menu, then play steered left and right until runMs.
WatchedRun watchGame(std::uint32_t runMs) {
    testing_support::TempDir data;
    testing_support::copyBuiltData(data.path());
    std::string script = "300 press Escape\n";
    for (std::uint32_t t = 2500; t + 1400 < runMs; t += 1400) {
        script += std::to_string(t) + " down Left\n" + std::to_string(t + 700) + " up Left\n";
        script += std::to_string(t + 700) + " down Right\n" + std::to_string(t + 1400) + " up Right\n";
    }
    script.insert(script.find('\n') + 1, "2000 press Return\n");
    data.write("keys.txt", script);

    platform::HeadlessOptions options;
    options.inputFile = (data / "keys.txt").string();
    options.runMs = runMs;
    platform::HeadlessBackend backend(options);
    std::string error;
    EXPECT_TRUE(backend.loadScript(error)) << error;
    backend.display().watchPresents();

    WatchedRun run;
    const fs::path before = fs::current_path();
    fs::current_path(data.path());
    platform::install(backend.services());
    {
        auto game = std::make_unique<Game>();
        StartOptions start;
        start.seed = 3;
        gameMain(*game, start);
    }
    platform::install(platform::Services{});
    fs::current_path(before);
    run.whole = backend.display().presentWatch();
    return run;
}

TEST(PresentWatch, ScreenFedOnlyWhatChangedShowsEveryFlipOfTheGame) {
    // The difference of two runs alike up to the shorter one's end: ten seconds of play.
    const WatchedRun shorter = watchGame(10000);
    const WatchedRun longer = watchGame(20000);
    EXPECT_EQ(shorter.whole.flipsShowingOtherThanThePage, 0u);
    EXPECT_EQ(longer.whole.flipsShowingOtherThanThePage, 0u);
    const double flips = static_cast<double>(longer.whole.flips - shorter.whole.flips);
    const double idle = static_cast<double>(longer.whole.flipsSendingNothing - shorter.whole.flipsSendingNothing);
    const double pixels = static_cast<double>(longer.whole.pixelsSent - shorter.whole.pixelsSent) / flips;
    std::printf("10 s of play: %.0f flips, %.0f sending nothing, %.0f pixels sent a flip\n", flips, idle, pixels);
    EXPECT_GT(flips, 590);
    // The ball moves every frame: a flip that sends nothing would be a lost frame.
    EXPECT_LT(idle, flips / 20);
    // The ball and a panel number: a few thousand pixels, nowhere near the page.
    EXPECT_LT(pixels, 800.0 * 600 / 50);
}

}  // namespace
