// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assets::synth {

// Turns notes, drums and texts into samples summed in a Track. The generators all write through
// add, which alone decides what happens outside the track's length, while echo, mixInto and
// normalise work on the finished buffer and so affect just what was written before them.
// playMelody reads a text and calls note; chord returns pitches and leaves the playing to its
// caller.
double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Wavetable::Wavetable(std::initializer_list<double> harmonics) {
    double biggest = 0;
    // Fills one entry more than the cycle needs, equal to the first apart from rounding, so that
    // at() can read its right-hand neighbour without wrapping.
    for (int i = 0; i <= Size; ++i) {
        double v = 0;
        int n = 1;
        // A place in the list is a harmonic number, so zeros must be written out: {1, 0, 0.33} is
        // the first and third harmonic.
        for (double amplitude : harmonics) v += amplitude * std::sin(2 * M_PI * n++ * i / Size);
        table_[i] = static_cast<float>(v);
        biggest = std::max(biggest, std::abs(v));
    }
    // Scales the peak to 1, whatever the amplitudes add up to. At least one must be non-zero,
    // since the peak is the divisor.
    for (float& v : table_) v = static_cast<float>(v / biggest);
}

float Wavetable::at(double phase) const {
    // Keeps just the fraction of the phase, so callers can let it grow: 2.25 cycles reads entry
    // 512, a quarter of the way through.
    const double position = (phase - std::floor(phase)) * Size;
    const int i = static_cast<int>(position);
    const float f = static_cast<float>(position - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
}

// Each table is built on first use and lives until the program ends, so an Instrument can hold a
// plain pointer to it.
const Wavetable& sine() { static const Wavetable w{1}; return w; }
const Wavetable& soft() { static const Wavetable w{1, 0.25, 0.1, 0.04}; return w; }
const Wavetable& reed() { static const Wavetable w{1, 0, 0.33, 0, 0.18, 0, 0.1, 0, 0.05}; return w; }
const Wavetable& string() { static const Wavetable w{1, 0.5, 0.33, 0.22, 0.15, 0.1, 0.07, 0.05}; return w; }

Track::Track(double seconds, bool loop) : samples_(static_cast<std::size_t>(std::lround(seconds * Rate)), 0.0f), loop_(loop) {}

void Track::add(long index, float value) {
    const long n = static_cast<long>(samples_.size());
    if (n == 0) return;
    // The second modulo brings negative indexes into range: with 1000 samples, 1005 becomes 5 and
    // -3 becomes 997.
    if (loop_) index = ((index % n) + n) % n;
    else if (index < 0 || index >= n) return;
    // Sounds add up where they overlap and nothing is clipped, so sums may pass 1 until the level
    // is set later.
    samples_[static_cast<std::size_t>(index)] += value;
}

void Track::note(double start, double duration, double hz, const Instrument& in, double velocity) {
    const double total = duration + in.release;
    const long first = std::lround(start * Rate);
    const long count = std::lround(total * Rate);
    double phase = 0, phaseUp = 0;
    // Factor for one sample; after decay seconds the product is 1/e. The lower bound avoids
    // dividing by a zero decay.
    const double decayStep = std::exp(-1.0 / (std::max(in.decay, 1e-4) * Rate));
    double decaying = 1.0;  // the part above the sustain level
    for (long i = 0; i < count; ++i) {
        const double t = i / Rate;
        double level;
        if (t < in.attack) {
            level = t / in.attack;
        } else {
            // decaying is still 1 when the attack ends, so the level goes on from 1 without a jump
            // and then sinks toward sustain.
            level = in.sustain + (1 - in.sustain) * decaying;
            decaying *= decayStep;
        }
        if (t > duration) level *= std::max(0.0, 1 - (t - duration) / in.release);
        const double bend = in.bend * t / total;
        // The vibrato grows to full depth over the first quarter of a second, so notes start on
        // pitch.
        const double wobble = in.vibrato * std::sin(2 * M_PI * in.vibratoRate * t) * std::min(1.0, t * 4);
        const double f = hz * std::pow(2.0, (bend + wobble) / 12.0);
        // The phase is summed step by step because the frequency changes along the way; working it
        // out from t alone would make the wave jump.
        phase += f / Rate;
        phaseUp += 2 * f / Rate;
        double v = in.wave->at(phase);
        // The octave fades with decaying even when sustain holds the note, so the shimmer belongs
        // to its beginning.
        if (in.octaveMix > 0) v += in.octaveMix * sine().at(phaseUp) * decaying;
        add(first + i, static_cast<float>(v * level * in.volume * velocity));
    }
}

void Track::kick(double start, double velocity) {
    const long first = std::lround(start * Rate);
    double phase = 0;
    for (long i = 0; i < static_cast<long>(0.3 * Rate); ++i) {
        const double t = i / Rate;
        // The pitch falls fast from 155 Hz toward 45 Hz and is near 50 Hz after 0.1 s. The last
        // factor of the level reaches zero at 0.3 s, so the drum ends without a click.
        const double f = 45 + 110 * std::exp(-t * 30);
        phase += f / Rate;
        const double level = std::min(1.0, t * 400) * std::exp(-t * 14) * (1 - t / 0.3);
        add(first + i, static_cast<float>(std::sin(2 * M_PI * phase) * level * velocity));
    }
}

void Track::snare(double start, double velocity) {
    const long first = std::lround(start * Rate);
    double previous = 0, low = 0;
    for (long i = 0; i < static_cast<long>(0.18 * Rate); ++i) {
        const double t = i / Rate;
        // The state lives in the track and is shared with hat, so hits differ from each other, yet
        // the same calls in the same order give the same samples.
        noiseState_ = noiseState_ * 1664525u + 1013904223u;
        // The upper 24 bits, scaled to -1 .. 1.
        const double white = (noiseState_ >> 8) / 8388608.0 - 1.0;
        low += (white - low) * 0.5;
        const double bright = low - previous;
        previous = low;
        const double level = std::min(1.0, t * 800) * std::exp(-t * 28) * (1 - t / 0.18);
        const double body = std::sin(2 * M_PI * 190 * t) * std::exp(-t * 40) * 0.5;
        add(first + i, static_cast<float>((bright * 0.8 + body) * level * velocity));
    }
}

void Track::hat(double start, double velocity) {
    const long first = std::lround(start * Rate);
    double previous = 0;
    for (long i = 0; i < static_cast<long>(0.05 * Rate); ++i) {
        const double t = i / Rate;
        noiseState_ = noiseState_ * 1664525u + 1013904223u;
        const double white = (noiseState_ >> 8) / 8388608.0 - 1.0;
        // The difference between neighbouring values takes out the low part of the noise. It can
        // reach 2 in size, hence the 0.5 below.
        const double bright = white - previous;
        previous = white;
        const double level = std::min(1.0, t * 2000) * std::exp(-t * 90) * (1 - t / 0.05);
        add(first + i, static_cast<float>(bright * 0.5 * level * velocity));
    }
}

void Track::noise(double start, double duration, double volume, double smoothing, unsigned seed) {
    const long first = std::lround(start * Rate);
    const long count = std::lround(duration * Rate);
    // A state of its own, set by the seed, so the result does not depend on the drums played
    // before.
    unsigned state = seed * 2654435761u + 1;
    double low = 0, lower = 0;
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = (state >> 8) / 8388608.0 - 1.0;
        // Two low-pass steps in a row; a smaller smoothing value gives a darker sound. The
        // division by its square root below makes up for some of the lost level.
        low += (white - low) * smoothing;
        lower += (low - lower) * smoothing;
        const double t = static_cast<double>(i) / count;
        const double level = std::min(1.0, t * 20) * (1 - t) * (1 - t);
        add(first + i, static_cast<float>(lower * level * volume / std::sqrt(smoothing)));
    }
}

