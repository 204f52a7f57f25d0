// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the level tests share: the shipped level files and solutions, the level
// tools, and the timing of play frames in a headless run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/screen_state.h"
#include "support/test_support.h"

namespace levels {

constexpr int LevelCount = 14;


// The file a level reads: the levels are not played in file order.
std::string levelFileName(int level);
std::filesystem::path shippedLevel(int level);
std::filesystem::path solutionFile(int level);
using testing_support::readFile;

// The level time in frames: the first header byte times 100.
int levelTime(int level);

// What a solution script promises, from its header lines, and its steering events.
struct Solution {
    int level = 0;
    int frames = 0;
    int time = 0;
    int timeLeft = 0;
    int stones = 0;
    int score = 0;
    std::uint64_t lastFlip = 0;  // the refresh boundary after which the winning frame runs
    std::uint32_t lastMs = 0;
    std::vector<std::string> start;     // the lines that skip the logos and start the game
    std::vector<std::string> steering;  // "TIME down KEY" and "TIME up KEY" lines
};
bool readSolution(int level, Solution& solution);

// The steering lines moved later by ms.
std::string shiftedSteering(const Solution& solution, std::int64_t ms);

// The headless display's refresh boundary k at 60 Hz, in ms since the start.
std::uint64_t refreshBoundary(std::uint64_t k);
// The first play frame of a level started with --start-level follows this boundary.
constexpr std::uint64_t FirstFrameFlip = 40;

// The fourteen solutions chained into one game from the menu. Where each level
// begins in the continuous run is read from probe runs of the game itself: run(script,
// runMs) returns the dump of a headless run. False with the reason when a level is
// not won as its solution promises.
struct ChainedGame {
    std::string script;
    int score = 0;
    std::uint64_t lastWinMs = 0;  // the last level's winning frame
};
using ProbeRun = std::function<nlohmann::json(const std::string& script, std::uint64_t runMs)>;
bool chainSolutions(const ProbeRun& run, ChainedGame& game, std::string& problem);

// The time bonus of the level transition: 9 points for every started 9 frames.
int timeBonus(int timeLeft);

struct ToolRun {
    int exitCode = -1;
    std::string output;
};
ToolRun runTool(const std::string& tool, const std::vector<std::string>& arguments);

}  // namespace levels
