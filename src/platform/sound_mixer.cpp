// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound_mixer.h"

#include <algorithm>
#include <limits>

namespace platform {

// Turns waves into mono samples at MixRate, stores them in a table addressed by index, and sums
// what is sounding into 16-bit output. The index from add() is what playEffect() and playMusic()
// take; those two only set up a voice or a queue entry, and samples move when mix() runs. The
// conversion here touches no shared state, while the other public methods lock mutex_ over the
// table, voices and queue. The private helpers take no lock and rely on their caller holding it.
std::vector<std::int16_t> SoundMixer::toMixFormat(const WaveData& wave) {
    if (wave.channels < 1 || wave.channels > 2 || wave.sampleRate <= 0) return {};
    const std::size_t frames = wave.samples.size() / static_cast<std::size_t>(wave.channels);
    if (frames == 0) return {};
    std::vector<std::int16_t> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        if (wave.channels == 1) {
            mono[i] = wave.samples[i];
        } else {
            // The sum is formed in int, so two loud channels fit: 30000 and 30000 make 60000,
            // which halves to 30000.
            mono[i] = static_cast<std::int16_t>((wave.samples[2 * i] + wave.samples[2 * i + 1]) / 2);
        }
    }
    if (wave.sampleRate == MixRate) return mono;
    // Linear interpolation between the file's samples; the game's own sounds are
    // already at the mixer's rate, so this serves only for foreign files.
    const double step = static_cast<double>(wave.sampleRate) / MixRate;
    // At 22050 Hz the step is 0.5, so 100 frames become 200.
    const auto length = static_cast<std::size_t>(static_cast<double>(frames) / step);
    if (length == 0 || length > (std::size_t{1} << 31)) return {};
    std::vector<std::int16_t> converted(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto first = std::min(static_cast<std::size_t>(at), frames - 1);
        // Past the last frame there is nothing to blend with, so it is held: with 100 frames and a
        // step of 0.5, i = 199 lands at 99.5 and both neighbours are frame 99.
        const std::size_t second = std::min(first + 1, frames - 1);
        const double weight = at - static_cast<double>(first);
        converted[i] = static_cast<std::int16_t>(mono[first] + (mono[second] - mono[first]) * weight);
    }
    return converted;
}

int SoundMixer::add(std::vector<std::int16_t> samples) {
    std::lock_guard<std::mutex> lock(mutex_);
    sounds_.push_back(std::move(samples));
    return static_cast<int>(sounds_.size()) - 1;
}

// An empty sound keeps its handle but is not played, so a voice has at least one sample per round.
bool SoundMixer::valid(int sound) const {
    return sound >= 0 && static_cast<std::size_t>(sound) < sounds_.size() && !sounds_[sound].empty();
}

void SoundMixer::playEffect(int sound) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!valid(sound) || effects_.size() >= EffectVoices) return;
    effects_.push_back({sound, 0, 0});
}

void SoundMixer::playMusic(int sound, int repeats) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!valid(sound)) return;
    // A negative count plays once. Even with no music playing the piece goes through the queue,
    // which keeps the order of requests.
    queue_.push_back({sound, std::max(repeats, 0)});
    startQueuedMusic();
}

void SoundMixer::startQueuedMusic() {
    if (music_.sound >= 0 || queue_.empty()) return;
    music_ = {queue_.front().sound, 0, queue_.front().repeats};
    queue_.pop_front();
}

void SoundMixer::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    effects_.clear();
    queue_.clear();
    music_ = Voice{};
}

// Adds to what out already holds, so voices pile up. A sound of 100 samples with one repeat, asked
// for 250 frames, fills 200 and returns false, leaving the last 50 as they were. It also returns
// false when the final sample falls exactly on the last frame.
bool SoundMixer::mixVoice(Voice& voice, std::int32_t* out, std::size_t frames) {
    const std::vector<std::int16_t>& samples = sounds_[voice.sound];
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t count = std::min(frames - done, samples.size() - voice.position);
        for (std::size_t i = 0; i < count; ++i) out[done + i] += samples[voice.position + i];
        done += count;
        voice.position += count;
        if (voice.position < samples.size()) continue;
        if (voice.repeatsLeft == 0) return false;
        --voice.repeatsLeft;
        voice.position = 0;
    }
    return true;
}

void SoundMixer::mix(std::int16_t* out, std::size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    sum_.assign(frames, 0);
    std::size_t done = 0;
    // The next queued piece follows the one that ends without a gap.
    while (music_.sound >= 0 && done < frames) {
        const std::size_t before = music_.position;
        const std::size_t length = sounds_[music_.sound].size();
        // Samples until the piece is finished: length 1000, position 400 and 2 repeats leave 600 +
        // 2000 = 2600. The 64-bit product holds large repeat counts. As part never exceeds this,
        // mixVoice() reports the end only when part is used up, and the next piece starts on the
        // very next frame.
        const std::uint64_t left = (length - before) + static_cast<std::uint64_t>(music_.repeatsLeft) * length;
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, left));
        if (!mixVoice(music_, sum_.data() + done, part)) {
            music_ = Voice{};
            startQueuedMusic();
        }
        done += part;
    }
    // The predicate does the mixing itself; remove_if calls it once per effect, so each is added
    // once and dropped in the same pass when it ends.
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [&](Voice& effect) { return !mixVoice(effect, sum_.data(), frames); }),
                   effects_.end());
    constexpr std::int32_t Lowest = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t Highest = std::numeric_limits<std::int16_t>::max();
    // Limiting comes after all voices are summed: 30000 + 10000 gives 32767 instead of wrapping to
    // a negative value.
    for (std::size_t i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], Lowest, Highest));
}

int SoundMixer::currentMusic() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_.sound;
}

std::size_t SoundMixer::queuedMusic() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

int SoundMixer::effectsPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(effects_.size());
}

}  // namespace platform
