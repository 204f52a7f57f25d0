// SPDX-License-Identifier: GPL-3.0-or-later
#include "level_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "play/game.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace levels {

// The game's own table: level 3 reads level10.dat, and so on.
std::string levelFileName(int level) { return fs::path(platform::nativePath(levelFilePath(level))).filename().string(); }

fs::path shippedLevel(int level) { return fs::path(KNODDEL_SOURCE_DIR) / "assets" / "level" / levelFileName(level); }

// Solutions are named by the level number, not by the level's file: level 3 reads level10.dat, but
// its solution is 3.keys.
fs::path solutionFile(int level) {
    return fs::path(KNODDEL_SOURCE_DIR) / "assets" / "level" / "solutions" / (std::to_string(level) + ".keys");
}

// The byte is read as signed, so 0xF6 gives -1000. No header can yield -1, as its results are
// multiples of 100; that value means no bytes were read.
int levelTime(int level) {
    const std::string bytes = readFile(shippedLevel(level));
    return bytes.empty() ? -1 : static_cast<signed char>(bytes[0]) * 100;
}

bool readSolution(int level, Solution& solution) {
    std::istringstream in(readFile(solutionFile(level)));
    // Clears what an earlier call left, or the two line lists would grow with each reuse.
    solution = Solution{};
    bool factsRead = false;
    bool flipRead = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            // Only a count of 5 proves the whole line matched; a partial match may already have
            // written some fields, but leaves factsRead false.
            if (std::sscanf(line.c_str(), "# frames %d of %d, timeLeft %d, stones %d, score %d", &solution.frames,
                            &solution.time, &solution.timeLeft, &solution.stones, &solution.score) == 5)
                factsRead = true;
            unsigned long long flip = 0;
            unsigned ms = 0;
            if (std::sscanf(line.c_str(), "# the level's last frame follows flip %llu, at %u ms", &flip, &ms) == 2) {
                solution.lastFlip = flip;
                solution.lastMs = ms;
                flipRead = true;
            }
            continue;
        }
        if (line.find(" press ") != std::string::npos) solution.start.push_back(line);
        else solution.steering.push_back(line);
    }
    solution.level = level;
    return factsRead && flipRead;
}

// Only the number before the first space changes: "650 down Right" moved by 1000 becomes "1650
// down Right". Each line must begin with a time and a space.
std::string shiftedSteering(const Solution& solution, std::int64_t ms) {
    std::string out;
    for (const std::string& line : solution.steering) {
        const std::size_t space = line.find(' ');
        const std::int64_t time = std::stoll(line.substr(0, space));
        out += std::to_string(time + ms) + line.substr(space) + "\n";
    }
    return out;
}

// This is k * 1000 / 60 rounded to the nearest millisecond, the 60 adding half of the divisor: k =
// 40 gives 80060 / 120 = 667.
std::uint64_t refreshBoundary(std::uint64_t k) { return (2000 * k + 60) / 120; }

namespace {

constexpr int StartLives = 3;

// The last refresh boundary before the end of a run at runMs: the frame after it is
// the last one the run plays.
std::uint64_t lastBoundaryBefore(std::uint64_t runMs) {
    // The comparison is strict, so a run ending right on a boundary does not count it: runMs 667
    // gives 39, not 40.
    std::uint64_t k = 0;
    while (refreshBoundary(k + 1) < runMs) ++k;
    return k;
}

}  // namespace

bool chainSolutions(const ProbeRun& run, ChainedGame& game, std::string& problem) {
    // Indexed by level number, so slot 0 stays unused.
    Solution solutions[LevelCount + 1];
    for (int level = 1; level <= LevelCount; ++level) {
        if (!readSolution(level, solutions[level])) return problem = "cannot read " + solutionFile(level).string(), false;
    }
    game = ChainedGame{};
    for (const std::string& line : solutions[1].start) game.script += line + "\n";
    std::uint64_t firstFlip = FirstFrameFlip;  // level 1 begins like any level started alone
    for (int level = 1; level <= LevelCount; ++level) {
        const Solution& solution = solutions[level];
        // Each script was timed for a first frame after FirstFrameFlip, so its steering moves by
        // the distance from there to the level's real start; for level 1 that is 0.
        const std::int64_t shift = static_cast<std::int64_t>(refreshBoundary(firstFlip)) -
                                   static_cast<std::int64_t>(refreshBoundary(FirstFrameFlip));
        game.script += shiftedSteering(solution, shift);
        game.score += solution.score;
        // The first frame already counts as one, hence the - 1: 100 frames from boundary 40 end
        // after boundary 139.
        game.lastWinMs = refreshBoundary(firstFlip + solution.frames - 1);
        if (level == LevelCount) break;

        // A few frames into the next level: where did it begin?
        const std::uint64_t probeMs = game.lastWinMs + 300;
        const nlohmann::json probe = run(game.script, probeMs);
        const std::string after = "after level " + std::to_string(level) + ": ";
        if (!probe.is_object()) return problem = after + "no dump", false;
        if (probe["level"] != level + 1) return problem = after + "the level was not won", false;
        if (probe["screenState"] != ScreenPlay) return problem = after + "the next level is not in play", false;
        // Each level won with all balls adds a life, so after level 2 the count must be 5.
        if (probe["lives"] != StartLives + level) return problem = after + "a ball was lost", false;
        if (probe["score"] != game.score) return problem = after + "the score is " + probe["score"].dump(), false;
        // Every play frame takes one off the level time, so the time used up is the number of
        // frames run.
        const int framesRun = levelTime(level + 1) - probe["timeLeft"].get<int>();
        if (framesRun <= 0) return problem = after + "no frame of the next level ran", false;
        // Counts back from the last frame, both ends included: 12 frames ending at boundary 500
        // began at 489.
        firstFlip = lastBoundaryBefore(probeMs) - framesRun + 1;
    }
    return true;
}

// Rounds up to a multiple of 9: 1 and 9 both give 9, 10 gives 18, and no time left gives 0.
int timeBonus(int timeLeft) { return timeLeft > 0 ? 9 * ((timeLeft + 8) / 9) : 0; }

ToolRun runTool(const std::string& tool, const std::vector<std::string>& arguments) {
    // popen hands the command to a shell, so the path and each argument are quoted to arrive as
    // single words.
    std::string command = testing_support::shellQuote((fs::path(KNODDEL_TOOLS_DIR) / tool).string());
    for (const auto& argument : arguments) command += " " + testing_support::shellQuote(argument);
    // popen captures standard output only; this brings error messages into the same text.
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // Closed only after reading to the end, so that a tool with much to say can finish writing
    // before its exit status is collected.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace levels
