// SPDX-License-Identifier: GPL-3.0-or-later
// The message box the game draws: its text wrapped into lines, the panel in the middle
// of the page, and nothing drawn outside it and its shadow.
#include <gtest/gtest.h>

#include <string>

#include "platform/message_panel.h"

namespace {

using platform::Image;

// Every character a cell 8 pixels wide; the letters are a white bar in the middle.
class FixedWidthWriter : public platform::TextWriter {
public:
    void draw(Image* target, int x, int y, std::string_view text, bool transparent) override {
        // A view may carry a terminating NUL; the text ends there. Without one, find returns npos
        // and substr keeps everything.
        text = text.substr(0, text.find('\0'));
        for (int row = y; row < y + 16 && row < target->height(); ++row)
            for (int column = x; column < x + 8 * static_cast<int>(text.size()) && column < target->width(); ++column) {
                // The ink fills rows 4 to 11 and the first 6 of the 8 columns of a cell, so a
                // letter has 48 white pixels. A space has none, but without transparency its cell
                // is still painted black.
                const bool letter = row >= y + 4 && row < y + 12 && (column - x) % 8 < 6 && text[(column - x) / 8] != ' ';
                if (letter) target->row(row)[column] = 0xFFFFFF;
                else if (!transparent) target->row(row)[column] = 0;
            }
    }
};

TEST(MessagePanel, TextIsMeasuredAsTheWriterDrawsIt) {
    FixedWidthWriter writer;
    // The width counts whole cells, 5 * 8 = 40, although the ink of the last letter ends after 38
    // columns.
    EXPECT_EQ(platform::textWidth(writer, "Pause"), 40);
    EXPECT_EQ(platform::textWidth(writer, ""), 0);
}

TEST(MessagePanel, LongTextsBreakAtSpacesAndOverlongWordsInside) {
    FixedWidthWriter writer;
    // "eins zwei" has 9 characters, 72 pixels, so it fits into 72 and breaks at 71. The space at a
    // break is dropped, a newline always breaks, and empty text still gives one empty line. At 56
    // pixels a line holds 7 characters, so the 17-letter word is cut into 7, 7 and 3, and the rest
    // shares its line with the next word.
    const struct { std::string text; int width; std::vector<std::string> lines; } cases[] = {
        {"Pause", 460, {"Pause"}},
        {"", 460, {""}},
        {"eins zwei drei", 71, {"eins", "zwei", "drei"}},
        {"eins zwei drei", 72, {"eins zwei", "drei"}},
        {"ab cd ef gh", 40, {"ab cd", "ef gh"}},
        {"Verzeichnisangabe x", 56, {"Verzeic", "hnisang", "abe x"}},
        {"erste\nzweite", 460, {"erste", "zweite"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = platform::wrapLines(writer, c.text, c.width);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(platform::textWidth(writer, line), c.width);
    }
}

TEST(MessagePanel, ThePanelSitsInTheMiddleWithItsButtonInsideAndTouchesNothingElse) {
    FixedWidthWriter writer;
    // The 300 letters without a space would be 2400 pixels wide, so the panel can keep its width
    // limit only by breaking inside the word.
    const std::string texts[] = {"Pause", std::string(300, 'x'), "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Image page(800, 600);
        platform::fill(&page, 0x336699);
        const platform::MessagePanel panel = platform::drawMessagePanel(page, writer, text, "Error");
        const platform::Rect& f = panel.frame;
        // The sum of both edges is twice the centre. The tolerance of 1 allows an odd size: a
        // width of 301 from 249 to 550 adds up to 799.
        EXPECT_NEAR(f.left + f.right, 800, 1);
        EXPECT_NEAR(f.top + f.bottom, 600, 1);
        EXPECT_LE(f.right - f.left, 560);
        EXPECT_GE(panel.okButton.left, f.left);
        EXPECT_LE(panel.okButton.right, f.right);
        EXPECT_GT(panel.okButton.top, f.top + 26);
        EXPECT_LE(panel.okButton.bottom, f.bottom);
        int outside = 0, inside = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const bool changed = page.pixel(x, y) != 0x336699;
                const bool inPanel = platform::contains(f, x, y);
                // The shadow is the frame moved by 6 pixels right and down, so beyond the frame
                // only a strip along its right and bottom sides may change.
                const bool inShadow = platform::contains({f.left + 6, f.top + 6, f.right + 6, f.bottom + 6}, x, y);
                if (!inPanel && !inShadow) outside += changed;
                if (inPanel) inside += changed;
            }
        EXPECT_EQ(outside, 0);
        // A pixel drawn in the page's own colour would count as unchanged, so a tenth is left as
        // slack: a frame of 300 x 100 needs more than 27000 changed pixels.
        EXPECT_GT(inside, (f.right - f.left) * (f.bottom - f.top) * 9 / 10) << "the panel covers what lies under it";
        // The caption and the OK label are written in the panel.
        int white = 0;
        for (int y = panel.okButton.top; y < panel.okButton.bottom; ++y)
            for (int x = panel.okButton.left; x < panel.okButton.right; ++x) white += page.pixel(x, y) == 0xFFFFFF;
        // One letter of the test writer already gives 48 white pixels, so the bound is met as soon
        // as a single letter of the label lies in the button.
        EXPECT_GT(white, 10);
    }
}

}  // namespace