void Track::echo(double delay, double feedback) {
    const long d = std::lround(delay * Rate);
    const long n = static_cast<long>(samples_.size());
    // A delay that rounds to no samples, or is as long as the track, leaves it unchanged.
    if (d <= 0 || d >= n) return;
    // A looping track's echo runs round twice, so the tail reaching past the end is
    // heard at the start as it will be when the piece repeats.
    const std::vector<float> dry = samples_;
    std::vector<float> wet(samples_.size(), 0.0f);
    const int rounds = loop_ ? 2 : 1;
    for (int round = 0; round < rounds; ++round)
        for (long i = 0; i < n; ++i) {
            const long from = i - d;
            float source;
            // Reads the echo as well as the dry sound, so each repeat is repeated in turn, weaker
            // by feedback.
            if (from >= 0) source = dry[from] + wet[from];
            else source = loop_ ? dry[from + n] + wet[from + n] : 0.0f;
            // Assigned, not added: the second round replaces the first, now with the wrapped tail
            // in place.
            wet[i] = static_cast<float>(source * feedback);
        }
    for (long i = 0; i < n; ++i) samples_[i] = dry[i] + wet[i];
}

void Track::mixInto(Track& target, double gain) const {
    // Both tracks start together; what reaches past the shorter one is dropped, not wrapped.
    const std::size_t n = std::min(samples_.size(), target.samples_.size());
    for (std::size_t i = 0; i < n; ++i) target.samples_[i] += static_cast<float>(samples_[i] * gain);
}

