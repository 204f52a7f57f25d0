// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/report.h"

#include <cstdio>

#include "platform/services.h"

namespace {

// Without a dialog service (the level tools) a box becomes a line on stderr.
void box(const char* text, const char* caption) {
    if (platform::Dialogs* dialogs = platform::services().dialogs) {
        dialogs->messageBox(text, caption);
        // The key that closed the box, and any other pressed while it was open, was
        // the box's: the screen below must not take it as a tap of its own.
        if (platform::Keyboard* keyboard = platform::services().keyboard) keyboard->forgetTaps();
    } else {
        (void)caption;
        std::fprintf(stderr, "%s\n", text);
    }
}

void debugLine(const char* text) {
    if (platform::Dialogs* dialogs = platform::services().dialogs) {
        dialogs->debugOutput(text);
        dialogs->debugOutput("\n");
    }
}

}  // namespace

bool reportMessage(const char* text) {
    debugLine(text);
    box(text, "Error");
    return true;
}

bool reportError(const char* text) {
    debugLine(text);
    box(text, "Error");
    return false;
}

void showBox(const char* text, const char* caption) { box(text, caption); }

void reportDetail(const char* text) {
    if (platform::services().dialogs) {
        debugLine(text);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}
