#pragma once
// Music and effects: play an effect once, start the looping music, stop everything.
#include <cstdint>

#include "sound/sound_table.h"

class SoundSystem {
public:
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

private:
    int segments[SoundSlots];  // platform sound handles; -1 = empty
    std::uint32_t musicRepeats = 200;
    bool soundAvailable = false;
};
