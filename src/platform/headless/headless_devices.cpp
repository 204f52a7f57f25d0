// Message boxes, the keyboard and the sounds of a headless run.
#include <cstdio>

#include "platform/headless/headless_services.h"
#include "platform/wave.h"

namespace platform {

void HeadlessDialogs::messageBox(std::string_view text, std::string_view caption) {
    messages_.push_back({std::string(caption), std::string(text)});
}

void HeadlessDialogs::debugOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool HeadlessKeyboard::read(KeyState& state) {
    state = timeline_.readKeys();
    return true;
}

int HeadlessAudio::load(const char* gamePath) {
    WaveData wave;
    if (!gamePath || !readWaveFile(gamePath, wave)) return -1;
    return loaded_++;
}

}  // namespace platform
