// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/headless/key_script.h"

using platform::ScriptEvent;
using platform::ScriptKey;

TEST(KeyScript, ReadsEventsCommentsAndPresses) {
    // The lines are deliberately out of time order and mix a leading indent, a tab, a carriage
    // return, trailing comments, a blank line and a last line without a newline.
    const char* script =
        "# start the game\n"
        "100 press Return   # the menu's start button\n"
        "\n"
        "  250\tdown   Left\r\n"
        "200 down Escape\n"
        "400 up Left\n"
        "130 down F3\n"
        "4294967295 press F1";
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parseKeyScript(script, events, error)) << error;
    // The events come back sorted by time, and a press becomes a down and an up 30 ms later: 100
    // gives 100 and 130. The last press starts at the largest 32-bit time, so its end needs the
    // wider type; in 32 bits it would wrap to 29 and sort to the front.
    const std::vector<ScriptEvent> expected = {
        {100, true, ScriptKey::Return},  {130, false, ScriptKey::Return},  // the press's end comes first: its line does
        {130, true, ScriptKey::F3},      {200, true, ScriptKey::Escape},
        {250, true, ScriptKey::Left},    {400, false, ScriptKey::Left},
        {4294967295u, true, ScriptKey::F1}, {4294967295u + 30ull, false, ScriptKey::F1},
    };
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].timeMs, expected[i].timeMs);
        EXPECT_EQ(events[i].down, expected[i].down);
        EXPECT_EQ(events[i].key, expected[i].key);
    }
}

TEST(KeyScript, EveryKeyName) {
    const struct {
        const char* name;
        ScriptKey key;
    } keys[] = {{"Left", ScriptKey::Left},     {"Right", ScriptKey::Right},   {"Up", ScriptKey::Up},
                {"Down", ScriptKey::Down},     {"Return", ScriptKey::Return}, {"Escape", ScriptKey::Escape},
                {"F1", ScriptKey::F1},         {"F3", ScriptKey::F3}};
    for (const auto& k : keys) {
        std::vector<ScriptEvent> events;
        std::string error;
        // The verb is down rather than press because it yields a single event, so the key can be
        // checked at index 0.
        ASSERT_TRUE(platform::parseKeyScript(std::string("5 down ") + k.name, events, error)) << k.name;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].key, k.key) << k.name;
    }
}

TEST(KeyScript, EditorKeysAndTheMouse) {
    std::vector<ScriptEvent> events;
    std::string error;
    // The mouse positions 0 599 and 799 0 are the outermost ones accepted on an 800 x 600 picture.
    ASSERT_TRUE(platform::parseKeyScript("10 press Z\n20 down 7\n30 press Tab\n40 down Shift\n50 up Minus\n"
                                         "100 click 0 599\n200 rclick 799 0\n300 drag 40 50 400 300\n",
                                         events, error))
        << error;
    using Type = platform::MouseEvent::Type;
    // Letters and digits share the key Character and differ in the character field. The release of
    // Z falls at 10 + 30 = 40 and comes before Shift at the same time, since its line is earlier.
    // A click is a press and a release 30 ms apart; a drag presses at its start, moves to its end
    // after 15 ms and releases there after 30. Fields that do not apply to a row only hold
    // fillers.
    const struct {
        std::uint64_t time;
        bool down;
        ScriptKey key;
        char character;
        Type type;
        bool right;
        int x, y;
    } expected[] = {
        {10, true, ScriptKey::Character, 'Z', Type::Press, false, 0, 0},
        {20, true, ScriptKey::Character, '7', Type::Press, false, 0, 0},
        {30, true, ScriptKey::Tab, 0, Type::Press, false, 0, 0},
        {40, false, ScriptKey::Character, 'Z', Type::Press, false, 0, 0},
        {40, true, ScriptKey::Shift, 0, Type::Press, false, 0, 0},
        {50, false, ScriptKey::Minus, 0, Type::Press, false, 0, 0},
        {60, false, ScriptKey::Tab, 0, Type::Press, false, 0, 0},
        {100, false, ScriptKey::Mouse, 0, Type::Press, false, 0, 599},
        {130, false, ScriptKey::Mouse, 0, Type::Release, false, 0, 599},
        {200, false, ScriptKey::Mouse, 0, Type::Press, true, 799, 0},
        {230, false, ScriptKey::Mouse, 0, Type::Release, true, 799, 0},
        {300, false, ScriptKey::Mouse, 0, Type::Press, false, 40, 50},
        {315, false, ScriptKey::Mouse, 0, Type::Move, false, 400, 300},
        {330, false, ScriptKey::Mouse, 0, Type::Release, false, 400, 300},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& want = expected[i];
        EXPECT_EQ(events[i].timeMs, want.time);
        EXPECT_EQ(events[i].key, want.key);
        // A mouse event is judged by its pointer and a key event by down and character, so the
        // filler values in the table are never compared.
        if (want.key == ScriptKey::Mouse) {
            EXPECT_EQ(events[i].pointer.type, want.type);
            EXPECT_EQ(events[i].pointer.right, want.right);
            EXPECT_EQ(events[i].pointer.x, want.x);
            EXPECT_EQ(events[i].pointer.y, want.y);
        } else {
            EXPECT_EQ(events[i].down, want.down);
            EXPECT_EQ(events[i].character, want.character);
        }
    }
}

TEST(KeyScript, ErrorsNameTheLine) {
    const struct {
        const char* script;
        const char* lineText;
    } cases[] = {
        {"100 down Space", "line 1:"},
        {"# fine\n100 down left", "line 2:"},          // key names are case-sensitive
        {"100 hold Left", "line 1:"},
        {"abc down Left", "line 1:"},
        {"-5 down Left", "line 1:"},
        {"4294967296 down Left", "line 1:"},           // past the 32-bit clock
        {"12.5 down Left", "line 1:"},
        {"100 down", "line 1:"},
        {"\n\n100 down Left Right", "line 3:"},
        {"100", "line 1:"},
        {"100 press a", "line 1:"},  // letters are capitals
        {"100 press AB", "line 1:"},
        {"100 click 800 5", "line 1:"},  // the picture is 800 x 600
        {"100 click 5 600", "line 1:"},
        {"100 click -1 5", "line 1:"},
        {"100 click 5", "line 1:"},
        {"100 rclick 5 5 5", "line 1:"},
        {"100 drag 1 2 3", "line 1:"},
        {"100 drag 1 2 3 4 5", "line 1:"},
    };
    for (const auto& c : cases) {
        // The list starts with one event so that a parser which clears or appends before it fails
        // is caught by the size check below.
        std::vector<ScriptEvent> events = {{1, true, ScriptKey::Up}};
        std::string error;
        EXPECT_FALSE(platform::parseKeyScript(c.script, events, error)) << c.script;
        EXPECT_EQ(error.rfind(c.lineText, 0), 0u) << c.script << " gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(events.size(), 1u) << "a failed parse leaves the events alone";
    }
}
