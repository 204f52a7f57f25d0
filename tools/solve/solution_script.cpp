// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_script.h"

#include <cstdio>

// Turns the steering of a solved level into a text key script: a commented header, two menu key
// presses, then timed key up and down lines. solutionScript assembles the text and gets the last
// part from steeringEvents, which writes lines only where the steering changes. Both take their
// times from refreshBoundary, so header and events agree on when a flip happens.
std::uint64_t refreshBoundary(std::uint64_t k, int refreshHz) {
    const std::uint64_t hz = refreshHz > 0 ? static_cast<std::uint64_t>(refreshHz) : 60;
    // Adding hz before the division rounds to the nearest ms: at 60 Hz, boundaries 1 and 2 fall at
    // 17 and 33.
    return (2000 * k + hz) / (2 * hz);
}

// Rounds up to a multiple of 9, so 9 left pays 9 and 10 left pays 18.
int timeBonus(int timeLeft) { return timeLeft > 0 ? 9 * ((timeLeft + 8) / 9) : 0; }

namespace {

const char* keyName(Steer steer) { return steer == SteerLeft ? "Left" : "Right"; }

void event(std::string& out, std::uint64_t time, const char* what, Steer steer) {
    char line[64];
    std::snprintf(line, sizeof line, "%llu %s %s\n", static_cast<unsigned long long>(time), what, keyName(steer));
    out += line;
}

}  // namespace

std::string steeringEvents(const std::vector<Steer>& steers, std::uint64_t firstFlip, int refreshHz) {
    std::string out;
    Steer held = SteerNone;
    for (std::size_t frame = 0; frame <= steers.size(); ++frame) {
        // After the last frame every key goes up.
        const Steer wanted = frame < steers.size() ? steers[frame] : SteerNone;
        if (wanted == held) continue;
        const std::uint64_t flip = firstFlip + frame;
        // Flip 2 at 60 Hz gives (17 + 33) / 2 = 25. Steering in frame 0 needs firstFlip >= 1, as
        // flip - 1 is unsigned.
        const std::uint64_t time = (refreshBoundary(flip - 1, refreshHz) + refreshBoundary(flip, refreshHz)) / 2;
        // A direct change from Left to Right puts both lines at the same time, release first.
        if (held != SteerNone) event(out, time, "up", held);
        if (wanted != SteerNone) event(out, time, "down", wanted);
        held = wanted;
    }
    return out;
}

std::string solutionScript(const ScriptFacts& facts, const std::vector<Steer>& steers, const ScriptTiming& timing) {
    char text[512];
    std::string out;
    // Frame 0 follows firstFrameFlip itself, hence the - 1 for the last frame's flip.
    std::snprintf(text, sizeof text,
                  "# Level %d, won by tools/solve; play it with: knoddel --headless --start-level %d --input %d.keys\n"
                  "# frames %d of %d, timeLeft %d, stones %d, score %d\n"
                  "# the level's last frame follows flip %llu, at %llu ms\n",
                  facts.level, facts.level, facts.level, facts.frames, facts.time, facts.timeLeft, facts.cleared,
                  facts.score, static_cast<unsigned long long>(timing.firstFrameFlip + steers.size() - 1),
                  static_cast<unsigned long long>(refreshBoundary(timing.firstFrameFlip + steers.size() - 1,
                                                                  timing.refreshHz)));
    out += text;
    std::snprintf(text, sizeof text, "%u press Escape\n%u press Return\n", timing.escapeMs, timing.returnMs);
    out += text;
    out += steeringEvents(steers, timing.firstFrameFlip, timing.refreshHz);
    return out;
}
