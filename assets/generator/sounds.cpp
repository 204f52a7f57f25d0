// SPDX-License-Identifier: GPL-3.0-or-later
// The four pieces of music and the eight effects, played by our synthesiser, and set
// to their loudness as a listener hears it: the pieces level with each other, each
// effect a few decibels over them by how much it has to say.
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "loudness.h"
#include "synth.h"

namespace assets {
namespace {

using namespace synth;

// Renders each sound with a function of its own, and allSounds pairs the results with file names.
// A piece writes its tune into a separate looping track, so that the echo touches the tune alone,
// then mixes it with bass, chords and the like, all timed by one Song. An effect uses a single
// track that does not loop and is trimmed at its end. Both ways finish in setLoudness, which must
// come after all mixing, as it measures the whole sound.
constexpr double MusicLoudness = -22.0;  // LUFS, every piece
// How far each effect stands over the music, in dB.
constexpr double BounceOver = 1.0;  // at every turn of the ball: barely over the music
constexpr double PushOver = 2.0;
constexpr double LandingOver = 2.0;
constexpr double StoneOver = 3.5;
constexpr double JumpOver = 4.0;
constexpr double GameOverOver = 5.0;
constexpr double LevelDoneOver = 7.0;  // the two moments that matter most
constexpr double DeathOver = 7.0;
constexpr double PeakCeiling = -1.5;  // dBTP

// Scales a sound to the loudness given, or lower where its true peak would pass the ceiling.
void setLoudness(std::vector<float>& samples, double lufs) {
    // The gap in decibels becomes a factor: a sound measured at -16 LUFS with a target of -22
    // needs -6 dB, a gain of about 0.5.
    double gain = std::pow(10.0, (lufs - integratedLoudness(samples, SampleRate)) / 20);
    for (float& v : samples) v = static_cast<float>(v * gain);
    // Measured after the first gain, since that gain moves the peak too. A peak at +0.5 dBTP is 2
    // dB over, so the whole sound is scaled by 0.79; its shape stays as it was and it ends below
    // its target loudness.
    const double over = truePeak(samples) - PeakCeiling;
    if (over <= 0) return;
    gain = std::pow(10.0, -over / 20);
    for (float& v : samples) v = static_cast<float>(v * gain);
}

// ---- instruments ----
Instrument bell() {
    Instrument i;
    // With no sustain the note dies away by itself: 0.35 s after the attack it is down to about 37
    // percent, however long it is held.
    i.wave = &sine(); i.attack = 0.003; i.decay = 0.35; i.sustain = 0.0; i.release = 0.25; i.volume = 0.32;
    i.octaveMix = 0.35;
    return i;
}
Instrument flute() {
    Instrument i;
    // The sustain of 0.7 keeps long notes sounding, unlike the bell, which fades while held.
    i.wave = &soft(); i.attack = 0.04; i.decay = 0.5; i.sustain = 0.7; i.release = 0.12; i.volume = 0.26;
    i.vibrato = 0.12; i.vibratoRate = 5.2;
    return i;
}
Instrument pluck() {
    Instrument i;
    i.wave = &string(); i.attack = 0.004; i.decay = 0.12; i.sustain = 0.0; i.release = 0.1; i.volume = 0.22;
    return i;
}
Instrument marimba() {
    Instrument i;
    i.wave = &sine(); i.attack = 0.004; i.decay = 0.22; i.sustain = 0.0; i.release = 0.2; i.volume = 0.22;
    i.octaveMix = 0.15;
    return i;
}
Instrument bass() {
    Instrument i;
    i.wave = &soft(); i.attack = 0.01; i.decay = 0.25; i.sustain = 0.45; i.release = 0.08; i.volume = 0.4;
    return i;
}
Instrument pad() {
    Instrument i;
    // The release is longer than the gap padChords leaves before the next bar, so one chord fades
    // out while the next swells in. The volume is low because three of these notes sound together.
    i.wave = &soft(); i.attack = 0.35; i.decay = 1.0; i.sustain = 0.8; i.release = 0.6; i.volume = 0.07;
    i.vibrato = 0.06; i.vibratoRate = 3.5;
    return i;
}
Instrument organ() {
    Instrument i;
    i.wave = &reed(); i.attack = 0.01; i.decay = 0.2; i.sustain = 0.5; i.release = 0.06; i.volume = 0.12;
    return i;
}

// The time grid shared by all parts of a piece. The number of chords sets the length: 16 chords of
// 4 beats at 112 bpm give 64 beats, about 34.3 s, and the tracks are made exactly that long so
// that they loop on the beat.
struct Song {
    double bpm;
    int beatsPerBar;
    std::vector<std::string> chords;  // one a bar
    double spb() const { return 60.0 / bpm; }
    double bars() const { return static_cast<double>(chords.size()); }
    double seconds() const { return bars() * beatsPerBar * spb(); }
};

// MIDI number of a chord note, where an index past the chord goes on in the next octave. For C
// major in octave 4, index 4 wraps once to the third: (4 + 1 + 1) * 12 + 0 + 4 = 76. The chord
// must have at least one interval.
int chordNote(const Chord& c, int index, int octave) {
    const int size = static_cast<int>(c.intervals.size());
    // Rounds down for negative indexes as well, where plain division would round toward zero: with
    // three notes, index -1 gives wrap -1 and the fifth of the octave below.
    const int wrap = index >= 0 ? index / size : (index - size + 1) / size;
    return (octave + 1 + wrap) * 12 + c.root + c.intervals[((index % size) + size) % size];
}

// Root on the first beat and the fifth halfway through the bar.
void bassLine(Track& t, const Song& s, double velocity, bool walking) {
    const Instrument b = bass();
    for (std::size_t bar = 0; bar < s.chords.size(); ++bar) {
        const Chord c = chord(s.chords[bar]);
        const double start = bar * s.beatsPerBar * s.spb();
        // Roots above F# drop an octave, which keeps the bass between 43 and 54: C gives 48, G
        // gives 43 rather than 55.
        const int root = 36 + c.root + (c.root > 6 ? -12 : 0) + 12;
        // A waltz bar has just the root on its first beat; walking makes no difference here.
        if (s.beatsPerBar == 3) {
            t.note(start, s.spb() * 0.9, frequency(root), b, velocity);
            continue;
        }
        // Without walking, the root rings for 1.8 beats, almost up to the fifth two beats later.
        // With walking it stops before the next beat to make room for the octave.
        t.note(start, s.spb() * (walking ? 0.9 : 1.8), frequency(root), b, velocity);
        t.note(start + 2 * s.spb(), s.spb() * (walking ? 0.9 : 1.8), frequency(root + 7), b, velocity * 0.85);
        // The octave above the root fills beats 2 and 4, softer than the notes it links.
        if (walking) {
            t.note(start + s.spb(), s.spb() * 0.8, frequency(root + 12), b, velocity * 0.6);
            t.note(start + 3 * s.spb(), s.spb() * 0.8, frequency(root + 12), b, velocity * 0.6);
        }
    }
}

void padChords(Track& t, const Song& s, double velocity) {
    const Instrument p = pad();
    for (std::size_t bar = 0; bar < s.chords.size(); ++bar) {
        const Chord c = chord(s.chords[bar]);
        const double start = bar * s.beatsPerBar * s.spb();
        // Takes the first three notes of the chord, so a seventh is left out. In the last bar the
        // release runs past the end of the track and wraps round under the first chord.
        for (int n = 0; n < 3; ++n)
            t.note(start, s.beatsPerBar * s.spb() * 0.92, frequency(chordNote(c, n, 4)), p, velocity);
    }
}

// Short chords off the beat (beats 2 and 4, or 2 and 3 in a waltz).
void offbeatChords(Track& t, const Song& s, const Instrument& in, double velocity) {
    for (std::size_t bar = 0; bar < s.chords.size(); ++bar) {
        const Chord c = chord(s.chords[bar]);
        const double start = bar * s.beatsPerBar * s.spb();
        // Beats count from 0 here: a bar of four gives 1 and 3, a waltz gives 1 and 2.
        for (int beat = 1; beat < s.beatsPerBar; beat += s.beatsPerBar == 3 ? 1 : 2)
            for (int n = 0; n < 3; ++n)
                t.note(start + beat * s.spb(), s.spb() * 0.4, frequency(chordNote(c, n, 4)), in, velocity * 0.6);
    }
}

// Eighths up and down the chord.
void arpeggio(Track& t, const Song& s, const Instrument& in, double velocity, int octave) {
    // Indexes into the chord, not semitones. With a triad, 3 and 4 are the root and third an
    // octave up, so C in octave 4 runs 60, 64, 67, 72, 76 and back down.
    static const int shape[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (std::size_t bar = 0; bar < s.chords.size(); ++bar) {
        const Chord c = chord(s.chords[bar]);
        const double start = bar * s.beatsPerBar * s.spb();
        // The shape starts afresh in each bar; four beats use its eight steps exactly once. Notes
        // on the beat are louder than those between.
        for (int e = 0; e < s.beatsPerBar * 2; ++e)
            t.note(start + e * s.spb() / 2, s.spb() * 0.45, frequency(chordNote(c, shape[e % 8], octave)), in,
                   velocity * (e % 2 ? 0.75 : 1.0));
    }
}

void drums(Track& t, const Song& s, double velocity, bool hats, bool backbeat) {
    const int beats = static_cast<int>(s.bars()) * s.beatsPerBar;
    for (int beat = 0; beat < beats; ++beat) {
        const double time = beat * s.spb();
        const int inBar = beat % s.beatsPerBar;
        // The kick falls on the first beat, and also on the third in a bar of four. The snare
        // below answers on beats 2 and 4 and stays out of a waltz, even with backbeat set.
        if (inBar == 0 || (s.beatsPerBar == 4 && inBar == 2)) t.kick(time, velocity);
        if (backbeat && s.beatsPerBar == 4 && (inBar == 1 || inBar == 3)) t.snare(time, velocity * 0.45);
        if (hats) {
            t.hat(time, velocity * 0.22);
            // The hat between the beats is the louder one, which gives the rhythm its lift.
            t.hat(time + s.spb() / 2, velocity * 0.32);
        }
    }
}

// Scales the track in place and returns a copy of it. Nothing is trimmed, since the length has to
// stay a whole number of bars for the loop.
std::vector<float> finishMusic(Track& t) {
    setLoudness(t.samples(), MusicLoudness);
    return t.samples();
}

// ---- the four pieces ----

// Menu: a bright, bouncing tune in C.
std::vector<float> menuMusic() {
    const Song s{112, 4, {"C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G", "F", "G", "C", "C"}};
    Track mix(s.seconds(), true), melody(s.seconds(), true);
    // Sixteen bars of eight eighths, one for each chord. The double spaces merely set the bars
    // apart, as playMelody skips any run of spaces. A bar with a wrong sum would shift all that
    // follows it against the chords.
    const char* tune =
        "E5:2 G5:2 C6:2 G5:2  B5:2 A5 G5 D5:4  C6:2 B5 A5 E5:2 A5:2  G5 F5 E5 F5 A5:4 "
        "G5:2 E5:2 C5:2 E5:2  D5 E5 F5 G5 B5:2 D6:2  C6:2 A5:2 F5:2 A5:2  G5:6 r:2 "
        "A5 B5 C6:2 E6:2 C6:2  A5 G5 F5:2 A5:2 C6:2  G5 A5 G5 E5 C5:2 E5:2  D5:2 G5:2 B5:2 D6:2 "
        "A5:2 C6:2 F5:2 A5:2  B5:2 D6:2 G5:2 B5:2  C6:3 G5 E5:2 G5:2  C6:4 r:4";
    playMelody(melody, tune, 0, s.spb(), bell(), 1.0, 0, 0.8);
    // The same notes an octave lower and softer, giving body under the bell, whose sound dies away
    // quickly.
    playMelody(melody, tune, 0, s.spb(), flute(), 0.45, -12, 0.9);
    // Must come before mixInto, or the echo would not reach the mix. The repeats fall three
    // quarters of a beat later, at a quarter, then a sixteenth of the level.
    melody.echo(s.spb() * 0.75, 0.25);
    melody.mixInto(mix, 1.0);
    bassLine(mix, s, 0.9, true);
    offbeatChords(mix, s, pluck(), 0.7);
    drums(mix, s, 0.5, true, true);
    return finishMusic(mix);
}

// Logos and intro story: a music-box waltz in F, told twice, the second time brighter.
std::vector<float> storyMusic() {
    Song s{126, 3, {}};
    const std::vector<std::string> round = {"F", "C", "Dm", "Bb", "F", "Gm", "C", "C",
                                            "F", "C", "Dm", "Bb", "Gm", "C", "F", "F"};
    s.chords = round;
    // The chords are doubled before the tracks are made, because seconds() counts them: 32 bars of
    // 3 beats at 126 bpm are about 45.7 s.
    s.chords.insert(s.chords.end(), round.begin(), round.end());
    Track mix(s.seconds(), true), melody(s.seconds(), true);
    const char* tune =
        "A5:2 C6:2 A5:2  G5:3 E5 G5:2  F5:2 A5:2 D6:2  D6:3 C6 Bb5:2  A5:2 F5:2 A5:2  Bb5:2 G5:2 D5:2 "
        "E5:2 G5:2 C6:2  C6:4 r:2  C6:2 A5:2 F5:2  E5:2 G5:2 C6:2  D6:2 C6:2 A5:2  Bb5:3 A5 G5:2 "
        "G5:2 Bb5:2 D6:2  C6:2 E5:2 G5:2  F5:6  r:2 A4:2 C5:2";
    // The tune text holds 96 eighths, which is 48 beats, so the second telling starts just where
    // the first ends.
    const double round16 = 16 * 3;  // beats
    playMelody(melody, tune, 0, s.spb(), bell(), 1.0, 0, 0.8);
    // The second time the bell plays an octave up, while the flute takes over the tune at its
    // first pitch.
    playMelody(melody, tune, round16, s.spb(), bell(), 0.8, 12, 0.8);
    playMelody(melody, tune, round16, s.spb(), flute(), 0.6, 0, 0.9);
    melody.echo(s.spb(), 0.3);
    melody.mixInto(mix, 1.0);
    bassLine(mix, s, 0.8, false);
    offbeatChords(mix, s, marimba(), 0.8);
    padChords(mix, s, 0.8);
    return finishMusic(mix);
}

// Ending: a happy little march in G.
std::vector<float> endingMusic() {
    const Song s{120, 4, {"G", "D", "Em", "C", "G", "D", "C", "D", "Em", "C", "G", "D", "C", "D", "G", "G"}};
    Track mix(s.seconds(), true), melody(s.seconds(), true);
    const char* tune =
        "G5 A5 B5:2 D6:2 B5:2  A5:2 F#5:2 D5:4  E5 F#5 G5:2 B5:2 E6:2  E6:2 D6 C6 G5:4 "
        "B5:2 D6:2 G6:2 D6:2  C6 B5 A5:2 F#5:2 A5:2  G5:2 E5:2 C6:2 E6:2  D6:6 r:2 "
        "G5:2 B5:2 E6:2 B5:2  C6:2 E6:2 G5:2 C6:2  B5 C6 D6:2 G5:2 B5:2  A5:2 D6:2 F#5:2 A5:2 "
        "E5 G5 C6:2 E6:2 C6:2  D6:2 C6:2 B5:2 A5:2  G5:2 B5:2 D6:2 B5:2  G5:4 r:4";
    playMelody(melody, tune, 0, s.spb(), organ(), 1.0, 0, 0.85);
    // Doubles the organ at the same pitch; the bell's fast decay marks the start of each note.
    playMelody(melody, tune, 0, s.spb(), bell(), 0.6, 0, 0.8);
    melody.echo(s.spb() * 0.5, 0.2);
    melody.mixInto(mix, 1.0);
    bassLine(mix, s, 0.9, true);
    offbeatChords(mix, s, pluck(), 0.8);
    padChords(mix, s, 0.7);
    drums(mix, s, 0.55, true, true);
    return finishMusic(mix);
}

// Play: calm marimba in D under a soft flute that comes and goes; easy to hear for an hour.
std::vector<float> gameMusic() {
    const Song s{84, 4, {"D", "Bm", "G", "A", "D", "F#m", "G", "A", "Bm", "G", "D", "A", "G", "A", "D", "D"}};
    Track mix(s.seconds(), true), melody(s.seconds(), true);
    // The rests of 32 eighths are four bars each, so the flute plays in bars 5 to 12. When the
    // piece loops, eight bars pass without it.
    const char* tune =
        "r:32 "
        "F#5:4 A5:4  C#6:4 A5:4  B5:2 A5:2 G5:4  E5:8 "
        "D5:2 F#5:2 B5:4  A5:2 G5:2 D5:4  F#5:3 E5 D5:4  E5:8 "
        "r:32";
    playMelody(melody, tune, 0, s.spb(), flute(), 0.8, 0, 0.95);
    melody.echo(s.spb() * 1.5, 0.3);
    melody.mixInto(mix, 1.0);
    Instrument soft = marimba();
    // Quieter than the marimba's usual 0.22, as the arpeggio runs without a break through the
    // whole piece.
    soft.volume = 0.16;
    arpeggio(mix, s, soft, 1.0, 4);
    bassLine(mix, s, 0.7, false);
    padChords(mix, s, 1.0);
    const int beats = static_cast<int>(s.bars()) * 4;
    // Soft hats between the beats are all the percussion here, so drums() is not used.
    for (int beat = 0; beat < beats; ++beat) mix.hat(beat * s.spb() + s.spb() / 2, 0.08);
    return finishMusic(mix);
}

// ---- the effects ----

// Effects end where their sound has died away, with a short fade so the cut is silent.
std::vector<float> finishEffect(Track& t, double overMusic) {
    // Brings the peak to 0.5 first, so that the silence limit below, 0.001, means the same for
    // each effect: one five-hundredth of its peak.
    t.normalise(0.5);
    std::vector<float> s = t.samples();
    std::size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) < 0.5 * 0.002) --end;
    // At most 10 ms, or 441 samples, and less if the sound itself is shorter.
    const std::size_t fade = std::min<std::size_t>(end, static_cast<std::size_t>(0.01 * Rate));
    // One extra sample holds the closing zero. It also keeps s[end] valid for a silent track,
    // where end is 0.
    s.resize(end + 1, 0.0f);
    // Runs backward from the last sample, which is multiplied by 0, up to almost full level at the
    // start of the fade.
    for (std::size_t i = 0; i < fade; ++i) s[end - 1 - i] *= static_cast<float>(i) / fade;
    s[end] = 0.0f;
    // Measured after trimming and fading, so the silent tail has no part in it. An effect 7 dB
    // over the music aims at -15 LUFS.
    setLoudness(s, MusicLoudness + overMusic);
    return s;
}

// The bend spans the note and its release, 0.08 s in all, and drops the pitch by half an octave,
// from 520 to about 368 Hz.
std::vector<float> bounce() {
    Track t(0.12, false);
    Instrument i;
    i.wave = &sine(); i.attack = 0.002; i.decay = 0.025; i.sustain = 0; i.release = 0.03; i.volume = 1; i.bend = -6;
    t.note(0, 0.05, 520, i);
    return finishEffect(t, BounceOver);
}

std::vector<float> stoneRemoved() {
    Track t(0.6, false);
    Instrument b = bell();
    // A shorter ring than the plain bell, so the two quick notes stay distinct though they
    // overlap.
    b.decay = 0.12; b.release = 0.12;
    t.note(0, 0.07, frequency(88), b);        // E6
    t.note(0.06, 0.2, frequency(95), b);      // B6
    t.noise(0.0, 0.12, 0.25, 0.9, 3);
    return finishEffect(t, StoneOver);
}

// Six rising notes of C major, 0.075 s apart, lead into a held chord at 0.45 s, where a seventh
// note would fall. The chord is over at 1.5 s; the rest of the track is room for the echo, which
// is cut off at the end of a track that does not loop.
std::vector<float> levelDone() {
    Track t(2.2, false);
    const int run[] = {72, 76, 79, 84, 88, 91};
    Instrument b = bell();
    for (int i = 0; i < 6; ++i) t.note(i * 0.075, 0.12, frequency(run[i]), b);
    Instrument lead = flute();
    lead.attack = 0.01; lead.release = 0.35; lead.vibrato = 0.2;
    for (int n : {72, 76, 79, 84}) t.note(0.45, 0.7, frequency(n), lead, 0.7);
    t.echo(0.12, 0.3);
    return finishEffect(t, LevelDoneOver);
}

std::vector<float> stonePushed() {
    Track t(0.28, false);
    // The low smoothing value filters the noise heavily and leaves a dull scrape; the thud under
    // it falls from 150 to about 100 Hz.
    t.noise(0, 0.22, 1.0, 0.08, 5);
    Instrument thud;
    thud.wave = &sine(); thud.attack = 0.003; thud.decay = 0.06; thud.sustain = 0; thud.release = 0.05; thud.volume = 0.8; thud.bend = -7;
    t.note(0, 0.12, 150, thud);
    return finishEffect(t, PushOver);
}

std::vector<float> ballDeath() {
    Track t(1.1, false);
    Instrument wah;
    // A soft, falling "oh-oh" rather than a buzz: few overtones, a gentle wobble.
    wah.wave = &soft(); wah.attack = 0.02; wah.decay = 0.6; wah.sustain = 0.55; wah.release = 0.2; wah.volume = 0.7;
    // Falling 19 semitones takes the note from 79 to 60, about 784 to 262 Hz. With its release it
    // ends at 1.05 s, just inside the track.
    wah.vibrato = 0.35; wah.vibratoRate = 6; wah.bend = -19; wah.octaveMix = 0.2;
    t.note(0.05, 0.8, frequency(79), wah);
    t.noise(0, 0.2, 0.6, 0.4, 9);
    return finishEffect(t, DeathOver);
}

// Four falling semitones, the last one held. The two bass notes, a fifth apart, enter at 1.35 s,
// which is 3 * 0.45, together with that last note; move one and the other must follow.
std::vector<float> gameOver() {
    Track t(3.4, false);
    Instrument lead = flute();
    lead.attack = 0.02; lead.release = 0.25; lead.vibrato = 0.25;
    const int tune[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) t.note(i * 0.45, i == 3 ? 1.2 : 0.38, frequency(tune[i]), lead);
    Instrument low = bass();
    low.release = 0.4;
    t.note(1.35, 1.2, frequency(40), low, 0.8);
    t.note(1.35, 1.2, frequency(47), low, 0.5);
    return finishEffect(t, GameOverOver);
}

std::vector<float> storyJump() {
    Track t(0.5, false);
    Instrument spring;
    spring.wave = &sine(); spring.attack = 0.008; spring.decay = 0.3; spring.sustain = 0.3; spring.release = 0.12;
    // A bend of 24 semitones is two octaves, so the pitch springs up from 220 to 880 Hz by the end
    // of the release.
    spring.volume = 0.8; spring.bend = 24; spring.vibrato = 0.35; spring.vibratoRate = 12; spring.octaveMix = 0.25;
    t.note(0, 0.35, 220, spring);
    return finishEffect(t, JumpOver);
}

std::vector<float> storyLanding() {
    Track t(0.32, false);
    Instrument thump;
    thump.wave = &sine(); thump.attack = 0.002; thump.decay = 0.08; thump.sustain = 0; thump.release = 0.08;
    // One octave down, from 120 to 60 Hz, under a short puff of filtered noise.
    thump.volume = 1; thump.bend = -12;
    t.note(0, 0.16, 120, thump);
    t.noise(0, 0.1, 0.35, 0.15, 11);
    return finishEffect(t, LandingOver);
}

}  // namespace

// Renders everything anew on each call, so keep the result rather than calling it again. The
// numbers in the names do not follow the order of the functions above; match a name with its
// function here.
std::vector<Sound> allSounds() {
    return {
        {"intro3.sfx", menuMusic()},   {"game5.sfx", gameOver()},     {"intro4.sfx", storyMusic()},
        {"extro1.sfx", endingMusic()}, {"game4.sfx", bounce()},       {"game1.sfx", ballDeath()},
        {"game2.sfx", stonePushed()},  {"game3.sfx", stoneRemoved()}, {"game6.sfx", levelDone()},
        {"intro1.sfx", storyJump()},   {"intro2.sfx", storyLanding()}, {"game7.sfx", gameMusic()},
    };
}

}  // namespace assets
