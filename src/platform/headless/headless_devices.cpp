// Message boxes, the keyboard and the sound calls of a headless run.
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
    state = timeline_.keys();
    return true;
}

int HeadlessAudio::load(const char* gamePath) {
    WaveData wave;
    const bool ok = gamePath && readWaveFile(gamePath, wave);
    valid_.push_back(ok);
    return ok ? static_cast<int>(valid_.size() - 1) : -1;
}

bool HeadlessAudio::loaded(int sound) const {
    return sound >= 0 && static_cast<std::size_t>(sound) < valid_.size() && valid_[sound];
}

void HeadlessAudio::record(const char* call, int sound) {
    sounds_.push_back({static_cast<std::uint32_t>(timeline_.elapsedMs()), call, sound});
}

void HeadlessAudio::playEffect(int sound) {
    if (loaded(sound)) record("effect", sound);
}

void HeadlessAudio::playMusic(int sound, int) {
    if (loaded(sound)) record("music", sound);
}

void HeadlessAudio::stopAll() { record("stopAll", -1); }

}  // namespace platform
