// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_machine.h"

#include <gtest/gtest.h>

namespace fake {

namespace {

platform::HeadlessOptions machineOptions(const MachineOptions& options) {
    platform::HeadlessOptions headless;
    headless.runMs = 0xFFFFFFFFu;  // the window closes only when a test says so
    headless.clockStart = options.clockStart;
    headless.refreshHz = options.refreshHz;
    headless.spinLimit = 1000000;  // a loop that never waits fails instead of hanging
    return headless;
}

}  // namespace

platform::KeyState keys(bool left, bool right, bool up, bool down, bool enter) {
    platform::KeyState state;
    state.left = left;
    state.right = right;
    state.up = up;
    state.down = down;
    state.enter = enter;
    return state;
}

Machine::Machine(MachineOptions options) : backend(machineOptions(options)) {
    audio.setUpLog = &backend.log().setUp;
    install();
}

Machine::~Machine() {
    platform::install({});
    mainWindow = nullptr;
    directDraw = nullptr;
    primarySurface = nullptr;
    backBuffer = nullptr;
    clearQuitMessage();
}

void Machine::install() {
    platform::Services services = backend.services();
    services.text = &text;
    services.audio = &audio;
    platform::install(services);
}

void Machine::openDisplay() {
    install();
    mainWindow = createMainWindow();
    initDisplay();
}

void Machine::pressAt(std::uint32_t reading, const std::string& key) {
    std::string error;
    const bool added = backend.addToScript(std::to_string(backend.sinceStart(reading)) + " press " + key, error);
    ASSERT_TRUE(added) << error;
}

}  // namespace fake
