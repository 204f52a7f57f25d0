// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/fake_machine.h"
#include "shell/report.h"
#include "shell/screen_text.h"

namespace {

// Checks the shell's two ways of telling the player something, message boxes and text on a
// surface, against a fake machine that records calls. The functions under test take no machine, so
// they reach the fake through the installed services; installing an empty set takes it away again.
// A test acts first and then reads the record in call order: boxes, debug text or text calls.
TEST(Report, MessageAndErrorShowTheSameBoxAndDifferOnlyInResult) {
    fake::Machine machine;
    EXPECT_TRUE(reportMessage("Pause"));
    EXPECT_FALSE(reportError("Pause"));
    ASSERT_EQ(machine.boxes().size(), 2u);
    for (const auto& box : machine.boxes()) {
        EXPECT_EQ(box.text, "Pause");
        EXPECT_EQ(box.caption, "Error");
    }
    // Both calls write the text and a line break to the debug log, without the caption.
    EXPECT_EQ(machine.log().debugText, "Pause\nPause\n");
}

TEST(Report, ShowBoxWritesNoDebugLine) {
    fake::Machine machine;
    showBox("Fehler beim Initialisieren", "Fehler");
    ASSERT_EQ(machine.boxes().size(), 1u);
    EXPECT_EQ(machine.boxes()[0].caption, "Fehler");
    EXPECT_EQ(machine.log().debugText, "");
}

TEST(Report, WithoutDialogsTheTextGoesToStderr) {
    // With empty services there is no dialog to show. The capture has to start before the calls,
    // or their lines would go to the real stderr.
    platform::install({});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reportError("Fehler beim Laden des Bildes"));
    showBox("Fehler", "Fehler");
    const std::string written = testing::internal::GetCapturedStderr();
    // showBox got the same word as text and caption and it appears once, so just one of the two is
    // printed.
    EXPECT_EQ(written, "Fehler beim Laden des Bildes\nFehler\n");
}

TEST(ScreenText, DrawTextPassesItsArgumentsToTheTextWriter) {
    fake::Machine machine;
    platform::Image target(40, 20);
    // The h is no hex digit, so the escape ends after FC and the writer gets that single byte. The
    // negative x must arrive as it is, not clipped to 0.
    EXPECT_TRUE(drawText("M\xFChle", -3, 7, true, &target));
    EXPECT_TRUE(drawText("Game Over", 270, 250, false, &target));
    ASSERT_EQ(machine.text.calls.size(), 2u);
    EXPECT_EQ(machine.text.calls[0].target, &target);
    EXPECT_EQ(machine.text.calls[0].x, -3);
    EXPECT_EQ(machine.text.calls[0].y, 7);
    EXPECT_EQ(machine.text.calls[0].text, "M\xFChle");
    EXPECT_TRUE(machine.text.calls[0].transparent);
    EXPECT_FALSE(machine.text.calls[1].transparent);
}

TEST(ScreenText, NumbersCarryFourTrailingSpaces) {
    struct Case {
        int value;
        const char* text;
    };
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus applies.
    const Case cases[] = {{-5, "-5    "}, {0, "0    "}, {1234567, "1234567    "}, {-2147483647 - 1, "-2147483648    "}};
    fake::Machine machine;
    platform::Image target(8, 8);
    for (const Case& c : cases) {
        // Without this the calls of earlier rows would pile up and calls[0] would stay the first
        // row's.
        machine.text.calls.clear();
        EXPECT_TRUE(drawNumber(c.value, 1, 2, false, &target));
        ASSERT_EQ(machine.text.calls.size(), 1u);
        EXPECT_EQ(machine.text.calls[0].text, c.text) << c.value;
    }
}

TEST(ScreenText, NoWriterOrNoTargetDrawsNothing) {
    fake::Machine machine;
    // The result is true even though nothing is drawn, so callers cannot tell the two apart.
    EXPECT_TRUE(drawText("x", 0, 0, true, nullptr));
    EXPECT_TRUE(machine.text.calls.empty());
    platform::install({});
    platform::Image target(4, 4);
    EXPECT_TRUE(drawNumber(3, 0, 0, false, &target));
    for (platform::Pixel pixel : target.pixels()) EXPECT_EQ(pixel, 0u);
}

}  // namespace
