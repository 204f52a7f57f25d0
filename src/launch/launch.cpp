// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/launch.h"

#include <cstdio>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/edit_level.h"
#include "editor/editor.h"
#include "launch/data_directory.h"
#include "launch/options.h"
#include "launch/state_dump.h"
#include "platform/bitmap.h"
#include "platform/headless/headless_backend.h"
#include "platform/png.h"
#include "platform/regular_file.h"
#include "play/game.h"
#include "play/level_parser.h"
#include "shell/game_main.h"

// The system's own backend: Win32 on Windows, SDL everywhere else.
#ifdef _WIN32
#include "platform/win32/win32_backend.h"
using WindowBackend = platform::Win32Backend;
using WindowOptions = platform::Win32Options;
#else
#include "platform/sdl/sdl_backend.h"
using WindowBackend = platform::SdlBackend;
using WindowOptions = platform::SdlOptions;
#endif

namespace {

// Takes the program from its command line to a finished run and an exit status. Options are parsed
// first, then paths are made absolute, the file to edit is checked and the data directory is found
// and entered; after that the game or the editor runs on a headless or a window backend. The order
// matters, because entering the data directory changes what a relative path means. Refusals print
// one message to stderr and give status 2.
constexpr int BadOptions = 2;

int refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return BadOptions;
}

// Files named on the command line are meant relative to where the program was
// started, not to the data directory the game then works in.
std::string absolute(const std::string& path) {
    // Empty means the option was not given, and later tests rely on it staying empty.
    if (path.empty()) return path;
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    return failed ? path : full.string();
}

bool endsWithBmp(const std::string& path) {
    // Without this test a shorter path would make size() - 4 wrap round to a huge position and
    // substr throw.
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a char above 127 can have.
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".bmp";
}

// The game is a heap object made after the backend is installed: its sound member
// opens the audio service as it is built.
// With --edit the editor runs in the game's place; afterwards sees it too.
void runGame(const LaunchOptions& options, const platform::Services& services,
             const std::function<void(const Game&, const Editor*)>& afterwards = {}) {
    platform::install(services);
    {
        auto game = std::make_unique<Game>();
        game->firstLevel = options.startLevel;
        if (options.headless) game->sound.recordCalls();
        if (!options.highscoreFile.empty()) game->highscorePath = options.highscoreFile;
        StartOptions start;
        start.seed = options.seed;
        std::unique_ptr<Editor> editor;
        if (options.editFile.empty()) {
            gameMain(*game, start);
        } else {
            editor = std::make_unique<Editor>(*game, options.editFile);
            editLevel(*game, *editor, start);
        }
        // Called while the game and editor still exist and the services are installed, so the
        // callback can read both.
        if (afterwards) afterwards(*game, editor.get());
    }
    // The services are taken away only after the block above has destroyed the game. The editor,
    // built on that game and declared after it, is destroyed before it.
    platform::install(platform::Services{});
}

int runHeadless(const LaunchOptions& options) {
    platform::HeadlessOptions headless;
    headless.inputFile = options.inputFile;
    headless.runMs = options.runMs;
    headless.clockStart = options.clockStart;
    headless.refreshHz = options.refreshHz;
    platform::HeadlessBackend backend(headless);
    std::string error;
    // A bad input script is refused before a game is built.
    if (!backend.loadScript(error)) return refuse("knoddel: " + error);

    int status = 0;
    runGame(options, backend.services(), [&](const Game& game, const Editor* editor) {
        if (!options.dumpFile.empty() && !writeStateDump(options.dumpFile, game, backend, editor)) {
            status = refuse("knoddel: cannot write the dump " + options.dumpFile);
        }
    });
    // The backend outlives the game, so its last page can still be read here. A failed dump does
    // not prevent the screenshot; either failure gives status 2.
    if (!options.screenshotFile.empty()) {
        // Without a visible page nothing is written, and that counts as a failure too.
        const platform::Image* page = backend.visiblePage();
        const bool written = page && (endsWithBmp(options.screenshotFile)
                                          ? platform::writeBitmap(options.screenshotFile.c_str(), *page)
                                          : platform::writePng(options.screenshotFile.c_str(), *page));
        if (!written) status = refuse("knoddel: cannot write the screenshot " + options.screenshotFile);
    }
    return status;
}

int runInWindow(const LaunchOptions& options) {
    WindowOptions shown;
    shown.windowed = options.windowed;
    shown.scale = options.scale;
    shown.integerScale = options.integerScale;
    shown.refreshHz = options.refreshHz;
    WindowBackend backend(shown);
    runGame(options, backend.services());
    return 0;
}

}  // namespace

int launchGame(int argc, char** argv) {
    // Skips the program's name; with argc 0 the range is empty instead of starting past its end.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    LaunchOptions options;
    std::string error;
    bool unknown = false;
    // An unknown option also prints the usage text, other errors just their message; both end with
    // status 2.
    if (!parseOptions(arguments, options, error, &unknown)) {
        if (unknown) std::fprintf(stderr, "%s\n\n%s", error.c_str(), usageText);
        return unknown ? BadOptions : refuse(error);
    }
    if (options.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("knoddel %s\n", KNODDEL_VERSION);
        return 0;
    }
    // Has to happen before current_path changes below, or these files would be looked for in the
    // data directory.
    options.inputFile = absolute(options.inputFile);
    options.dumpFile = absolute(options.dumpFile);
    options.screenshotFile = absolute(options.screenshotFile);
    options.editFile = absolute(options.editFile);
    // The editor opens a level file or starts a new one where none is; anything
    // else at that path is left alone.
    if (!options.editFile.empty()) {
        std::string bytes;
        const platform::FileReading reading =
            platform::readRegularFile(options.editFile.c_str(), bytes, LevelFileLimit);
        // Missing is accepted because it stands for a new level; the other outcomes refuse the
        // start before the game is built.
        if (reading != platform::FileReading::Read && reading != platform::FileReading::Missing)
            return refuse("knoddel: the level file " + options.editFile + " " +
                          platform::describe(reading, LevelFileLimit));
    }

    DataPlaces places;
    // This and the choice of the highscore file come before the change of directory, since a
    // relative data folder is meant from the starting place.
    if (!findDataDirectory(options.dataDir, places, error)) return refuse(error);
    options.highscoreFile = highscoreFileFor(places);
    // The game opens "bilder/...", "level\..." and "his.dat" relative to where it runs.
    std::error_code entered;
    // The error_code form reports failure without throwing, so a folder that cannot be entered
    // ends in a message.
    std::filesystem::current_path(places.directory, entered);
    if (entered) return refuse("knoddel: cannot enter the data directory " + places.directory);

    return options.headless ? runHeadless(options) : runInWindow(options);
}
