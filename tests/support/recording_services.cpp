#include "support/recording_services.h"

#include "sound/sound_table.h"

namespace testing_support {

void RecordingAudio::playEffect(int sound) {
    for (int effect = 1; effect <= 8; ++effect)
        if (effectSlot(effect) == sound) calls.push_back({"effect", effect});
}

void RecordingAudio::playMusic(int sound, int) {
    for (int music = 1; music <= 4; ++music)
        if (musicSlot(music) == sound) calls.push_back({"music", music});
}

int RecordingAudio::effectCount(int effect) const {
    int n = 0;
    for (const SoundCall& call : calls) n += call.call == "effect" && call.id == effect;
    return n;
}

}  // namespace testing_support
