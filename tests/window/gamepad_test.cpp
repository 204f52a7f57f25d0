// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepads reach the SDL backend through SDL's virtual joystick, plugged in and out
// while the window runs: their steering joins the keyboard's key state, their Esc,
// F1 and F3 buttons arrive as window events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "window/sdl_setup.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace {

using platform::Key;
using platform::KeyState;
using platform::WindowEvent;
using window_support::describe;
using window_support::eventsWithin;
using window_support::haveDisplay;
using window_support::openWindowAndDisplay;
using window_support::run;
using window_support::windowedBackend;

// One pad as SDL's virtual joystick driver makes it: buttons and axes in the
// game-controller layout.
class VirtualPad {
public:
    // The axis and button counts are SDL's own maxima, so every named controller axis or button is
    // a valid index on this pad. When attaching or opening fails, joystick_ stays null and
    // plugged() returns false, which the tests assert before they use the pad.
    VirtualPad() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { unplug(); }
    // Two copies would close and detach the same joystick twice.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick_ != nullptr; }
    // The button keeps this state until the next call, and the backend notices the change only
    // once SDL updates its joysticks, so events() or held() has to follow.
    void button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    // Does nothing the second time, because the null pointer marks a pad already gone; the
    // destructor can therefore follow an explicit call.
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// Opens a focused game window for each test and turns what the backend reports into text and key
// lists that can be compared.
class SdlGamepadTest : public testing::Test {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
        backend = windowedBackend();
        services = backend->services();
        ASSERT_TRUE(openWindowAndDisplay(services, 800, 600, true));
        // xdotool's key presses go to the window with the focus, so the game's window must have it
        // before a test sends any.
        ASSERT_EQ(run("xdotool search --name '^Knoddel$' windowfocus --sync"), 0);
        // Drops the events that opening and focusing the window caused, so that a test sees its
        // own only.
        events();
    }

    void TearDown() override {
        // A key held down on the X server outlives a test that failed before its keyup. The
        // backend is null if SetUp stopped early.
        if (backend) run("xdotool keyup Left Right 2>/dev/null");
    }

    std::vector<WindowEvent> events(int milliseconds = 30) { return eventsWithin(services, milliseconds); }

    // Lets 20 ms of events through first, so that a change just made to a pad has reached the key
    // state, then gives it as text such as "left enter " or "none".
    std::string held() {
        events(20);
        KeyState state;
        services.keyboard->read(state);
        return describe(state);
    }

    // Keeps the order of arrival and leaves out events of other types.
    std::vector<Key> keysFrom(const std::vector<WindowEvent>& seen) {
        std::vector<Key> keys;
        for (const WindowEvent& event : seen) {
            if (event.type == WindowEvent::Type::KeyDown) keys.push_back(event.key);
        }
        return keys;
    }

    std::unique_ptr<platform::SdlBackend> backend;
    // Comes from the backend, and being declared after it is destroyed before it.
    platform::Services services;
};

TEST_F(SdlGamepadTest, DpadStickAndAActAsTheCursorKeysAndEnter) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    events(50);  // the pad's arrival
    // Each row moves either a button or an axis; the INVALID constant marks the one it leaves
    // alone.
    const struct {
        const char* name;
        SDL_GameControllerButton button;
        SDL_GameControllerAxis axis;
        // SDL counts left and up as negative, from -32768 to 32767. The 6000 of one row is about
        // 18 percent of full deflection and must still read as rest.
        Sint16 value;
        const char* expected;
    } cases[] = {
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID, 0, "left "},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_INVALID, 0, "right "},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_INVALID, 0, "up "},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_INVALID, 0, "down "},
        {"A", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0, "enter "},
        {"stick left", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, -32768, "left "},
        {"stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 32767, "right "},
        {"stick up", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, -32768, "up "},
        {"stick down", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, 32767, "down "},
        {"stick barely off its rest", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 6000, "none"},
        {"the right stick", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, -32768, "none"},
        {"X", SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID, 0, "none"},
    };
    // Letting go and reading "none" at the end of a row means the next one starts from a clean
    // state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.button(c.button, true);
        if (c.axis != SDL_CONTROLLER_AXIS_INVALID) pad.axis(c.axis, c.value);
        EXPECT_EQ(held(), c.expected);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.button(c.button, false);
        if (c.axis != SDL_CONTROLLER_AXIS_INVALID) pad.axis(c.axis, 0);
        EXPECT_EQ(held(), "none") << "let go";
    }
    EXPECT_TRUE(keysFrom(events(50)).empty()) << "steering buttons are no window keys";
}

TEST_F(SdlGamepadTest, BBackStartAndYArriveAsEscEscF1AndF3) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    events(50);
    std::vector<Key> keys;
    // A and X stand between the others to show that they add nothing: six presses give four keys.
    for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_A,
                                                  SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START,
                                                  SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y}) {
        pad.button(button, true);
        for (Key key : keysFrom(events(30))) keys.push_back(key);
        pad.button(button, false);
        // Collected after the release too, so a key sent on letting go would show up as a surplus
        // entry.
        for (Key key : keysFrom(events(30))) keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<Key>{Key::Escape, Key::Escape, Key::F1, Key::F3}));
}

TEST_F(SdlGamepadTest, TwoPadsAndTheKeyboardMergeAndAPadCanComeAndGo) {
    EXPECT_EQ(held(), "none");
    // Held by pointer so that it can be destroyed, and thereby unplugged, in the middle of the
    // test.
    auto first = std::make_unique<VirtualPad>();
    VirtualPad second;
    ASSERT_TRUE(first->plugged() && second.plugged()) << SDL_GetError();
    events(50);
    first->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    second.button(SDL_CONTROLLER_BUTTON_A, true);
    // One key from each pad: the states are joined, and neither pad replaces the other's.
    EXPECT_EQ(held(), "left enter ");
    ASSERT_EQ(run("xdotool keydown Right"), 0);
    EXPECT_EQ(held(), "left right enter ") << "the keyboard's key joins in";
    ASSERT_EQ(run("xdotool keyup Right"), 0);

    // No release is ever sent for the d-pad, so "left" can only vanish if the backend forgets the
    // pad's keys along with the pad, while the second pad's Enter stays held.
    first.reset();  // unplugged while its button is down
    EXPECT_EQ(held(), "enter ");
    second.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(held(), "none");

    VirtualPad late;  // plugged in while the game runs
    ASSERT_TRUE(late.plugged()) << SDL_GetError();
    events(50);
    late.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(held(), "down ");
}

}  // namespace
