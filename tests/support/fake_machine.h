// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless machine for unit tests of the game's own code, with the recording text
// writer and audio. A Machine installs itself on construction and leaves no service,
// display global or posted quit behind when it goes.
#include <cstdint>
#include <string>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "shell/clock.h"
#include "shell/window.h"
#include "support/recording_services.h"

namespace fake {

// The cursor keys and the main Enter key as the keyboard reads them.
platform::KeyState keys(bool left, bool right, bool up, bool down, bool enter);

struct MachineOptions {
    std::uint32_t clockStart = 1000000;
    int refreshHz = 60;
};

struct Machine {
    explicit Machine(MachineOptions options = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void install();
    // Makes the window, opens the display and sets the display globals, as the start-up does.
    void openDisplay();

    platform::Window* window() { return backend.services().window; }
    std::uint32_t now() const { return timeGetTime(); }
    void waitUntil(std::uint32_t reading) const { ::waitUntil(reading); }
    // A key of the script ("Escape", "F1", ...) pressed at the clock reading.
    void pressAt(std::uint32_t reading, const std::string& key);
    void closeAt(std::uint32_t reading) { backend.closeWindowAt(reading); }

    const std::vector<platform::RecordedMessage>& boxes() const { return backend.messages(); }
    const platform::HeadlessLog& log() const { return backend.log(); }
    platform::HeadlessFaults& faults() { return backend.faults(); }

    platform::HeadlessBackend backend;
    testing_support::RecordingText text;
    testing_support::RecordingAudio audio;
};

}  // namespace fake
