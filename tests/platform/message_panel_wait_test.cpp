// SPDX-License-Identifier: GPL-3.0-or-later
// How a message box the game draws waits: which keys and clicks close it, and that the
// key that closed it is waited out before the game goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_panel_wait.h"

namespace {

using platform::MessagePanelWait;

constexpr int Return = 40;  // the backend's own key numbers; any will do
constexpr int Left = 80;
constexpr int F1 = 58;

// The first number serves two purposes: a key for the keyboard kinds and an x for the mouse kinds,
// so {S::Press, 400, 340} is a press at x 400, y 340, while Quit uses neither number.
struct Step {
    enum Kind { Down, RepeatDown, Up, Press, Release, Quit } kind;
    int key = 0;  // Down, RepeatDown, Up: the key; Press, Release: x
    int y = 0;
};

struct WaitCase {
    std::string name;
    std::vector<Step> steps;
    bool open;
    bool done;
    // The key whose release is still awaited. In the table it is a real key only where open and
    // done are both false, and NoKey before the box closes and once the wait is over.
    int heldKey;
    bool quit = false;
};

// The wait does not know the closing keys itself: whoever passes on a key press says whether that
// key closes.
bool closes(int key) { return key == Return || key == F1; }

// The OK button lies at (350, 330) to (450, 360).
MessagePanelWait waitOver() {
    // A point counts as on OK from its left and top edges up to, but not including, right and
    // bottom, which is why a click at (450, 360) leaves the box open.
    platform::MessagePanel panel;
    panel.frame = {200, 200, 600, 400};
    panel.okButton = {350, 330, 450, 360};
    return MessagePanelWait(panel);
}

TEST(MessagePanelWait, ClosesOnlyOnAPressOfItsKeysOrAClickOnOkAndWaitsOutTheKey) {
    using S = Step;
    const int No = MessagePanelWait::NoKey;
    // The rows cover three states in order: open, closed but waiting for a key to come up, and
    // done. A click goes straight from the first to the last, since no key has to be waited out.
    const WaitCase cases[] = {
        {"nothing yet", {}, true, false, No},
        {"another key", {{S::Down, Left}, {S::Up, Left}}, true, false, No},
        {"a repeat of a closing key held since before the box", {{S::RepeatDown, Return}}, true, false, No},
        {"Return held", {{S::Down, Return}}, false, false, Return},
        {"Return let go", {{S::Down, Return}, {S::Up, Return}}, false, true, No},
        {"another key let go meanwhile", {{S::Down, F1}, {S::Up, Left}}, false, false, F1},
        {"a second closing key does not take over", {{S::Down, F1}, {S::Down, Return}, {S::Up, Return}}, false, false, F1},
        {"a click on OK", {{S::Press, 400, 340}, {S::Release, 401, 341}}, false, true, No},
        {"pressed on OK, let go beside it", {{S::Press, 400, 340}, {S::Release, 500, 340}}, true, false, No},
        {"pressed beside OK, let go on it", {{S::Press, 300, 340}, {S::Release, 400, 340}}, true, false, No},
        {"OK's right and bottom edges are outside", {{S::Press, 450, 360}, {S::Release, 450, 360}}, true, false, No},
        {"a second click after one that slid off", {{S::Press, 400, 340}, {S::Release, 10, 10}, {S::Release, 400, 340}}, true,
         false, No},
        {"a click while the key is held does not end the wait",
         {{S::Down, Return}, {S::Press, 400, 340}, {S::Release, 400, 340}}, false, false, Return},
        {"quit while open", {{S::Quit}}, false, true, No, true},
        {"quit while the key is held", {{S::Down, Return}, {S::Quit}}, false, true, No, true},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessagePanelWait wait = waitOver();
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case S::Down: wait.keyDown(step.key, closes(step.key), false); break;
                // The closing flag is passed here just as for a fresh press, so only the repeat
                // flag can keep the box open when Return was already down before it appeared.
                case S::RepeatDown: wait.keyDown(step.key, closes(step.key), true); break;
                case S::Up: wait.keyUp(step.key); break;
                case S::Press: wait.buttonDown(step.key, step.y); break;
                case S::Release: wait.buttonUp(step.key, step.y); break;
                case S::Quit: wait.quit(); break;
            }
        }
        // Checked after the last step only, so a row that cares about a state in between needs a
        // shorter row of its own, as "Return held" is to "Return let go".
        EXPECT_EQ(wait.open(), c.open);
        EXPECT_EQ(wait.done(), c.done);
        EXPECT_EQ(wait.heldKey(), c.heldKey);
        EXPECT_EQ(wait.quitAsked(), c.quit);
    }
}

}  // namespace
