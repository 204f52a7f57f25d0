// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small synthesiser: wavetable oscillators, envelopes, a few drums, an echo and
// a sequencer that reads melodies and chords from short texts. Tracks that loop
// wrap every note's tail round to their start, so the ends join without a click.
#include <array>
#include <string_view>
#include <vector>

namespace assets::synth {

constexpr double Rate = 44100;

double frequency(int midi);  // A4 = 69 = 440 Hz

// One cycle of a wave, built from the amplitudes of its harmonics.
class Wavetable {
public:
    explicit Wavetable(std::initializer_list<double> harmonics);
    float at(double phase) const;  // phase in cycles
private:
    static constexpr int Size = 2048;
    std::array<float, Size + 1> table_{};
};

const Wavetable& sine();
const Wavetable& soft();    // a round, flute-like tone
const Wavetable& reed();    // brighter, odd harmonics
const Wavetable& string();  // all harmonics, for plucks

struct Instrument {
    const Wavetable* wave = nullptr;
    double attack = 0.005;   // s
    double decay = 0.3;      // s, time constant toward the sustain level
    double sustain = 0.5;    // 0 .. 1
    double release = 0.08;   // s, a linear fade to silence after the note
    double volume = 0.3;
    double vibrato = 0;      // depth in semitones
    double vibratoRate = 5;  // Hz
    double bend = 0;         // semitones travelled over the whole note
    double octaveMix = 0;    // amount of the same note an octave up (a bell shimmer)
};

class Track {
public:
    Track(double seconds, bool loop);
    std::vector<float>& samples() { return samples_; }
    double seconds() const { return samples_.size() / Rate; }

    void note(double start, double duration, double hz, const Instrument& instrument, double velocity = 1.0);
    void kick(double start, double velocity);
    void snare(double start, double velocity);
    void hat(double start, double velocity);
    // Filtered noise with a fade in and out, for scrapes and puffs.
    void noise(double start, double duration, double volume, double smoothing, unsigned seed);
    void echo(double delay, double feedback);
    void mixInto(Track& target, double gain) const;
    float peak() const;
    void normalise(double peak);

private:
    void add(long index, float value);
    std::vector<float> samples_;
    bool loop_;
    unsigned noiseState_ = 22222;
};

// Melody text: tokens "C5:2 E5 G#4:3 r:2"; a number after the colon is the length in
// eighths (1 when left out), "r" is a rest. Returns the length played, in beats.
double playMelody(Track& track, std::string_view melody, double startBeat, double secondsPerBeat,
                  const Instrument& instrument, double velocity = 1.0, int transpose = 0, double gate = 0.9);

// Chord names "C", "Am", "F#m", "Bb", "G7": the root's pitch class and the chord's notes
// as semitones above the root.
struct Chord {
    int root = 0;
    std::vector<int> intervals;
};
Chord chord(std::string_view name);

}  // namespace assets::synth
