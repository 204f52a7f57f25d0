// SPDX-License-Identifier: GPL-3.0-or-later
#include "search.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace {

constexpr Steer Steers[] = {SteerNone, SteerLeft, SteerRight};

std::uint64_t hashGrid(const Grid& grid) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::int32_t value : grid) {
        hash ^= static_cast<std::uint32_t>(value);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The grids met in one stage, each stored once: the push stones make the only
// difference between them until a colour stone goes.
class GridStore {
public:
    std::uint32_t intern(const Grid& grid) {
        const std::uint64_t hash = hashGrid(grid);
        auto range = index.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            if (grids[it->second] == grid) return it->second;
        }
        const auto id = static_cast<std::uint32_t>(grids.size());
        grids.push_back(grid);
        index.emplace(hash, id);
        return id;
    }
    const Grid& operator[](std::uint32_t id) const { return grids[id]; }
    std::size_t size() const { return grids.size(); }

private:
    std::vector<Grid> grids;
    std::unordered_multimap<std::uint64_t, std::uint32_t> index;
};

// A set of 64-bit keys (never 0) with open addressing.
class SeenSet {
public:
    SeenSet() : slots(1u << 16, 0) {}
    bool insert(std::uint64_t key) {
        if ((count + 1) * 2 > slots.size()) grow();
        if (!place(slots, key)) return false;
        ++count;
        return true;
    }

private:
    static bool place(std::vector<std::uint64_t>& table, std::uint64_t key) {
        const std::size_t mask = table.size() - 1;
        std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;
        while (table[at] != 0) {
            if (table[at] == key) return false;
            at = (at + 1) & mask;
        }
        table[at] = key;
        return true;
    }
    void grow() {
        std::vector<std::uint64_t> bigger(slots.size() * 2, 0);
        for (std::uint64_t key : slots)
            if (key != 0) place(bigger, key);
        slots.swap(bigger);
    }
    std::vector<std::uint64_t> slots;
    std::size_t count = 0;
};

// Two states with the same ball position, direction and colour on the same grid count
// as one. They can still differ in the position of the frame before, from which the
// side probes set the ball back, so this prunes a little more than it must; every
// state kept is a real one, and the winning run is proven once more at the end.
std::uint64_t stateKey(const BallState& ball, std::uint32_t gridId) {
    const auto field = [](std::int32_t value, int bits) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value) & ((1u << bits) - 1));
    };
    return 1ull | field(ball.ballX, 10) << 1 | field(ball.ballY, 10) << 11 | field(ball.ballUp, 1) << 21 |
           field(ball.ballColour, 4) << 22 | static_cast<std::uint64_t>(gridId) << 26;
}

// A cheap look ahead that keeps the search out of dead ends: enough colour stones
// must be left whose colour the ball has or can still take from a colour changer.
bool stonesStillWithinReach(const Grid& grid, std::int32_t ballColour, std::int32_t stonesLeft) {
    bool colourGiven[4] = {};
    if (ballColour >= 0 && ballColour < 4) colourGiven[ballColour] = true;
    for (std::int32_t value : grid) {
        if (value >= StoneChangerFirst && value < StoneWall) colourGiven[value - StoneChangerFirst] = true;
    }
    int reachable = 0;
    for (std::int32_t value : grid) {
        if (value >= StoneColourFirst && value < StonePushFirst && colourGiven[value - StoneColourFirst]) ++reachable;
    }
    return reachable >= stonesLeft;
}

struct Node {
    BallState ball;
    std::uint32_t gridId = 0;
    std::int32_t parent = -1;
    std::int32_t frames = 0;  // since the start of the stage
    std::uint8_t pushes = 0;  // push stone moves since the start of the stage
    Steer steer = SteerNone;
    std::uint8_t steps = 0;   // frames the steer was held to reach this node
    bool goal = false;        // a colour stone went: the next stage starts here
};

std::vector<Steer> pathTo(const std::vector<Node>& nodes, std::int32_t at) {
    std::vector<Steer> steers;
    for (; at > 0; at = nodes[at].parent) steers.insert(steers.end(), nodes[at].steps, nodes[at].steer);
    std::reverse(steers.begin(), steers.end());
    return steers;
}

}  // namespace

bool Solver::givenUp() const {
    return result.framesRun > options.frameLimit || (options.progress && options.progress->stop.load());
}

