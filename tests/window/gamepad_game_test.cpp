// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game played with a gamepad alone, in this process (SDL's virtual
// joystick exists only where it was made): B leaves the logos, A starts a game, the
// d-pad steers into stones that only a steered ball can reach, Back ends the game,
// the d-pad chooses a letter, A saves it, Back quits from the menu.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/sdl/sdl_backend.h"
#include "play/game.h"
#include "shell/game_main.h"
#include "support/test_support.h"
#include "window/window_support.h"
#include "support/needed_tools.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using window_support::haveDisplay;
using window_support::pause;

namespace {

// Walls around an empty field; the ball starts in column 8 going up and down, and
// the only stones of its colour stand in column 2: it scores only when steered left.
std::string stonesOnlyToTheLeft() {
    std::string level = {100, 11, 50, 50, 0};
    for (int row = 0; row < 17; ++row) {
        for (int column = 0; column < 18; ++column) {
            const bool wall = row == 0 || row == 16 || column == 0 || column == 17;
            level += wall ? '=' : (column == 2 && row >= 3 && row <= 13) ? '1' : '0';
            level += column < 17 ? ' ' : '\n';
        }
    }
    return level;
}

}  // namespace

TEST(GamepadGame, MenuSteeringAndNameEntryWithThePadAlone) {
    KNODDEL_NEEDS(haveDisplay(), "an X display (xvfb-run)");
    testing_support::TempDir data;
    testing_support::copyBuiltData(data.path());
    data.write("level/level1.dat", stonesOnlyToTheLeft());
    testing_support::ScopedEnvironment silent("SDL_AUDIODRIVER", "dummy");
    testing_support::InsideDirectory inData(data.path());

    platform::SdlOptions options;
    options.windowed = true;
    platform::SdlBackend backend(options);
    platform::install(backend.services());
    // Video (and with it the pad subsystem) starts when the game makes its window;
    // the pad is attached from the other thread once that has happened.
    std::atomic<bool> stop{false};
    std::atomic<bool> attached{false};
    std::thread player([&] {
        while (!stop && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) pause(20);
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        attached = pad != nullptr;
        const auto press = [&](SDL_GameControllerButton button, int holdMs, int afterMs) {
            if (stop || !pad) return;
            SDL_JoystickSetVirtualButton(pad, button, 1);
            pause(holdMs);
            SDL_JoystickSetVirtualButton(pad, button, 0);
            pause(afterMs);
        };
        pause(1000);
        press(SDL_CONTROLLER_BUTTON_B, 100, 1200);          // the logos: to the menu
        press(SDL_CONTROLLER_BUTTON_A, 150, 2000);          // start a game
        press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2500, 500);  // steer into the stones
        press(SDL_CONTROLLER_BUTTON_BACK, 100, 1500);       // end it: the name entry
        press(SDL_CONTROLLER_BUTTON_DPAD_UP, 300, 300);     // a letter after "A"
        press(SDL_CONTROLLER_BUTTON_A, 150, 1500);          // save
        press(SDL_CONTROLLER_BUTTON_BACK, 100, 500);        // quit from the menu
        if (pad) SDL_JoystickClose(pad);
        // Should the game not have quit, the window's close ends the test's wait.
        for (int waited = 0; !stop && waited < 10000; waited += 50) pause(50);
        if (!stop) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    {
        auto game = std::make_unique<Game>();
        gameMain(*game, StartOptions{});
    }
    stop = true;
    player.join();
    platform::install(platform::Services{});

    ASSERT_TRUE(attached) << SDL_GetError();
    const std::string saved = readFile(data / "his.dat");
    ASSERT_EQ(saved.size(), 180u) << "no name was saved";
    EXPECT_GT(saved[0], 'A') << "the d-pad chose the letter";
    EXPECT_EQ(saved.substr(1, 26), std::string(26, ' '));
    EXPECT_GT(static_cast<unsigned char>(saved[32]) + 256 * static_cast<unsigned char>(saved[33]), 0)
        << "the steered ball reached the stones";
}
