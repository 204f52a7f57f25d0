// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Music and effects: play an effect once, start the looping music, stop everything.
#include <cstdint>
#include <vector>

#include "sound/sound_table.h"

class SoundSystem {
public:
    // One call that reached the audio, in the game's own numbers.
    struct Call {
        enum class Kind { Effect, Music, StopAll };
        std::uint32_t time = 0;  // the clock's reading
        Kind kind = Kind::StopAll;
        int id = 0;              // the effect or music number; 0 for stopAll
    };

    SoundSystem();
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    bool load();
    void playEffect(int id);
    void playMusic(int id);
    void stopAll();

    bool available() const { return soundAvailable; }
    bool slotLoaded(int slot) const { return slot >= 0 && slot < SoundSlots && segments[slot] >= 0; }

    // A replay writes every call down for its dump; a played game keeps none.
    void recordCalls() { recording = true; }
    const std::vector<Call>& calls() const { return recorded; }

private:
    void record(Call::Kind kind, int id);

    int segments[SoundSlots];  // the audio's sound handles; -1 = empty
    std::uint32_t musicRepeats = 200;
    bool soundAvailable = false;
    bool recording = false;
    std::vector<Call> recorded;
};
