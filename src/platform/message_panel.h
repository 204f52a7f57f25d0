// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message box drawn into the picture itself: a framed panel in the middle of the
// page with the caption as its title, the text wrapped into lines and an OK button.
// Backend-neutral, so every windowed backend draws the same box; the backend runs
// the modal wait and puts the picture back when the box closes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/services.h"

namespace platform {

struct MessagePanel {
    Rect frame;     // the whole panel, shadow not included
    Rect okButton;  // a click inside closes the box
};

// Draws the panel centred onto page. Texts are Windows-1252.
MessagePanel drawMessagePanel(Image& page, TextWriter& writer, std::string_view text, std::string_view caption);

// The text broken into lines of at most maxWidth pixels: at spaces where it can, inside a
// word that is longer than a line.
std::vector<std::string> wrapLines(TextWriter& writer, std::string_view text, int maxWidth);

// The width of a text as the writer draws it: its opaque band.
int textWidth(TextWriter& writer, std::string_view text);

inline bool contains(const Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace platform
