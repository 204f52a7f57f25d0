// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_system.h"

#include <string>

#include "platform/services.h"
#include "shell/clock.h"
#include "shell/report.h"

namespace {

const char* const missingSounds =
    "Fehler beim Initialisieren der Sounds. Diese m\xFCsssen vollst\xE4ndig im Verzeichnis \"media\" enthalten sein!";
const char* const missingGameMusic =
    "Fehler beim Initialisieren der Sounds. Diese m\xFCsssen vollst\xE4ndig im Verzeichnis \"media\" enthalten sein! "
    "Bitte installieren Sie das Spiel erneut.";

}  // namespace

// No audio service makes a silent game; an audio service without a device is still
// "available" and simply plays nothing. The device is the backend's: it is open
// before any game exists and stays open after this one goes.
SoundSystem::SoundSystem() {
    for (int& segment : segments) segment = -1;
    soundAvailable = platform::services().audio != nullptr;
}

SoundSystem::~SoundSystem() {
    if (!soundAvailable) return;
    for (int& segment : segments) segment = -1;
    if (platform::Audio* audio = platform::services().audio) audio->stopAll();
}

// Loading stops at the first file that fails, with one box; the slots before it keep
// their sounds, the failing one and all after it stay empty.
bool SoundSystem::load() {
    platform::Audio* audio = platform::services().audio;
    if (!soundAvailable || !audio) return false;
    for (int slot = 0; slot < SoundSlots; ++slot) {
        const std::string path = std::string("media/") + soundFiles[slot];
        const int sound = audio->load(path.c_str());
        if (sound < 0) {
            showBox(slot == SoundSlots - 1 ? missingGameMusic : missingSounds, "Fehler");
            return false;
        }
        segments[slot] = sound;
    }
    return true;
}

void SoundSystem::playEffect(int id) {
    platform::Audio* audio = platform::services().audio;
    const int slot = effectSlot(id);
    if (!soundAvailable || !audio || slot < 0 || segments[slot] < 0) return;
    audio->playEffect(segments[slot]);
    record(Call::Kind::Effect, id);
}

// The music queues behind the piece that plays; callers that want it at once stop
// everything first.
void SoundSystem::playMusic(int id) {
    platform::Audio* audio = platform::services().audio;
    const int slot = musicSlot(id);
    if (!soundAvailable || !audio || slot < 0 || segments[slot] < 0) return;
    audio->playMusic(segments[slot], static_cast<int>(musicRepeats));
    record(Call::Kind::Music, id);
}

void SoundSystem::stopAll() {
    platform::Audio* audio = platform::services().audio;
    if (!soundAvailable || !audio) return;
    audio->stopAll();
    record(Call::Kind::StopAll, 0);
}

void SoundSystem::record(Call::Kind kind, int id) {
    if (recording) recorded.push_back({timeGetTime(), kind, id});
}
