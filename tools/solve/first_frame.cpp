// SPDX-License-Identifier: GPL-3.0-or-later
#include "first_frame.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "shared/scratch_directory.h"
#include "shared/shell_quote.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t LongestStartMs = 10000;  // from Return to the first play frame, at most

// Play frames run in a headless run of runMs, or -1 when the run failed.
long playFramesAfter(const fs::path& game, const fs::path& data, const fs::path& script, const fs::path& dump,
                     std::uint32_t runMs) {
    const std::string command = shellQuote(game.string()) + " --headless --data " + shellQuote(data.string()) +
                                " --input " + shellQuote(script.string()) + " --start-level 1 --run-ms " +
                                std::to_string(runMs) + " --dump " + shellQuote(dump.string()) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
#ifdef _WIN32
    if (status != 0) return -1;  // the runtime hands back the exit status itself
#else
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
#endif
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json state = nlohmann::json::parse(text.str(), nullptr, false);
    if (!state.is_object() || !state.contains("playFrames") || !state["playFrames"].is_number()) return -1;
    return state["playFrames"].get<long>();
}

}  // namespace

std::optional<std::uint64_t> measureFirstFrameFlip(const fs::path& game, const fs::path& data,
                                                   const ScriptTiming& timing) {
    std::error_code error;
    if (!fs::exists(game, error)) return std::nullopt;
    ScratchDirectory scratch("knoddel-solve");
    if (scratch.path().empty()) return std::nullopt;
    const fs::path script = scratch.path() / "start.keys";
    const fs::path dump = scratch.path() / "dump.json";
    {
        std::ofstream out(script);
        out << timing.escapeMs << " press Escape\n" << timing.returnMs << " press Return\n";
    }
    // A run of n ms plays the frames whose flips lie before n: halve between a run
    // without play and one with.
    std::uint32_t without = timing.returnMs;
    std::uint32_t with = timing.returnMs + LongestStartMs;
    if (playFramesAfter(game, data, script, dump, without) != 0) return std::nullopt;
    if (playFramesAfter(game, data, script, dump, with) < 1) return std::nullopt;
    while (with - without > 1) {
        const std::uint32_t middle = without + (with - without) / 2;
        const long frames = playFramesAfter(game, data, script, dump, middle);
        if (frames < 0) return std::nullopt;
        (frames >= 1 ? with : without) = middle;
    }
    // The first frame ran at `without` ms: that must be a refresh boundary.
    for (std::uint64_t k = 1; refreshBoundary(k, timing.refreshHz) <= without; ++k) {
        if (refreshBoundary(k, timing.refreshHz) == without) return k;
    }
    return std::nullopt;
}
