// SPDX-License-Identifier: GPL-3.0-or-later
// --window=SCALE on screens of their own: a window that would not fit the screen
// opens at the largest size that does (whole multiples first), and the game says so
// on the error output; a window that fits opens as asked, without a word.
#include <gtest/gtest.h>

#include <string>

#include "support/needed_tools.h"
#include "support/test_support.h"
#include "window/window_support.h"

namespace fs = std::filesystem;
using testing_support::readFile;

namespace {

// The size of the window named Knoddel on screen, "W x H"; empty when none came.
std::string windowSize(const window_support::OwnScreen& screen) {
    for (int i = 0; i < 150; ++i) {
        const std::string id = screen.outputOf("xdotool search --name '^Knoddel$' 2>/dev/null | head -1");
        if (!id.empty()) {
            window_support::pause(500);  // a window's size may still change right after it is shown
            const std::string size = screen.outputOf("xwininfo -id " + id.substr(0, id.find('\n')) +
                                                     " | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w \" x \" h}'");
            return size.substr(0, size.find('\n'));
        }
        window_support::pause(100);
    }
    return {};
}

TEST(WindowSize, AWindowTooLargeForTheScreenOpensAtTheLargestSizeThatFits) {
    KNODDEL_NEEDS(testing_support::haveProgram("Xvfb"), "Xvfb");
    KNODDEL_NEEDS(testing_support::haveProgram("xdotool"), "xdotool");
    KNODDEL_NEEDS(testing_support::haveProgram("xwininfo"), "xwininfo (x11-utils)");
    const struct {
        int screenWidth, screenHeight;
        const char* option;
        const char* opens;
        const char* note;  // on the error output; empty: none
    } cases[] = {
        {1280, 1024, "--window=2", "800 x 600",
         "knoddel: --window=2 (1600 x 1200) does not fit on the screen (1280 x 1024); the window opens at 800 x 600 "
         "instead"},
        {1280, 1024, "--window", "800 x 600", ""},
        {1920, 1200, "--window=3", "1600 x 1200",
         "knoddel: --window=3 (2400 x 1800) does not fit on the screen (1920 x 1200); the window opens at 1600 x 1200 "
         "instead"},
        {640, 480, "--window", "640 x 480",
         "knoddel: --window=1 (800 x 600) does not fit on the screen (640 x 480); the window opens at 640 x 480 instead"},
    };
    testing_support::TempDir data;
    testing_support::copyBuiltData(data.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " on " + std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
        const window_support::OwnScreen screen(c.screenWidth, c.screenHeight);
        ASSERT_TRUE(screen.ready()) << "no X server of its own";
        testing_support::TempDir scratch;
        const fs::path errors = scratch / "errors.txt";
        {
            const window_support::GameProcess game(KNODDEL_BINARY, {c.option, "--data", data.path().string()},
                                                   {"DISPLAY=" + screen.display(), "SDL_AUDIODRIVER=dummy"}, errors);
            EXPECT_EQ(windowSize(screen), c.opens) << readFile(errors);
        }
        const std::string said = readFile(errors);
        if (*c.note) {
            EXPECT_NE(said.find(std::string(c.note) + "\n"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said.find("does not fit"), std::string::npos) << said;
        }
    }
}

}  // namespace
