// SPDX-License-Identifier: GPL-3.0-or-later
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

// Measures how loud a mono sound is and how high it peaks, both in decibels. For loudness, each
// sample runs through two chained filters and is squared, the squares are averaged in overlapping
// blocks, and two gating passes pick the blocks that count. The filters carry state from sample to
// sample, so every measurement builds a fresh pair. The peak search is separate and reads the
// samples unfiltered.
constexpr double AbsoluteGate = -70.0;
constexpr double RelativeGate = -10.0;
constexpr double PadSeconds = 1.0;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting, from their analogue prototypes, for any rate.
Biquad highShelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate), vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}

// The numerator 1, -2, 1 sums to zero, so a constant offset in the sound adds nothing once the
// filter has settled.
Biquad highPass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// The floor of 1e-20 keeps log10 away from zero; pure silence comes out as -200.691.
double toLufs(double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-20)); }

}  // namespace

double integratedLoudness(const std::vector<float>& samples, int sampleRate) {
    Biquad shelf = highShelf(sampleRate), pass = highPass(sampleRate);
    const std::size_t padded = samples.size() + static_cast<std::size_t>(PadSeconds * sampleRate);
    std::vector<double> weighted(padded);
    for (std::size_t i = 0; i < padded; ++i) {
        const double x = i < samples.size() ? samples[i] : 0.0;
        const double y = pass.run(shelf.run(x));
        weighted[i] = y * y;
    }
    // At 48000 Hz a block is 19200 samples and a hop 4800, so even an empty sound, padded to
    // 48000, gives seven blocks.
    const std::size_t block = static_cast<std::size_t>(0.4 * sampleRate), hop = block / 4;
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= padded; start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i) sum += weighted[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    // Averages the energies, not their decibel values, and returns 0 when no block lies above the
    // gate.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double b : blocks)
            if (toLufs(b) > gate) sum += b, ++count;
        return count > 0 ? sum / count : 0.0;
    };
    const double ungated = gatedMean(AbsoluteGate);
    if (ungated <= 0) return AbsoluteGate;
    // Blocks at -20 and -40 average about -23, so the gate falls to -33 and only the first counts:
    // the result is -20.
    return toLufs(gatedMean(std::max(AbsoluteGate, toLufs(ungated) + RelativeGate)));
}

double truePeak(const std::vector<float>& samples) {
    // Four phases of a windowed sinc, 12 taps each.
    constexpr int Factor = 4, Taps = 12;
    double filter[Factor][Taps];
    for (int phase = 0; phase < Factor; ++phase)
        for (int tap = 0; tap < Taps; ++tap) {
            const double t = tap - Taps / 2 + 1 - static_cast<double>(phase) / Factor;
            const double sinc = t == 0 ? 1 : std::sin(M_PI * t) / (M_PI * t);
            const double window = 0.5 + 0.5 * std::cos(M_PI * t / (Taps / 2.0));
            filter[phase][tap] = sinc * window;
        }
    double highest = 0;
    const long n = static_cast<long>(samples.size());
    for (long i = 0; i < n; ++i) {
        highest = std::max(highest, std::abs(static_cast<double>(samples[i])));
        // Phase 0 would only give back the sample itself, which is already compared above.
        for (int phase = 1; phase < Factor; ++phase) {
            double sum = 0;
            for (int tap = 0; tap < Taps; ++tap) {
                // Tap 5 is the sample at i; neighbours beyond either end count as silence.
                const long at = i + tap - Taps / 2 + 1;
                if (at >= 0 && at < n) sum += samples[at] * filter[phase][tap];
            }
            highest = std::max(highest, std::abs(sum));
        }
    }
    return 20 * std::log10(std::max(highest, 1e-10));
}

}  // namespace assets
