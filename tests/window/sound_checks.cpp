// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sound_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/wave.h"
#include "support/test_support.h"

namespace window_support {

namespace {

// Finds known sounds in a recorded stream by two routes. Where samples arrive unchanged,
// soundStart matches them exactly, and overTheMusic subtracts the looping music so that
// effectStarts can search the remainder. Where a device has resampled them, resampledCapture
// brings the recording to one channel at MixRate and soundNear searches it by likeness. The
// searches for a sound skip its leading silence, which would match any quiet stretch, and take it
// off again from the place they report.
constexpr std::size_t Probe = 4096;
constexpr std::size_t ShortProbe = 1024;
constexpr double MixRate = 44100;

std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    // Goes from the highest byte down: 0x44 0xAC gives 0xAC44, or 44100. The unsigned cast keeps
    // bytes from 0x80 up from being sign-extended.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::size_t leadingSilence(const Samples& sound) {
    const auto first = std::find_if(sound.begin(), sound.end(), [](std::int16_t sample) { return sample != 0; });
    return static_cast<std::size_t>(first - sound.begin());
}

}  // namespace

Samples soundOf(const std::filesystem::path& data, const std::string& name) {
    platform::WaveData wave;
    // A file with more than one channel is answered like an unreadable one, with no samples.
    if (!platform::readWaveFile((data / "media" / name).c_str(), wave) || wave.channels != 1) return {};
    return wave.samples;
}

std::size_t soundStart(const Samples& stream, const Samples& sound, std::size_t from) {
    const std::size_t lead = leadingSilence(sound);
    // An entirely silent sound has a lead equal to its size and ends here too, so the probe below
    // always has a first sample.
    if (sound.size() < lead + Probe || stream.size() < Probe) return NotFound;
    const auto probe = sound.begin() + static_cast<std::ptrdiff_t>(lead);
    // Here at is the place of the first sounding sample, not of the sound's start: with a lead of
    // 100, a match at 5100 is reported as 5000.
    for (std::size_t at = from + lead; at + Probe <= stream.size(); ++at) {
        if (stream[at] == *probe && std::equal(probe, probe + Probe, stream.begin() + static_cast<std::ptrdiff_t>(at)))
            return at - lead;
    }
    return NotFound;
}

Samples overTheMusic(const Samples& stream, const Samples& music, std::size_t musicStart, std::size_t from,
                     std::size_t to) {
    Samples over;
    if (music.empty()) return over;
    to = std::min(to, stream.size());
    // Starting no earlier than musicStart keeps the subtraction below from wrapping. Index 0 of
    // the result is therefore the later of from and musicStart, and places found in it count from
    // there.
    for (std::size_t at = std::max(from, musicStart); at < to; ++at) {
        // With 1000 samples of music started at 200, stream sample 1500 is set against music
        // sample 300.
        const int rest = stream[at] - music[(at - musicStart) % music.size()];
        over.push_back(static_cast<std::int16_t>(std::clamp(rest, -32768, 32767)));
    }
    return over;
}

std::vector<std::size_t> effectStarts(const Samples& over, const Samples& effect) {
    std::vector<std::size_t> starts;
    const std::size_t lead = leadingSilence(effect);
    // A silent effect would have length 0, and the loop below would then never move on.
    if (lead == effect.size()) return starts;
    const std::size_t length = effect.size() - lead;
    // Each stretch tried is stepped over whole, matched or not, so the places found never overlap.
    for (std::size_t at = firstSounding(over, 0); at != NotFound && at + length <= over.size();
         at = firstSounding(over, at + length)) {
        std::size_t same = 0;
        for (std::size_t i = 0; i < length; ++i) same += over[at + i] == effect[lead + i];
        // At least 99 in 100 samples must agree, 990 of 1000. The min stops the result going below
        // 0 when the effect's silent lead began before this stretch.
        if (same * 100 >= length * 99) starts.push_back(at - std::min(at, lead));
    }
    return starts;
}

