// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, the keyboard and the sounds of a headless run.
#include <cstdio>

#include "platform/headless/headless_services.h"
#include "platform/wave.h"

namespace platform {

// Records what the game shows and asks of its devices, and fails where the shared faults say so. A
// message is stored before its open time passes on the timeline. A lost keyboard fails in read,
// leaving the taps in the timeline, until acquire clears the fault.
void HeadlessDialogs::messageBox(std::string_view text, std::string_view caption) {
    messages_.push_back({std::string(caption), std::string(text)});
    if (openMs_ > 0) timeline_.advanceTo(timeline_.elapsedMs() + openMs_);
}

void HeadlessDialogs::debugOutput(std::string_view text) {
    log_.debugText += text;
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool HeadlessKeyboard::open() {
    ++log_.keyboardOpens;
    log_.setUp.push_back("keyboard");
    return !faults_.noKeyboard;
}

bool HeadlessKeyboard::read(KeyState& state) {
    ++log_.keyboardReads;
    if (faults_.keyboardLost) return false;
    state = timeline_.readKeys();
    return true;
}

void HeadlessKeyboard::acquire() {
    ++log_.keyboardAcquires;
    faults_.keyboardLost = false;
}

int HeadlessAudio::load(const char* gamePath) {
    WaveData wave;
    if (!gamePath || !readWaveFile(gamePath, wave)) return -1;
    // Only a file that was read takes a number, so they run 0, 1, 2 without gaps.
    return loaded_++;
}

}  // namespace platform
