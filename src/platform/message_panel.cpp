// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_panel.h"

#include <algorithm>

namespace platform {
namespace {

// Also the height of the scratch image that textWidth scans, so a width covers this many rows and
// no more.
constexpr int LineHeight = 16;
constexpr int MaxTextWidth = 460;
constexpr int MinTextWidth = 220;
constexpr int Padding = 18;
constexpr int Border = 3;
constexpr int CaptionHeight = 26;
constexpr int ButtonWidth = 84;
constexpr int ButtonHeight = 26;
constexpr int ShadowOffset = 6;
// The largest width textWidth can report. It has to stay above MaxTextWidth, or wrapLines would
// take an overlong line for one that fits.
constexpr int MeasureWidth = 1024;

// The colours of the menu board and its resting buttons.
constexpr Pixel Outline = 0x101828;
constexpr Pixel Gold = 0xF2B632;
constexpr Pixel CaptionBlue = 0x2A3C64;
constexpr Pixel Board = 0x1A2438;
constexpr Pixel ButtonBlue = 0x4A6496;
constexpr Pixel ButtonRim = 0xDCE6F6;

void fillRect(Image& page, Rect r, Pixel colour) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, page.width());
    r.bottom = std::min(r.bottom, page.height());
    // A rectangle wholly right of the page has its left beyond its clipped right; the max makes
    // that an empty range. On a 640 pixel page, 700..720 is clipped to 700..640 and fills nothing.
    for (int y = r.top; y < r.bottom; ++y) std::fill(page.row(y) + r.left, page.row(y) + std::max(r.left, r.right), colour);
}

// Halves each colour channel. The mask drops the bit that the shift carries into the channel
// below: 0x010100 shifts to 0x008080 and ends as 0.
void darken(Image& page, Rect r) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, page.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, page.width()); ++x)
            page.row(y)[x] = (page.row(y)[x] >> 1) & 0x7F7F7F;
}

Rect inset(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// A block with a one-pixel outline and its outer corner pixels left as they were.
void framedBlock(Image& page, const Rect& r, Pixel outline, Pixel inside) {
    // Two overlapping fills, one short at the sides and one short at top and bottom, form the
    // outline without touching the four corners.
    fillRect(page, {r.left + 1, r.top, r.right - 1, r.bottom}, outline);
    fillRect(page, {r.left, r.top + 1, r.right, r.bottom - 1}, outline);
    fillRect(page, inset(r, 1), inside);
}

}  // namespace

int textWidth(TextWriter& writer, std::string_view text) {
    constexpr Pixel Ground = 0x808080;
    Image scratch(MeasureWidth, LineHeight);
    fill(&scratch, Ground);
    writer.draw(&scratch, 0, 0, text, false);
    int right = 0;
    // Each row is scanned only from the furthest differing pixel found so far: if row 0 last
    // differs at x = 41, right is 42 and row 1 starts there.
    for (int y = 0; y < LineHeight; ++y)
        for (int x = right; x < MeasureWidth; ++x)
            if (scratch.pixel(x, y) != Ground) right = x + 1;
    return right;
}

// Fills lines greedily. Empty text gives one empty line, a blank line in the middle is kept, and a
// single newline at the end adds none.
std::vector<std::string> wrapLines(TextWriter& writer, std::string_view text, int maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    // Each test draws and scans a whole scratch image, so its cost does not depend on the length
    // of the text.
    auto fits = [&](const std::string& candidate) { return textWidth(writer, candidate) <= maxWidth; };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        std::string word(text.substr(at, end - at));
        // Swallows one space but leaves a newline for the next turn. A second space yields an
        // empty word, which keeps double spacing inside a line.
        at = end < text.size() && text[end] == ' ' ? end + 1 : end;
        const std::string joined = line.empty() ? word : line + ' ' + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // A word longer than a line is broken where it no longer fits.
        while (!fits(word)) {
            // The whole word has just failed to fit, so the search starts one character shorter.
            std::size_t take = word.size() - 1;
            while (take > 1 && !fits(word.substr(0, take))) --take;
            lines.push_back(word.substr(0, take));
            word.erase(0, take);
        }
        line = std::move(word);
    }
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
}

MessagePanel drawMessagePanel(Image& page, TextWriter& writer, std::string_view text, std::string_view caption) {
    const std::vector<std::string> lines = wrapLines(writer, text, MaxTextWidth);
    int textArea = std::max(MinTextWidth, textWidth(writer, caption));
    for (const std::string& line : lines) textArea = std::max(textArea, textWidth(writer, line));
    textArea = std::min(textArea, MaxTextWidth);

    const int width = textArea + 2 * (Padding + Border);
    // Must add up to the same steps as the drawing below; one line of text gives 128 pixels.
    const int height = Border + CaptionHeight + Padding + static_cast<int>(lines.size()) * LineHeight + Padding +
                       ButtonHeight + Padding + Border;
    const int left = (page.width() - width) / 2, top = (page.height() - height) / 2;
    MessagePanel panel;
    panel.frame = {left, top, left + width, top + height};

    // Darkened before the panel is drawn over it, so only the strips at the right and bottom
    // remain as shadow.
    darken(page, {left + ShadowOffset, top + ShadowOffset, left + width + ShadowOffset, top + height + ShadowOffset});
    framedBlock(page, panel.frame, Outline, Gold);
    const Rect inner = inset(panel.frame, Border);
    // Covers all but the outer three pixels: one of outline and two of gold.
    fillRect(page, inner, Board);
    fillRect(page, {inner.left, inner.top, inner.right, inner.top + CaptionHeight}, CaptionBlue);
    fillRect(page, {inner.left, inner.top + CaptionHeight, inner.right, inner.top + CaptionHeight + 1}, Gold);
    writer.draw(&page, inner.left + 10, inner.top + (CaptionHeight - LineHeight) / 2, caption, true);

    int y = inner.top + CaptionHeight + Padding;
    for (const std::string& line : lines) {
        writer.draw(&page, inner.left + Padding, y, line, true);
        y += LineHeight;
    }

    // The loop left y just below the last line, so the button follows the text however many lines
    // there are.
    const int buttonLeft = left + (width - ButtonWidth) / 2, buttonTop = y + Padding;
    panel.okButton = {buttonLeft, buttonTop, buttonLeft + ButtonWidth, buttonTop + ButtonHeight};
    framedBlock(page, panel.okButton, Outline, ButtonRim);
    fillRect(page, inset(panel.okButton, 2), ButtonBlue);
    writer.draw(&page, buttonLeft + (ButtonWidth - textWidth(writer, "OK")) / 2, buttonTop + (ButtonHeight - LineHeight) / 2,
                "OK", true);
    return panel;
}

}  // namespace platform
