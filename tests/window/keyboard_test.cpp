// SPDX-License-Identifier: GPL-3.0-or-later
// Keys reach the SDL backend from the X server (sent with xdotool): the steering
// keys as state, Esc, F1 and F3 as window events, the close request as Close.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"
#include "window/sdl_setup.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace {

using platform::Key;
using platform::KeyState;
using platform::WindowEvent;
using namespace window_support;

class SdlKeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        backend = windowedBackend();
        services = backend->services();
        ASSERT_TRUE(openWindowAndDisplay(services, 800, 600, true));
        events();
    }

    void TearDown() override {
        if (backend) run("xdotool keyup Left Right Up Down Return KP_Enter KP_Left KP_Up F3 2>/dev/null");
    }

    std::vector<WindowEvent> events(int milliseconds = 30) { return eventsWithin(services, milliseconds); }

    // Reads until the state is the expected one or half a second has passed.
    KeyState readUntil(const KeyState& expected) {
        KeyState state;
        const std::uint32_t end = services.clock->now() + 500;
        do {
            events(5);
            services.keyboard->read(state);
        } while (describe(state) != describe(expected) && static_cast<std::int32_t>(end - services.clock->now()) > 0);
        return state;
    }

    std::unique_ptr<platform::SdlBackend> backend;
    platform::Services services;
};

TEST_F(SdlKeyboardTest, ReadsTheCursorBlockAndTheMainEnterKeyOnly) {
    const auto state = [](bool left, bool right, bool up, bool down, bool enter) {
        return KeyState{left, right, up, down, enter};
    };
    // The keypad's keys are held together with a key that does count, so that
    // the read shows the keypad's key has arrived and was left out.
    const struct {
        const char* keys;
        KeyState expected;
    } cases[] = {
        {"Left", state(true, false, false, false, false)},
        {"Right", state(false, true, false, false, false)},
        {"Up", state(false, false, true, false, false)},
        {"Down", state(false, false, false, true, false)},
        {"Return", state(false, false, false, false, true)},
        {"Left Right Up Down", state(true, true, true, true, false)},
        {"Left Up Return", state(true, false, true, false, true)},
        {"KP_Enter Down", state(false, false, false, true, false)},
        {"KP_Left KP_Up KP_Right KP_Down Return", state(false, false, false, false, true)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.keys);
        ASSERT_EQ(run(std::string("xdotool keydown ") + test.keys), 0);
        EXPECT_EQ(describe(readUntil(test.expected)), describe(test.expected));
        ASSERT_EQ(run(std::string("xdotool keyup ") + test.keys), 0);
        EXPECT_EQ(describe(readUntil(KeyState{})), "none") << "keys still down after they were let go";
    }
}

// A tap that is over before the next read shows on that read, and only there.
TEST_F(SdlKeyboardTest, ATapBetweenTwoReadsCountsOnce) {
    KeyState state;
    ASSERT_TRUE(services.keyboard->read(state));
    ASSERT_EQ(run("xdotool key Left key Return"), 0);
    events(100);
    ASSERT_TRUE(services.keyboard->read(state));
    EXPECT_EQ(describe(state), "left enter ");
    ASSERT_TRUE(services.keyboard->read(state));
    EXPECT_EQ(describe(state), "none");
}

TEST_F(SdlKeyboardTest, ReadFailsWhileAnotherWindowHasTheKeyboard) {
    KeyState state;
    EXPECT_TRUE(services.keyboard->read(state));
    ASSERT_EQ(run("xdotool keydown Left"), 0);
    ASSERT_EQ(describe(readUntil(KeyState{true, false, false, false, false})), "left ");

    ASSERT_EQ(run("xdotool windowfocus --sync $(xwininfo -root | awk '/Window id/{print $4}')"), 0);
    events(50);
    state.left = true;
    EXPECT_FALSE(services.keyboard->read(state));
    EXPECT_EQ(describe(state), "none") << "a failed read reports no keys";
    services.keyboard->acquire();
    EXPECT_FALSE(services.keyboard->read(state)) << "acquire cannot take the keyboard from the window in front";
    ASSERT_EQ(run("xdotool keyup Left"), 0);

    ASSERT_EQ(run("xdotool search --name '^Knoddel$' windowfocus --sync"), 0);
    events(50);
    EXPECT_TRUE(services.keyboard->read(state));
}

TEST_F(SdlKeyboardTest, EscF1AndF3ArriveAsWindowEventsInOrder) {
    ASSERT_EQ(run("xdotool key Escape a F1 Left F3 Return F2"), 0);
    std::vector<Key> keys;
    for (const WindowEvent& event : events(300)) {
        ASSERT_EQ(event.type, WindowEvent::Type::KeyDown);
        keys.push_back(event.key);
    }
    // The letter is one of the editor's keys; the cursor keys and Enter are state.
    EXPECT_EQ(keys, (std::vector<Key>{Key::Escape, Key::Character, Key::F1, Key::F3}));
}

TEST_F(SdlKeyboardTest, TheEditorsKeysArriveWithTheirCharacterAndShift) {
    ASSERT_EQ(run("xdotool key z 7 Tab minus KP_Add shift+plus KP_3"), 0);
    std::string said;
    for (const WindowEvent& event : events(300)) {
        switch (event.key) {
            case Key::Character: said += event.character; break;
            case Key::Tab: said += "<Tab>"; break;
            case Key::Plus: said += "<Plus>"; break;
            case Key::Minus: said += "<Minus>"; break;
            default: said += "<?>"; break;
        }
        if (event.shift) said += "^";
    }
    EXPECT_EQ(said, "Z7<Tab><Minus><Plus><Plus>^3");
}

TEST_F(SdlKeyboardTest, HeldKeyRepeatsAsTheKeyboardDoes) {
    ASSERT_EQ(run("xdotool keydown F3"), 0);
    const std::vector<WindowEvent> held = events(900);
    ASSERT_EQ(run("xdotool keyup F3"), 0);
    int repeats = 0;
    for (const WindowEvent& event : held) {
        if (event.type == WindowEvent::Type::KeyDown && event.key == Key::F3) repeats += event.repeat;
    }
    ASSERT_FALSE(held.empty());
    EXPECT_FALSE(held[0].repeat) << "the press itself is no repeat";
    EXPECT_GE(repeats, 3) << "a key held for most of a second repeats";
    EXPECT_TRUE(events(100).empty()) << "no repeats after the key was let go";
}

// The request to close (here the interrupt of a terminal's Ctrl+C, which SDL turns
// into its quit event) reaches the game as Close.
TEST_F(SdlKeyboardTest, QuitRequestArrivesAsClose) {
    std::raise(SIGINT);
    const std::vector<WindowEvent> seen = events(50);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, WindowEvent::Type::Close);
}

}  // namespace
