// SPDX-License-Identifier: GPL-3.0-or-later
// The menu through the real dispatch: its first frames, the highlight, each button,
// the greeting and Escape.
#include <gtest/gtest.h>

#include "display/display.h"
#include "screen_world.h"
#include "screens/highscore_table.h"
#include "screens/menu_steps.h"
#include "shell/window.h"

using namespace screens_test;

namespace {

// Steps the menu frame by frame and judges it by single pixels, the recorded sound and text calls,
// and the game's screen fields. The `Menu` fixture puts a fresh `ScreenWorld` on the menu at step
// 0; most tests then call `openMenu()` to get past the build-up before they feed keys through
// `take()` or the world's own helpers. The test pictures are flat colours, so one corner pixel
// tells which frame a button shows, and `highlighted()` rests on that. `LeaveMenu` reuses the
// fixture for the two buttons that go out through `MenuLeave`.
struct ButtonPlace {
    int x;
    int y;
    int width;
};
// In selection order, so that an index here is also a value of `screenCounter`: 0 is start, 3 the
// greeting. x and y are the top left corner.
constexpr ButtonPlace buttonPlaces[MenuButtonCount] = {{225, 200, 102}, {225, 250, 102}, {200, 300, 159}, {200, 350, 182}};

// The button whose highlighted frame shows on the visible page; -1 for none or more.
int highlighted(const ScreenWorld& world) {
    int found = -1;
    for (int i = 0; i < MenuButtonCount; ++i) {
        const platform::Pixel colour = world.visible(buttonPlaces[i].x, buttonPlaces[i].y);
        if (colour == ButtonHighlightColour) {
            // A second highlighted button makes the answer -1, so a redraw that forgets to reset
            // the old button cannot pass for a correct one.
            if (found >= 0) return -1;
            found = i;
        } else if (colour != ButtonNormalColour) {
            // Neither button colour: the button is wiped or not drawn yet, so there is no complete
            // menu to report on.
            return -1;
        }
    }
    return found;
}

class Menu : public testing::Test {
protected:
    void SetUp() override {
        world.game->setScreenState(ScreenMenu);
        world.game->screenStep = 0;
    }
    // Up to the buttons, start highlighted.
    void openMenu() { world.passes(3); }
    // Walks to a button and takes it; returns after the pass that read the action.
    void take(int selection) {
        // The highlight starts on button 0 and each press moves it down by one, so `selection`
        // presses reach that button.
        for (int i = 0; i < selection; ++i) world.press(false, false, false, true, false);
        world.hold(false, false, false, false, true);
        // Reading the action key is what moves the step out of the waiting and highlighting pair.
        // The loop stops there, so the chosen button's own steps are still to run when the test
        // goes on.
        ASSERT_TRUE(world.passUntil([&] { return world.game->screenStep != MenuWaitInput && world.game->screenStep != MenuHighlight; }));
        world.release();
    }
    ScreenWorld world;
};

TEST_F(Menu, FirstThreeFramesAreBlackThenBackgroundThenButtons) {
    world.pass();
    EXPECT_EQ(world.visible(400, 300), 0u);
    EXPECT_EQ(world.visible(225, 200), 0u);
    ASSERT_FALSE(world.audio.calls.empty());
    EXPECT_EQ(world.audio.calls.back().call, "music");
    EXPECT_EQ(world.audio.calls.back().id, MusicMenu);

    world.pass();
    EXPECT_EQ(world.visible(400, 300), MenuBackgroundColour);
    EXPECT_EQ(world.visible(225, 200), MenuBackgroundColour);

    world.pass();
    EXPECT_EQ(highlighted(world), 0);
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    // Each button covers exactly its frame, on both pages.
    for (const ButtonPlace& place : buttonPlaces) {
        // The last column inside and the first one outside pin the width: the start button spans
        // 225 to 326, and 327 is background again.
        EXPECT_NE(world.visible(place.x + place.width - 1, place.y), MenuBackgroundColour);
        EXPECT_EQ(world.visible(place.x + place.width, place.y), MenuBackgroundColour);
        EXPECT_EQ(world.visible(place.x - 1, place.y), MenuBackgroundColour);
        // The back page must match, or the buttons would change with the next flip.
        EXPECT_EQ(world.back(place.x, place.y), world.visible(place.x, place.y));
    }
}

TEST_F(Menu, HeldDownWalksTheHighlightOneButtonPer200Milliseconds) {
    openMenu();
    world.hold(false, false, false, true, false);
    // Entry 0 of both lists is the state at the moment the key goes down, not a change.
    std::vector<int> order{highlighted(world)};
    std::vector<std::uint32_t> changes{world.now()};
    // The time limit ends the loop if the highlight sticks; the comparison of `order` then fails
    // instead of the test hanging.
    while (order.size() < 6 && world.now() - changes.front() < 5000) {
        world.pass();
        const int now = highlighted(world);
        if (now != order.back()) {
            order.push_back(now);
            changes.push_back(world.now());
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    // One button per 200 ms plus the frame that shows it.
    for (std::size_t i = 2; i < changes.size(); ++i) {
        // Starts at i = 2 because the first gap runs from the key press, not from an earlier move.
        // Two frames at 60 Hz are about 33 ms, which fits under the upper bound of 240.
        EXPECT_GT(changes[i] - changes[i - 1], 200u) << i;
        EXPECT_LE(changes[i] - changes[i - 1], 240u) << i;
    }
}

TEST_F(Menu, UpOnStartHighlightsGreeting) {
    openMenu();
    world.press(false, false, true, false, false);
    // Up from button 0 wraps round to the last one, 3.
    EXPECT_EQ(world.game->screenCounter, SelectGreeting);
    EXPECT_EQ(highlighted(world), 3);
}

TEST_F(Menu, SidewaysKeysRedrawAndWaitAgainWithoutMoving) {
    openMenu();
    const std::uint32_t stamp = world.game->screenTime;
    world.press(false, true, false, false, false);
    EXPECT_EQ(world.game->screenCounter, SelectStart);
    // A new stamp proves that the key was read and the 200 ms wait began again; the unchanged
    // selection alone would also fit a key that was ignored.
    EXPECT_NE(world.game->screenTime, stamp);
    EXPECT_EQ(world.game->screenStep, MenuWaitInput);
    EXPECT_EQ(highlighted(world), 0);
}

TEST_F(Menu, NoInputReadBefore200Milliseconds) {
    openMenu();
    const std::uint32_t stamp = world.game->screenTime;
    world.hold(false, false, false, true, false);
    // The clock is looked at before each pass, so every pass begun at 200 ms or less after the
    // stamp must leave the selection alone. The first one begun later has to read the key.
    while (world.now() - stamp <= 200) {
        world.pass();
        ASSERT_EQ(world.game->screenCounter, SelectStart) << world.now() - stamp;
    }
    world.pass();
    EXPECT_EQ(world.game->screenCounter, SelectIntro);
}

struct LeaveCase {
    int selection;
    ScreenState state;
};

// `Menu` already derives from `testing::Test`, so only the parameter interface is added.
class LeaveMenu : public Menu, public testing::WithParamInterface<LeaveCase> {};

// Start and intro wipe the buttons, then release the pictures and buttons and hand over.
TEST_P(LeaveMenu, WipesButtonsThenReleasesAndHandsOver) {
    openMenu();
    take(GetParam().selection);
    world.pass();  // takes the selection: the background covers the buttons
    EXPECT_EQ(world.visible(225, 200), MenuBackgroundColour);
    EXPECT_EQ(world.visible(200, 350), MenuBackgroundColour);
    EXPECT_EQ(world.game->screenStep, MenuLeave);
    world.pass();
    EXPECT_EQ(world.game->screenState(), GetParam().state);
    // The next screen has to begin at its first step; a leftover menu step would start it in the
    // middle.
    EXPECT_EQ(world.game->screenStep, 0);
    EXPECT_EQ(world.game->screenPictures[0].surface(), nullptr);
    EXPECT_EQ(world.game->screenPictures[1].surface(), nullptr);
    for (int i = 0; i < MenuButtonCount; ++i) EXPECT_EQ(menuButton(*world.game, i).sheetSurface().surface(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveMenu,
                         testing::Values(LeaveCase{SelectStart, ScreenNewGame}, LeaveCase{SelectIntro, ScreenIntro}));

TEST_F(Menu, ListButtonShowsTheListUnderItsHeading) {
    openMenu();
    take(SelectList);
    world.passes(2);  // the background; then the heading, and the list in the same pass
    EXPECT_EQ(world.game->screenState(), ScreenHighscores);
    EXPECT_EQ(world.game->screenStep, MenuWaitList);
    EXPECT_EQ(world.visible(200, 150), ButtonHighlightColour);  // keeps the frame it had when taken
    EXPECT_EQ(world.visible(200, 300), MenuBackgroundColour);  // the buttons are gone
    EXPECT_TRUE(world.hasText("Internet-Highscore unter", 190, 350, true));
    EXPECT_TRUE(world.hasText(HighscoreWebAddress, 215, 380, true));
}

TEST_F(Menu, GreetingIgnoresTheHeldActionFor200MillisecondsThenReturnsToStart) {
    openMenu();
    take(SelectGreeting);
    world.hold(false, false, false, false, true);  // still held from the choice
    world.passes(2);
    ASSERT_EQ(world.game->screenState(), ScreenGreeting);
    ASSERT_EQ(world.game->screenStep, MenuWaitGreeting);
    EXPECT_EQ(world.visible(160, 210), GreetingColour);
    // The greeting is 260 by 220 pixels at (160, 210), so (419, 429) is its last pixel and x = 420
    // is outside.
    EXPECT_EQ(world.visible(160 + 259, 210 + 219), GreetingColour);
    EXPECT_EQ(world.visible(160 + 260, 210 + 219), MenuBackgroundColour);
    EXPECT_EQ(world.visible(200, 150), ButtonHighlightColour);  // the greeting button above it
    EXPECT_EQ(world.visible(225, 200), MenuBackgroundColour);  // the buttons are wiped

    const std::uint32_t stamp = world.game->screenTime;
    while (world.now() - stamp <= 200) {
        world.pass();
        ASSERT_EQ(world.game->screenStep, MenuWaitGreeting) << world.now() - stamp;
    }
    world.pass();
    EXPECT_EQ(world.game->screenStep, MenuTakeSelection);
    // The held key now counts as a choice of its own, `SelectBack`, and goes through the same step
    // as a button.
    EXPECT_EQ(world.game->screenCounter, SelectBack);
    world.release();
    world.passes(2);
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_EQ(world.game->screenCounter, SelectStart);
    EXPECT_EQ(highlighted(world), 0);
    EXPECT_EQ(world.visible(160 + 100, 210 + 200), MenuBackgroundColour);  // the greeting is gone
}

TEST(MenuWithoutPictures, ReportsEachMissingPictureAndStillWalksAndLeaves) {
    ScreenWorld world(WorldOptions{false});
    world.game->setScreenState(ScreenMenu);
    world.passes(3);
    int pictureBoxes = 0;
    for (const auto& message : world.boxes()) pictureBoxes += message.text == "Fehler beim Laden des Bildes";
    // With four buttons this makes 2 + 3 * 4 = 14 boxes.
    EXPECT_EQ(pictureBoxes, 2 + 3 * MenuButtonCount) << "two pictures, three surfaces per button";
    world.press(false, false, false, true, false);
    EXPECT_EQ(world.game->screenCounter, SelectIntro);
    world.hold(false, false, false, false, true);
    ASSERT_TRUE(world.passUntil([&] { return world.game->screenState() == ScreenIntro; }, 100));
}

TEST_F(Menu, EscapeOnTheButtonsQuits) {
    openMenu();
    world.escape();
    EXPECT_TRUE(quitPosted());
    ASSERT_FALSE(world.audio.calls.empty());
    EXPECT_EQ(world.audio.calls.back().call, "stopAll");
}

TEST_F(Menu, EscapeOnTheGreetingBuildsTheMenuAgain) {
    openMenu();
    take(SelectGreeting);
    world.passes(2);
    ASSERT_EQ(world.game->screenState(), ScreenGreeting);
    world.escape();
    EXPECT_FALSE(quitPosted());
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    // Back at step 0, the menu goes through its black, background and button frames again, which
    // the passes below follow.
    EXPECT_EQ(world.game->screenStep, 0);
    world.pass();
    EXPECT_EQ(world.visible(400, 300), 0u);
    world.passes(2);
    EXPECT_EQ(highlighted(world), 0);
}

}  // namespace