Samples mixed(const Samples& first, const Samples& second) {
    Samples sum(std::max(first.size(), second.size()), 0);
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const int both = (i < first.size() ? first[i] : 0) + (i < second.size() ? second[i] : 0);
        sum[i] = static_cast<std::int16_t>(std::clamp(both, -32768, 32767));
    }
    return sum;
}

std::size_t firstSounding(const Samples& stream, std::size_t from) {
    for (std::size_t at = from; at < stream.size(); ++at) {
        if (stream[at] != 0) return at;
    }
    return NotFound;
}

Samples resampledCapture(const std::string& wave) {
    const std::string bytes = testing_support::readFile(wave);
    // Only the plain layout is read, with a 44-byte header and the data chunk at byte 36.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return {};
    const std::uint32_t channels = little(bytes, 22, 2);
    const std::uint32_t rate = little(bytes, 24, 4);
    const std::uint32_t bits = little(bytes, 34, 2);
    if (channels < 1 || rate < 8000 || (bits != 16 && bits != 32)) return {};
    const std::size_t frameBytes = channels * bits / 8;
    // The count comes from the bytes present, not from the header's length field, and an
    // incomplete last frame is dropped.
    const std::size_t frames = (bytes.size() - 44) / frameBytes;
    std::vector<double> mono(frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        double sum = 0;
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            const std::size_t at = 44 + frame * frameBytes + channel * bits / 8;
            if (bits == 16) {
                sum += static_cast<std::int16_t>(little(bytes, at, 2));
            } else {
                float sample = 0;
                std::memcpy(&sample, bytes.data() + at, sizeof sample);
                // Scales floats to the 16-bit range, so both formats come out at the same level.
                sum += sample * 32768.0;
            }
        }
        mono[frame] = sum / channels;
    }
    Samples out;
    for (std::size_t i = 0;; ++i) {
        // Worked out afresh from i, so rounding errors do not add up. At 48000 Hz, output sample
        // 147 falls on input frame 160.
        const double at = static_cast<double>(i) * rate / MixRate;
        const auto before = static_cast<std::size_t>(at);
        // Interpolation needs the following frame as well, so output stops before the last one.
        if (before + 1 >= frames) break;
        const double part = at - static_cast<double>(before);
        const double value = mono[before] * (1 - part) + mono[before + 1] * part;
        out.push_back(static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
    }
    return out;
}

double likeness(const std::int16_t* first, const std::int16_t* second, std::size_t length) {
    double both = 0, firstOnly = 0, secondOnly = 0;
    for (std::size_t i = 0; i < length; ++i) {
        both += static_cast<double>(first[i]) * second[i];
        firstOnly += static_cast<double>(first[i]) * first[i];
        secondOnly += static_cast<double>(second[i]) * second[i];
    }
    // A silent stretch has no shape to compare and gives 0 instead of a division by zero.
    return firstOnly > 0 && secondOnly > 0 ? both / std::sqrt(firstOnly * secondOnly) : 0;
}

std::size_t soundNear(const Samples& stream, const Samples& sound, std::size_t from, std::size_t to, double least) {
    const std::size_t lead = leadingSilence(sound);
    if (sound.size() < lead + ShortProbe) return NotFound;
    // Leaves room for a whole probe at every place tried; a stream too short for that makes the
    // range empty.
    to = std::min(to, stream.size() > ShortProbe ? stream.size() - ShortProbe : 0);
    for (std::size_t at = from + lead; at < to; ++at) {
        if (likeness(&sound[lead], &stream[at], ShortProbe) < least) continue;
        // The best match is a sample or two on.
        std::size_t best = at;
        // The least may be reached just before the peak, so up to seven later places are compared,
        // and a tie keeps the earlier.
        for (std::size_t next = at + 1; next < std::min(to, at + 8); ++next) {
            if (likeness(&sound[lead], &stream[next], ShortProbe) > likeness(&sound[lead], &stream[best], ShortProbe))
                best = next;
        }
        return best - lead;
    }
    return NotFound;
}

}  // namespace window_support