float Track::peak() const {
    float biggest = 0;
    for (float s : samples_) biggest = std::max(biggest, std::abs(s));
    return biggest;
}

void Track::normalise(double peak) {
    const float biggest = this->peak();
    // Silence stays silence, with no division by zero.
    if (biggest <= 0) return;
    const float gain = static_cast<float>(peak / biggest);
    for (float& s : samples_) s *= gain;
}

namespace {

// Moves at past the letter and its sharp or flat. The result may be -1 or 12, which lets
// playMelody cross the octave: Cb5 becomes 71, the B below.
int pitchClass(std::string_view text, std::size_t& at) {
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pitch = letters[(text[at] - 'A') % 7];
    ++at;
    if (at < text.size() && text[at] == '#') { ++pitch; ++at; }
    else if (at < text.size() && text[at] == 'b') { --pitch; ++at; }
    return pitch;
}

}  // namespace

double playMelody(Track& track, std::string_view melody, double startBeat, double secondsPerBeat,
                  const Instrument& instrument, double velocity, int transpose, double gate) {
    double beat = startBeat;
    std::size_t at = 0;
    while (at < melody.size()) {
        while (at < melody.size() && melody[at] == ' ') ++at;
        if (at >= melody.size()) break;
        std::size_t end = melody.find(' ', at);
        if (end == std::string_view::npos) end = melody.size();
        const std::string_view token = melody.substr(at, end - at);
        at = end;
        double eighths = 1;
        const std::size_t colon = token.find(':');
        // The text after the colon must be a number, or std::stod throws.
        if (colon != std::string_view::npos) eighths = std::stod(std::string(token.substr(colon + 1)));
        const std::string_view name = token.substr(0, colon);
        const double beats = eighths / 2;
        // Anything that does not start with A to G, such as "r", just moves the time on.
        if (!name.empty() && name[0] >= 'A' && name[0] <= 'G') {
            std::size_t p = 0;
            const int pitch = pitchClass(name, p);
            const int octave = p < name.size() ? name[p] - '0' : 4;
            // "G#4:3" gives (4 + 1) * 12 + 8 = 68 and lasts 1.5 beats.
            const int midi = (octave + 1) * 12 + pitch + transpose;
            // The gate shortens the sound alone; the next note still starts after the full length.
            track.note(beat * secondsPerBeat, beats * secondsPerBeat * gate, frequency(midi), instrument, velocity);
        }
        beat += beats;
    }
    return beat - startBeat;
}

Chord chord(std::string_view name) {
    std::size_t at = 0;
    Chord c;
    // Folds the root into 0 .. 11. "F#m" gives root 6 with {0, 3, 7}, "G7" root 7 with {0, 4, 7,
    // 10}.
    c.root = (pitchClass(name, at) + 12) % 12;
    const bool minor = at < name.size() && name[at] == 'm';
    if (minor) ++at;
    c.intervals = {0, minor ? 3 : 4, 7};
    if (at < name.size() && name[at] == '7') c.intervals.push_back(10);
    return c;
}

}  // namespace assets::synth