std::vector<Solver::Goal> Solver::searchStage(const BallState& start, const Grid& startGrid, int framesSoFar) {
    ++result.stages;
    if (options.progress) options.progress->stages.store(result.stages, std::memory_order_relaxed);
    GridStore grids;
    SeenSet seen;
    std::vector<Node> nodes;
    std::vector<Goal> goals;
    std::vector<std::uint32_t> goalKeys;

    Node root;
    root.ball = start;
    root.gridId = grids.intern(startGrid);
    nodes.push_back(root);
    seen.insert(stateKey(start, root.gridId));

    Grid grid;
    int lastFrames = -1;  // frames of the node whose children stop the stage
    bool finished = false;
    for (std::size_t next = 0; next < nodes.size() && !finished; ++next) {
        const Node parent = nodes[next];
        if (parent.goal) continue;
        if (lastFrames >= 0 && parent.frames > lastFrames) break;
        if (framesSoFar + parent.frames + 1 > options.frameBudget) continue;
        if (nodes.size() > options.stateLimit || givenUp()) break;
        if (options.progress) options.progress->framesRun.store(result.framesRun, std::memory_order_relaxed);

        for (Steer steer : Steers) {
            machine.restore(parent.ball, grids[parent.gridId]);
            bool died = false;
            int steps = 0;
            FrameOutcome outcome;
            while (steps < options.segmentFrames && framesSoFar + parent.frames + steps < options.frameBudget) {
                outcome = machine.frame(steer);
                ++steps;
                ++result.framesRun;
                if (outcome.died) {
                    died = true;
                    break;
                }
                if (outcome.cleared) break;
            }
            if (died) continue;

            Node child;
            child.ball = machine.ballState();
            machine.grid(grid);
            child.gridId = grids.intern(grid);
            child.parent = static_cast<std::int32_t>(next);
            child.frames = parent.frames + steps;
            child.steer = steer;
            child.steps = static_cast<std::uint8_t>(steps);
            child.pushes = parent.pushes;
            if (child.gridId != parent.gridId && !outcome.cleared) {
                if (parent.pushes >= options.pushesPerStage) continue;
                child.pushes = static_cast<std::uint8_t>(parent.pushes + 1);
            }

            if (outcome.cleared) {
                // Goals differ by the grid they leave: the stones cleared and where the
                // push stones stand. The first way to each is kept.
                if (std::find(goalKeys.begin(), goalKeys.end(), child.gridId) != goalKeys.end()) continue;
                goalKeys.push_back(child.gridId);
                if (!outcome.won && !stonesStillWithinReach(grid, child.ball.ballColour, child.ball.stonesLeft)) continue;
                child.goal = true;
                nodes.push_back(child);
                Goal goal;
                goal.ball = child.ball;
                goal.grid = grid;
                goal.steers = pathTo(nodes, static_cast<std::int32_t>(nodes.size() - 1));
                goal.won = outcome.won;
                goals.push_back(std::move(goal));
                if (outcome.won) {  // nothing beats finishing the level
                    finished = true;
                    break;
                }
                if (lastFrames < 0) lastFrames = parent.frames + options.extraSegments * options.segmentFrames;
                if (static_cast<int>(goals.size()) >= options.goalsPerStage) lastFrames = parent.frames;
                continue;
            }
            if (!seen.insert(stateKey(child.ball, child.gridId))) continue;
            nodes.push_back(child);
        }
    }
    result.states += nodes.size();
    if (options.verbose) {
        std::fprintf(stderr, "  stage %llu at frame %d, %d stones left: %zu states, %zu grids, goals:",
                     static_cast<unsigned long long>(result.stages), framesSoFar, start.stonesLeft, nodes.size(),
                     grids.size());
        for (const Goal& goal : goals) std::fprintf(stderr, " +%zu", goal.steers.size());
        std::fprintf(stderr, "; colour stones at");
        for (std::size_t i = 0; i < startGrid.size(); ++i) {
            if (startGrid[i] >= StoneColourFirst && startGrid[i] < StonePushFirst)
                std::fprintf(stderr, " (%zu,%zu)", i / GridSize, i % GridSize);
        }
        std::fprintf(stderr, "\n");
    }
    return goals;
}

bool Solver::descend(const BallState& ball, const Grid& grid, std::vector<Steer>& steers) {
    if (static_cast<int>(result.stages) >= options.stageLimit || givenUp()) return false;
    std::vector<Goal> goals = searchStage(ball, grid, static_cast<int>(steers.size()));
    for (const Goal& goal : goals) {
        const std::size_t mark = steers.size();
        steers.insert(steers.end(), goal.steers.begin(), goal.steers.end());
        if (goal.won || descend(goal.ball, goal.grid, steers)) return true;
        steers.resize(mark);
        if (static_cast<int>(result.stages) >= options.stageLimit || givenUp()) return false;
    }
    return false;
}

Solution Solver::solve(int level) {
    result = Solution{};
    if (!machine.startLevel(level)) return result;  // a level the game refuses has no win
    const BallState start = machine.ballState();
    Grid grid;
    machine.grid(grid);
    std::vector<Steer> steers;
    if (descend(start, grid, steers)) {
        // Proven once more from the level's start, frame by frame, as the game will run it.
        const Replay check = replay(machine, level, steers);
        result.found = check.won && !check.died;
        result.cleared = check.cleared;
        result.timeLeft = check.timeLeft;
        result.steers = std::move(steers);
    }
    return result;
}

Replay replay(RuleMachine& machine, int level, const std::vector<Steer>& steers) {
    Replay outcome;
    machine.startLevel(level);
    const std::int32_t stonesAtStart = machine.ballState().stonesLeft;
    for (Steer steer : steers) {
        const FrameOutcome frame = machine.frame(steer);
        ++outcome.frames;
        if (frame.died) {
            outcome.died = true;
            break;
        }
        if (frame.won) {
            outcome.won = true;
            break;
        }
    }
    outcome.cleared = stonesAtStart - machine.ballState().stonesLeft;
    outcome.timeLeft = machine.ballState().timeLeft;
    return outcome;
}

Solution solveLevel(RuleMachine& machine, int level, SearchOptions options, int pushes) {
    Solution solution;
    for (int tried : {1, 2}) {
        if (pushes > 0 && tried > 1) break;
        options.pushesPerStage = pushes > 0 ? pushes : tried;
        Solver solver(machine, options);
        solution = solver.solve(level);
        if (solution.found || (options.progress && options.progress->stop.load())) break;
    }
    return solution;
}
