// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screen_text.h"

#include <cstdio>

#include "platform/services.h"

bool drawText(const char* text, int x, int y, bool transparent, platform::Image* target) {
    platform::TextWriter* writer = platform::services().text;
    if (writer && target && text) writer->draw(target, x, y, text, transparent);
    return true;
}

bool drawOutlinedText(const char* text, int x, int y, platform::Image* target) {
    platform::TextWriter* writer = platform::services().text;
    if (writer && target && text) writer->drawOutlined(target, x, y, text);
    return true;
}

bool drawNumber(int value, int x, int y, bool transparent, platform::Image* target) {
    // The four trailing spaces paint over what a longer number left at the same place.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%d    ", value);
    return drawText(buffer, x, y, transparent, target);
}
