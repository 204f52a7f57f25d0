// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "input/input_devices.h"
#include "support/fake_machine.h"

namespace {

using fake::keys;

// Drives InputDevices against a fake machine whose held keys and faults the tests set and whose
// call counts they read. Init opens and acquires the keyboard, poll turns the held keys into one
// sum of bits, and release closes the device. Before init, after release and after a failed init,
// poll gives 0. When both keys of a pair are held, left and up win.
TEST(Poll, KeysGiveTheirBitsLeftBeatsRightUpBeatsDown) {
    struct Case {
        platform::KeyState held;
        InputCommand expected;
    };
    // The row with 21 gives left, up and enter as a plain number, which pins the sum of the bits
    // themselves and not just their names.
    const Case cases[] = {
        {keys(false, false, false, false, false), 0},
        {keys(true, false, false, false, false), InputLeft},
        {keys(false, true, false, false, false), InputRight},
        {keys(false, false, true, false, false), InputUp},
        {keys(false, false, false, true, false), InputDown},
        {keys(false, false, false, false, true), InputAction},
        {keys(true, true, false, false, false), InputLeft},
        {keys(false, false, true, true, false), InputUp},
        {keys(true, false, true, false, true), 21},
        {keys(true, true, true, true, true), InputLeft + InputUp + InputAction},
        {keys(false, true, false, true, true), InputRight + InputDown + InputAction},
        {keys(false, true, true, false, false), InputRight + InputUp},
    };
    fake::Machine machine;
    InputDevices input;
    ASSERT_TRUE(input.init(machine.window()));
    // One InputDevices serves all rows, so a key left over from the row before would show: right
    // alone comes straight after left alone.
    for (const Case& c : cases) {
        machine.backend.setKeys(c.held);
        const InputCommand command = input.poll();
        EXPECT_EQ(command, c.expected) << "l" << c.held.left << " r" << c.held.right << " u" << c.held.up << " d"
                                       << c.held.down << " e" << c.held.enter;
        EXPECT_FALSE((command & InputLeft) && (command & InputRight));
        EXPECT_FALSE((command & InputUp) && (command & InputDown));
    }
}

TEST(Poll, ALostKeyboardCostsOnePollAndIsAcquiredAgain) {
    fake::Machine machine;
    InputDevices input;
    ASSERT_TRUE(input.init(machine.window()));
    const int acquiresAfterInit = machine.log().keyboardAcquires;
    EXPECT_EQ(acquiresAfterInit, 1);
    machine.backend.setKeys(keys(true, false, false, false, true));
    // The test does not clear the loss itself. The poll that meets it gives 0 and acquires once;
    // the next one reads left and enter without acquiring again.
    machine.faults().keyboardLost = true;
    EXPECT_EQ(input.poll(), 0);
    EXPECT_EQ(machine.log().keyboardAcquires, acquiresAfterInit + 1);
    EXPECT_EQ(input.poll(), InputLeft + InputAction);
    EXPECT_EQ(machine.log().keyboardAcquires, acquiresAfterInit + 1);
}

TEST(Poll, WithoutASetUpThePollGivesNothing) {
    fake::Machine machine;
    // Keys are held here so that the 0 comes from the missing set-up and not from an idle
    // keyboard.
    machine.backend.setKeys(keys(true, false, true, false, true));
    InputDevices input;
    EXPECT_EQ(input.poll(), 0);
    EXPECT_EQ(machine.log().keyboardReads, 0);
}

TEST(InputSetUp, FailuresShowTheirOneMessage) {
    struct Case {
        const char* name;
        bool keyboardService;
        bool opens;
        const char* message;
    };
    const Case cases[] = {
        {"no keyboard at all", false, true, "Fehler beim Anlegen des DirectInput8-Objekts"},
        {"the keyboard does not open", true, false, "Fehler beim Anlegen des Tastatur-Ger\xE4ts"},
    };
    for (const Case& c : cases) {
        fake::Machine machine;
        machine.faults().noKeyboard = !c.opens;
        // Only the keyboard is taken out of the services in place, because the failure still needs
        // the dialogs to show its message.
        if (!c.keyboardService) {
            platform::Services services = platform::services();
            services.keyboard = nullptr;
            platform::install(services);
        }
        machine.backend.setKeys(keys(true, false, false, false, false));
        InputDevices input;
        EXPECT_FALSE(input.init(machine.window())) << c.name;
        // The machine is new for each row, so a count of one means this init alone showed one box.
        ASSERT_EQ(machine.boxes().size(), 1u) << c.name;
        EXPECT_EQ(machine.boxes()[0].text, c.message);
        EXPECT_EQ(machine.boxes()[0].caption, "Error");
        EXPECT_EQ(machine.log().debugText, std::string(c.message) + "\n");
        EXPECT_FALSE(input.isSetUp());
        EXPECT_EQ(input.poll(), 0) << c.name;
        EXPECT_EQ(machine.log().keyboardAcquires, 0) << c.name;
    }
}

TEST(InputSetUp, ASecondInitReleasesTheFirstAndReleaseIsHarmlessTwice) {
    fake::Machine machine;
    {
        InputDevices input;
        ASSERT_TRUE(input.init(machine.window()));
        ASSERT_TRUE(input.init(machine.window()));
        EXPECT_EQ(machine.log().keyboardOpens, 2);
        EXPECT_EQ(machine.log().keyboardCloses, 1);
        input.release();
        input.release();
        EXPECT_EQ(machine.log().keyboardCloses, 2);
        EXPECT_FALSE(input.isSetUp());
        EXPECT_EQ(input.poll(), 0);
        // This third open gives the destructor something to close; without it the count would stay
        // at 2. The machine stands outside the block, so its log can still be read afterwards.
        ASSERT_TRUE(input.init(machine.window()));
    }
    EXPECT_EQ(machine.log().keyboardCloses, 3) << "the destructor releases the keyboard";
}

}  // namespace
