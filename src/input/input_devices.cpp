// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_devices.h"

#include "shell/report.h"

bool InputDevices::init(platform::Window* /*window*/) {
    release();
    platform::Keyboard* keyboard = platform::services().keyboard;
    if (!keyboard) return reportError("Fehler beim Anlegen des DirectInput8-Objekts");
    if (!keyboard->open()) return reportError("Fehler beim Anlegen des Tastatur-Ger\xE4ts");
    device = keyboard;
    device->acquire();  // a keyboard not acquired now is acquired by the next poll
    return true;
}

void InputDevices::release() {
    if (!device) return;
    device->close();
    device = nullptr;
}

// No memory: a held key gives its bit on every call. Left wins over right, up over down.
InputCommand InputDevices::poll() {
    if (!device) return 0;
    platform::KeyState keys;
    if (!device->read(keys)) {
        device->acquire();  // lost while the window was not in front
        return 0;
    }
    InputCommand command = 0;
    if (keys.left) command = InputLeft;
    else if (keys.right) command = InputRight;
    if (keys.up) command += InputUp;
    else if (keys.down) command += InputDown;
    if (keys.enter) command += InputAction;
    return command;
}
