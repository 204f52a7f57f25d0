// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twelve sounds of the game, by file name under media/.
#include <string>
#include <vector>

namespace assets {

constexpr int SampleRate = 44100;

struct Sound {
    std::string name;
    std::vector<float> samples;  // mono, -1 .. 1
};

std::vector<Sound> allSounds();

}  // namespace assets
