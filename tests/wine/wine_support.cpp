// SPDX-License-Identifier: GPL-3.0-or-later
#include "wine/wine_support.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/bitmap.h"
#include "platform/png.h"
#include "support/needed_tools.h"

namespace wine_support {

namespace fs = std::filesystem;
using testing_support::shellQuote;
using window_support::pause;

// Runs the Windows build under wine through a script and judges it by pictures of the whole X
// screen. The fixtures first check that the tools, the built game and a screen of the right size
// are there, then fill a data directory of the test's own. A test starts the game on that
// directory, waits for its window to take the focus, and then polls screenshots until an expected
// picture appears. A polling result may be a picture that never matched, so callers compare it
// once more.
const fs::path WineScript = fs::path(KNODDEL_SOURCE_DIR) / "scripts" / "wine.sh";
const fs::path WindowsGame = fs::path(KNODDEL_SOURCE_DIR) / "build-win32" / "knoddel.exe";

void Wine::SetUp() {
    KNODDEL_NEEDS(testing_support::haveProgram("wine"), "wine (scripts/build-win32.sh installs it)");
    KNODDEL_NEEDS(fs::exists(WindowsGame), WindowsGame.string() << " (scripts/build-win32.sh)");
}

// The script leads the process group that GameProcess kills, so wine processes that stay in this
// group end with it. The caller's arguments follow --data.
std::unique_ptr<window_support::GameProcess> startWindowsGame(const fs::path& data, std::vector<std::string> environment,
                                                              const fs::path& output, const std::vector<std::string>& arguments) {
    environment.push_back("KNODDEL_WINE_TIMEOUT=" + std::to_string(WineSeconds));
    std::vector<std::string> all{"--data", data.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return std::make_unique<window_support::GameProcess>(WineScript.string(), all, environment, output);
}

// Takes the root window rather than the game's, so window frames and anything lying over the game
// show up too.
std::unique_ptr<platform::Image> screen() {
    const std::string file = (fs::temp_directory_path() / ("knoddel-wine-" + std::to_string(::getpid()) + ".xwd")).string();
    if (window_support::run("xwd -silent -root -out " + shellQuote(file)) != 0) return nullptr;
    auto image = window_support::readXwd(file);
    fs::remove(file);
    return image;
}

// Returns the first screenshot that satisfies shows, or else the last one taken, so a failing test
// can still show what was there. Null means that the last attempt gave no 800 x 600 picture.
std::unique_ptr<platform::Image> screenWhen(const std::function<bool(const platform::Image&)>& shows, int ms) {
    std::unique_ptr<platform::Image> shot;
    // The limit counts only the pauses: 1000 ms allows five looks, and the time the screenshots
    // take comes on top.
    for (int waited = 0; waited <= ms; waited += 250) {
        shot = screen();
        // The size is checked first because the predicates read fixed positions of an 800 x 600
        // screen.
        if (shot && shot->width() == 800 && shot->height() == 600 && shows(*shot)) return shot;
        pause(250);
    }
    return shot && shot->width() == 800 && shot->height() == 600 ? std::move(shot) : nullptr;
}

// Meant to be streamed into an assertion's message: it saves the screen as PNG and BMP and returns
// text naming the PNG. The same name used again in one process overwrites the earlier files.
std::string kept(const platform::Image& shot, const std::string& name) {
    const fs::path file = fs::temp_directory_path() / ("knoddel-wine-" + std::to_string(::getpid()) + "-" + name + ".png");
    platform::writePng(file.c_str(), shot);
    platform::writeBitmap((file.string() + ".bmp").c_str(), shot);
    return " (the screen: " + file.string() + ")";
}

// The picture placed at x, y must lie wholly inside the shot. Pixels must match exactly.
double pictureShown(const platform::Image& shot, const platform::Image& picture, int x, int y) {
    long same = 0, total = 0;
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            // Pixels of this colour count neither way: of 100 pixels with 20 of them left out, 76
            // matches give 76 / 80 = 0.95.
            if (picture.pixel(column, row) == 0xFF00FF) continue;
            ++total;
            same += shot.pixel(x + column, y + row) == picture.pixel(column, row);
        }
    }
    return total ? static_cast<double>(same) / total : 0.0;
}

// Looked for a few times: a screenshot under wine may catch the same picture twice.
int ballColumnSoon() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int column = window_support::ballColumn("Knoddel");
        if (column >= 0) return column;
        pause(200);
    }
    return -1;
}

void WineWindow::SetUp() {
    Wine::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here.
    if (IsSkipped() || HasFatalFailure()) return;
    KNODDEL_NEEDS(window_support::haveDisplay(), "an X display (xvfb-run)");
    // Only digits and blanks survive, so the text holds just the two sizes. If xwininfo fails, the
    // text is empty and the check below fails as well.
    const std::string size = window_support::outputOf("xwininfo -root | grep -E 'Width|Height' | tr -dc '0-9 '");
    if (size.find("800") == std::string::npos || size.find("600") == std::string::npos)
        KNODDEL_NEEDS(false, "an X screen of 800 x 600, the display mode the game takes (xvfb-run -s '-screen 0 800x600x24')");
    testing_support::copyBuiltData(data.path());
    // Written after the copy so that this level is the one the game loads.
    data.write("level/level1.dat", window_support::openFieldLevel());
}

bool WineWindow::waitForWindow() {
    for (int i = 0; i < 300; ++i) {
        const std::string id = window_support::outputOf("xdotool search --name '^Knoddel$' 2>/dev/null | head -1");
        if (!id.empty()) {
            // Key events go to the focused window, so focus is set before a test sends any. The
            // result does not tell whether focusing worked.
            window_support::run("xdotool windowfocus --sync " + id.substr(0, id.find('\n')) + " 2>/dev/null");
            return true;
        }
        pause(100);
    }
    return false;
}

bool WineWindow::logoShown() {
    const auto logo = window_support::picture(data.path(), "Pardologo.bmp", 388, 330);
    if (!logo) return false;
    auto shot = screenWhen([&](const platform::Image& s) { return pictureShown(s, *logo, 220, 120) > 0.95; });
    // screenWhen also hands back a shot that never matched, hence the second comparison.
    return shot && pictureShown(*shot, *logo, 220, 120) > 0.95;
}

// A non-null result does not prove that the menu came; callers check the share again.
std::unique_ptr<platform::Image> WineWindow::menuShown(const platform::Image& menuPicture) {
    return screenWhen([&](const platform::Image& s) { return window_support::shareLike(s, menuPicture, Buttons) > 0.98; });
}

}  // namespace wine_support
