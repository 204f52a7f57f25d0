// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A solution as a key script of the headless command line: skip the logos, start a
// game from the menu, then hold Left and Right exactly in the play frames that need
// them. Play frames run one per display flip, so a frame's keys are put down halfway
// between its flip and the one before.
#include <cstdint>
#include <string>
#include <vector>

#include "rule_machine.h"

struct ScriptTiming {
    std::uint32_t escapeMs = 0;   // leaves the logos for the menu
    std::uint32_t returnMs = 0;   // chooses the start button
    std::uint64_t firstFrameFlip = 0;  // refresh boundary whose flip is followed by the first play frame
    int refreshHz = 60;
};

// The time of refresh boundary k, in virtual ms since the start of the run.
std::uint64_t refreshBoundary(std::uint64_t k, int refreshHz);

struct ScriptFacts {
    int level = 0;
    int frames = 0;    // play frames up to and including the winning one
    int time = 0;      // the level's time in frames
    int timeLeft = 0;  // after the winning frame
    int cleared = 0;   // colour stones cleared
    int score = 0;     // points of the level: the stones and the time bonus
};

// The time bonus the level transition pays: 9 points for every started 9 frames.
int timeBonus(int timeLeft);

// The steering events alone, for frames counted from the flip firstFlip.
std::string steeringEvents(const std::vector<Steer>& steers, std::uint64_t firstFlip, int refreshHz);

std::string solutionScript(const ScriptFacts& facts, const std::vector<Steer>& steers, const ScriptTiming& timing);
