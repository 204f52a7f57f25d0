// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_services.h"

#include <algorithm>

#include "sound/sound_table.h"

namespace testing_support {

namespace {

// The slot whose file is behind path ("media/" and the file's name), or -1.
int slotOf(const std::string& path) {
    for (int slot = 0; slot < SoundSlots; ++slot)
        if (path == std::string("media/") + soundFiles[slot]) return slot;
    return -1;
}

int numberOf(int slot, int (*slotOfNumber)(int), int last) {
    for (int number = 1; number <= last; ++number)
        if (slot >= 0 && slotOfNumber(number) == slot) return number;
    return -1;
}

}  // namespace

int RecordingAudio::load(const char* gamePath) {
    if (setUpLog) setUpLog->push_back("sound");
    const std::string path = gamePath ? gamePath : "";
    if (std::find(failing.begin(), failing.end(), path) != failing.end()) return -1;
    loads.push_back(path);
    return FirstHandle + static_cast<int>(loads.size()) - 1;
}

std::string RecordingAudio::fileOf(int handle) const {
    const int index = handle - FirstHandle;
    return index >= 0 && index < static_cast<int>(loads.size()) ? loads[static_cast<std::size_t>(index)] : "";
}

void RecordingAudio::playEffect(int sound) {
    calls.push_back({"effect", numberOf(slotOf(fileOf(sound)), effectSlot, 8), sound, 0});
}

void RecordingAudio::playMusic(int sound, int repeats) {
    calls.push_back({"music", numberOf(slotOf(fileOf(sound)), musicSlot, 4), sound, repeats});
}

int RecordingAudio::effectCount(int effect) const {
    int n = 0;
    for (const SoundCall& call : calls) n += call.call == "effect" && call.id == effect;
    return n;
}

}  // namespace testing_support
