// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search for a winning run of a level: breadth first over the rule state from one
// cleared colour stone to the next, with a steering decision every few frames, each
// state seen once; when the stone cleared first leads nowhere, the next best is tried.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rule_machine.h"

// Shared with another thread while the search runs: how far it got, and a request
// to give up.
struct SearchProgress {
    std::atomic<std::uint64_t> framesRun{0};
    std::atomic<std::uint64_t> stages{0};
    std::atomic<bool> stop{false};
};

struct SearchOptions {
    int segmentFrames = 3;            // frames one steering decision is held
    int frameBudget = 0;              // the whole level must be won within this many frames
    std::size_t stateLimit = 1500000;  // states kept in one stage before it gives up
    int goalsPerStage = 3;            // different stones (or stone sets) kept for backtracking
    int extraSegments = 24;           // how far past the first goal a stage looks for others
    int stageLimit = 300;             // stages searched in all before the level is given up
    int pushesPerStage = 2;           // push stone moves tried on the way to one colour stone
    std::uint64_t frameLimit = 150000000;  // play frames run in all before the level is given up
    bool verbose = false;             // one line per stage on stderr
    SearchProgress* progress = nullptr;  // none: nobody watches
};

struct Solution {
    bool found = false;
    std::vector<Steer> steers;  // one per play frame, from the first frame to the winning one
    int cleared = 0;            // colour stones cleared
    int timeLeft = 0;           // level time left after the winning frame
    std::uint64_t stages = 0;
    std::uint64_t states = 0;
    std::uint64_t framesRun = 0;
};

class Solver {
public:
    Solver(RuleMachine& machine, const SearchOptions& options) : machine(machine), options(options) {}
    Solution solve(int level);

private:
    struct Goal {
        BallState ball;
        Grid grid{};
        std::vector<Steer> steers;
        bool won = false;
    };

    std::vector<Goal> searchStage(const BallState& ball, const Grid& grid, int framesSoFar);
    bool givenUp() const;
    bool descend(const BallState& ball, const Grid& grid, std::vector<Steer>& steers);

    RuleMachine& machine;
    SearchOptions options;
    Solution result;
};

// Runs the steering from the level's start and says how it ends.
struct Replay {
    bool won = false;
    bool died = false;
    int frames = 0;
    int cleared = 0;
    int timeLeft = 0;
};
Replay replay(RuleMachine& machine, int level, const std::vector<Steer>& steers);

// The search as the solve tool runs it: few push stone moves keep it small, so one
// per stage first and two when that finds nothing (pushes 0), or exactly pushes.
Solution solveLevel(RuleMachine& machine, int level, SearchOptions options, int pushes = 0);
