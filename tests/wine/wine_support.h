// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows build under wine, for the tests: where it lies, a fixture that skips
// without it, the game as a child process bounded in time, and what the 800 x 600 X
// screen shows once its exclusive display has taken it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "support/test_support.h"
#include "window/screen_checks.h"
#include "window/window_support.h"

namespace wine_support {

extern const std::filesystem::path WineScript;   // scripts/wine.sh
extern const std::filesystem::path WindowsGame;  // build-win32/knoddel.exe
constexpr int WineSeconds = 90;                  // every wine process ends by then at the latest

// Skips the test where the Windows build or wine is missing; fails under CI.
class Wine : public ::testing::Test {
protected:
    void SetUp() override;
    testing_support::TempDir scratch;
};

// knoddel.exe under wine (scripts/wine.sh --data DATA ARGUMENTS...) as a child
// process, ended by wine.sh after WineSeconds at the latest, with its output in a file.
std::unique_ptr<window_support::GameProcess> startWindowsGame(const std::filesystem::path& data,
                                                              std::vector<std::string> environment,
                                                              const std::filesystem::path& output,
                                                              const std::vector<std::string>& arguments = {});

// The whole X screen; null when it cannot be read.
std::unique_ptr<platform::Image> screen();
// The screen once it shows what is asked for, or as it is after some seconds: wine
// starts its own services beside the game, so the first screens may come late.
std::unique_ptr<platform::Image> screenWhen(const std::function<bool(const platform::Image&)>& shows, int ms = 8000);
// A screenshot kept for the one who reads a failure; says where.
std::string kept(const platform::Image& shot, const std::string& name);
// The share of a picture's own pixels (all but the colour key) that the screen shows
// at (x, y).
double pictureShown(const platform::Image& shot, const platform::Image& picture, int x, int y);
// The ball's column in play, or -1.
int ballColumnSoon();

// The game in a real window: its own data tree (level 1 an open field), the window
// found and focused, the logo and the menu recognised from the game's own pictures.
class WineWindow : public Wine {
protected:
    void SetUp() override;
    // The game's window, with the keyboard's focus: no window manager hands it over.
    bool waitForWindow();
    // The first logo, in full, within a few seconds of the window.
    bool logoShown();
    std::unique_ptr<platform::Image> menuShown(const platform::Image& menuPicture);
    std::filesystem::path output() const { return scratch / "wine.txt"; }

    const std::vector<window_support::Area> Buttons = {{195, 200, 190, 182}};
    testing_support::TempDir data;
};

}  // namespace wine_support
