// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loudness as a listener hears it, measured the way broadcasters do (ITU-R BS.1770):
// K-weighting, 400 ms blocks overlapping by three quarters, an absolute gate at
// -70 LUFS and a relative gate 10 LU below the ungated mean. The sound is measured
// with one second of silence after it, so an effect shorter than a block still
// fills one. True peaks come from four times oversampling.
#include <vector>

namespace assets {

// Integrated loudness in LUFS of a mono sound (samples -1 .. 1); -70 or less when silent.
double integratedLoudness(const std::vector<float>& samples, int sampleRate);

// The highest level between the samples, in dB of full scale (dBTP).
double truePeak(const std::vector<float>& samples);

}  // namespace assets
