// SPDX-License-Identifier: GPL-3.0-or-later
// solve [options] LEVEL...: finds for each level a steering that wins it under the
// game's own rules, proves it once more from the start, prints the frames it takes
// against the level's time and writes it as a key script of the headless game.
//
//   --data DIR        the data tree whose level/ folder is read (default: the built one)
//   --out DIR         write DIR/N.keys for level N
//   --segment N       frames one steering decision is held (default 3)
//   --pushes N        push stone moves tried between two colour stones (default 1, then 2)
//   --verbose         one line per searched stage on stderr
//   --reserve PCT     share of the level time the solution must leave (default 30)
//   --first-flip K    refresh boundary after which the first play frame runs (default:
//                     measured with the built game when writing scripts)
//   --escape-ms MS, --return-ms MS   when the script skips the logos and starts the game
// LEVEL is a number from 1 to 14 or "all".

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "first_frame.h"
#include "search.h"
#include "solution_script.h"

namespace fs = std::filesystem;

namespace {

// With Escape at 100 ms and Return at 600 ms the first play frame of any level chosen
// with --start-level runs right after the flip at refresh boundary 40 (667 ms), the
// second after boundary 41 (683 ms), and so on, one frame per flip. The solver
// measures this again with the built game when it can; this is what it measured.
constexpr std::uint32_t DefaultEscapeMs = 100;
constexpr std::uint32_t DefaultReturnMs = 600;
constexpr std::uint64_t DefaultFirstFrameFlip = 40;

struct Options {
    fs::path data;
    fs::path out;
    int segment = 3;
    int pushes = 0;  // 0: one push per stage first, two when that finds nothing
    int reservePercent = 30;
    bool verbose = false;
    bool firstFlipGiven = false;
    ScriptTiming timing{DefaultEscapeMs, DefaultReturnMs, DefaultFirstFrameFlip, 60};
    std::vector<int> levels;
};

fs::path builtData() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "data";
    return self.parent_path().parent_path() / "data";
}

bool parseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

bool parseOptions(int argc, char** argv, Options& options) {
    options.data = builtData();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        auto number = [&](long low, long high) { return hasValue && parseNumber(argv[++i], low, high, value); };
        if (argument == "--data" && hasValue) {
            options.data = argv[++i];
        } else if (argument == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (argument == "--segment") {
            if (!number(1, 30)) return false;
            options.segment = static_cast<int>(value);
        } else if (argument == "--pushes") {
            if (!number(1, 10)) return false;
            options.pushes = static_cast<int>(value);
        } else if (argument == "--reserve") {
            if (!number(0, 99)) return false;
            options.reservePercent = static_cast<int>(value);
        } else if (argument == "--first-flip") {
            if (!number(1, 1000000)) return false;
            options.timing.firstFrameFlip = static_cast<std::uint64_t>(value);
            options.firstFlipGiven = true;
        } else if (argument == "--escape-ms") {
            if (!number(0, 1000000)) return false;
            options.timing.escapeMs = static_cast<std::uint32_t>(value);
        } else if (argument == "--return-ms") {
            if (!number(0, 1000000)) return false;
            options.timing.returnMs = static_cast<std::uint32_t>(value);
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "all") {
            for (int level = 1; level <= LastLevel; ++level) options.levels.push_back(level);
        } else if (parseNumber(argv[i], 1, LastLevel, value)) {
            options.levels.push_back(static_cast<int>(value));
        } else {
            return false;
        }
    }
    return !options.levels.empty();
}

// The level's time in frames, read from its file by the game's level reader; -1 when
// the game refuses the level.
int levelTime(RuleMachine& machine, int level) {
    if (!machine.startLevel(level)) return -1;
    return machine.ballState().timeLeft;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: solve [--data DIR] [--out DIR] [--segment N] [--pushes N] [--reserve PCT] "
                     "[--first-flip K] [--escape-ms MS] [--return-ms MS] [--verbose] LEVEL... | all\n");
        return 2;
    }
    // Paths of the command line count from where it was given.
    if (!options.out.empty()) options.out = fs::absolute(options.out);
    options.data = fs::absolute(options.data);
    if (!options.out.empty() && !options.firstFlipGiven) {
        const fs::path game = builtData().parent_path() / "knoddel";
        if (const auto measured = measureFirstFrameFlip(game, options.data, options.timing)) {
            options.timing.firstFrameFlip = *measured;
            std::printf("the first play frame follows flip %llu (measured with %s)\n",
                        static_cast<unsigned long long>(*measured), game.c_str());
        } else {
            std::printf("the first play frame follows flip %llu (not measured: the game did not run)\n",
                        static_cast<unsigned long long>(options.timing.firstFrameFlip));
        }
    }
    std::error_code error;
    fs::current_path(options.data, error);
    if (error) {
        std::fprintf(stderr, "solve: cannot enter the data tree %s\n", options.data.c_str());
        return 2;
    }

    RuleMachine machine;
    int failures = 0;
    double totalSeconds = 0;
    for (int level : options.levels) {
        const int time = levelTime(machine, level);
        if (time < 0) {
            std::printf("level %2d: %s\n", level, machine.levelFault().c_str());
            ++failures;
            continue;
        }
        SearchOptions search;
        search.segmentFrames = options.segment;
        search.verbose = options.verbose;
        search.frameBudget = time - (options.reservePercent * time + 99) / 100;
        const std::clock_t started = std::clock();
        const Solution solution = solveLevel(machine, level, search, options.pushes);
        const double seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
        totalSeconds += seconds;

        if (!solution.found) {
            std::printf("level %2d: no win found within %d of %d frames (%.2f s CPU, %llu stages, %llu states)\n",
                        level, search.frameBudget, time, seconds, static_cast<unsigned long long>(solution.stages),
                        static_cast<unsigned long long>(solution.states));
            ++failures;
            continue;
        }
        ScriptFacts facts;
        facts.level = level;
        facts.frames = static_cast<int>(solution.steers.size());
        facts.time = time;
        facts.timeLeft = solution.timeLeft;
        facts.cleared = solution.cleared;
        // The last level goes straight to the ending story: no time bonus.
        facts.score = 10 * solution.cleared + (level < LastLevel ? timeBonus(solution.timeLeft) : 0);
        std::printf("level %2d: won in %d of %d frames, %d left (%d %%), %d stones, score %d; "
                    "%.2f s CPU, %llu stages, %llu states, %llu frames run\n",
                    level, facts.frames, time, facts.timeLeft, time > 0 ? 100 * facts.timeLeft / time : 0,
                    facts.cleared, facts.score, seconds, static_cast<unsigned long long>(solution.stages),
                    static_cast<unsigned long long>(solution.states),
                    static_cast<unsigned long long>(solution.framesRun));
        std::fflush(stdout);
        if (!options.out.empty()) {
            fs::create_directories(options.out, error);
            const fs::path file = options.out / (std::to_string(level) + ".keys");
            std::ofstream out(file, std::ios::binary);
            out << solutionScript(facts, solution.steers, options.timing);
            if (!out) {
                std::fprintf(stderr, "solve: cannot write %s\n", file.c_str());
                ++failures;
            }
        }
    }
    std::printf("%zu level(s), %d without a win, %.2f s CPU in all\n", options.levels.size(), failures, totalSeconds);
    return failures > 0 ? 1 : 0;
}
