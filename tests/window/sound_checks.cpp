#include "window/sound_checks.h"

#include <algorithm>

#include "platform/wave.h"

namespace window_support {

namespace {

constexpr std::size_t Probe = 4096;

std::size_t leadingSilence(const Samples& sound) {
    const auto first = std::find_if(sound.begin(), sound.end(), [](std::int16_t sample) { return sample != 0; });
    return static_cast<std::size_t>(first - sound.begin());
}

}  // namespace

Samples soundOf(const std::filesystem::path& data, const std::string& name) {
    platform::WaveData wave;
    if (!platform::readWaveFile((data / "media" / name).c_str(), wave) || wave.channels != 1) return {};
    return wave.samples;
}

std::size_t soundStart(const Samples& stream, const Samples& sound, std::size_t from) {
    const std::size_t lead = leadingSilence(sound);
    if (sound.size() < lead + Probe || stream.size() < Probe) return NotFound;
    const auto probe = sound.begin() + static_cast<std::ptrdiff_t>(lead);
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
    for (std::size_t at = std::max(from, musicStart); at < to; ++at) {
        const int rest = stream[at] - music[(at - musicStart) % music.size()];
        over.push_back(static_cast<std::int16_t>(std::clamp(rest, -32768, 32767)));
    }
    return over;
}

std::vector<std::size_t> effectStarts(const Samples& over, const Samples& effect) {
    std::vector<std::size_t> starts;
    const std::size_t lead = leadingSilence(effect);
    if (lead == effect.size()) return starts;
    const std::size_t length = effect.size() - lead;
    for (std::size_t at = firstSounding(over, 0); at != NotFound && at + length <= over.size();
         at = firstSounding(over, at + length)) {
        std::size_t same = 0;
        for (std::size_t i = 0; i < length; ++i) same += over[at + i] == effect[lead + i];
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

}  // namespace window_support
