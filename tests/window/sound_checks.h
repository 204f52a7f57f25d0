// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the whole game with a real sound device look for in the stream
// the device was sent: the game's own sounds from the data tree, where they start,
// and the effects heard over the music.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace window_support {

using Samples = std::vector<std::int16_t>;
constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// A sound of the data tree's media folder, as the game loads it (16-bit mono); empty
// when it cannot be read.
Samples soundOf(const std::filesystem::path& data, const std::string& name);

// Where in the stream, at or after from, the sound starts: its first 4096 sounding
// samples found there unchanged, nothing mixed over them. NotFound when it is not there.
std::size_t soundStart(const Samples& stream, const Samples& sound, std::size_t from = 0);

// The stream between from and to less the music that started at musicStart and
// loops: what was mixed over it.
Samples overTheMusic(const Samples& stream, const Samples& music, std::size_t musicStart, std::size_t from,
                     std::size_t to);

// The places where the effect starts in what was mixed over the music, each one
// checked sample by sample over the effect's whole length (a few samples may be
// clipped).
std::vector<std::size_t> effectStarts(const Samples& over, const Samples& effect);

// Two sounds started together, as the mixer adds them.
Samples mixed(const Samples& first, const Samples& second);

// The index of the first sample from from on that is not silent; NotFound if none.
std::size_t firstSounding(const Samples& stream, std::size_t from);

// The samples of a WAVE stream as ALSA's file plugin writes it (16-bit, or 32-bit
// floats, which it labels as PCM), any rate and number of channels: mixed down to one
// channel and brought to 44.1 kHz by linear interpolation. Empty when unreadable.
Samples resampledCapture(const std::string& wave);

// How alike two stretches of length samples are: their normalised correlation, 1 for
// the same shape at any level.
double likeness(const std::int16_t* first, const std::int16_t* second, std::size_t length);

// Where in the stream, between from and to, the sound starts as heard through a
// device that resamples: its first 1024 sounding samples alike to the least given.
// NotFound when it is not there.
std::size_t soundNear(const Samples& stream, const Samples& sound, std::size_t from, std::size_t to, double least);

}  // namespace window_support
