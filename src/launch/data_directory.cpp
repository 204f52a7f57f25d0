// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/data_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "play/highscore_entry.h"

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// A folder of the game's data holds at least one of its three parts; the game copes
// with a missing one, but a folder without any is no data at all.
bool holdsGameData(const fs::path& folder) {
    for (const char* part : {"bilder", "level", "media"})
        if (isDirectory(folder / part)) return true;
    return false;
}

// The program's own folder when the data lies right beside it (the Windows zip),
// else its data/ folder (a build tree).
fs::path besideProgram(const fs::path& program) {
    if (program.empty()) return {};
    return isDirectory(program / "bilder") ? program : program / "data";
}

}  // namespace

bool findDataDirectory(const std::string& given, DataPlaces& places, std::string& error) {
    places = DataPlaces{};
    if (!given.empty()) {
        if (!isDirectory(given)) {
            error = "knoddel: --data " + given + " is not a directory";
            return false;
        }
        if (!holdsGameData(given)) {
            error = "knoddel: --data " + given + " holds none of bilder/, level/, media/";
            return false;
        }
        places.directory = given;
        return true;
    }
    // The data of the program itself, never whatever the current directory holds.
    const fs::path program = platform::programDirectory();
#ifdef KNODDEL_INSTALLED_DATA
    // Relative to the program, so a moved or unpacked tree finds its data as well.
    const fs::path installed = program / KNODDEL_INSTALLED_DATA;
    if (!program.empty() && isDirectory(installed / "bilder")) {
        places.directory = installed.lexically_normal().string();
        places.installed = true;
        return true;
    }
#endif
#ifdef KNODDEL_DATA_DIR
    if (isDirectory(KNODDEL_DATA_DIR)) {
        places.directory = KNODDEL_DATA_DIR;
        return true;
    }
#endif
    if (const fs::path beside = besideProgram(program); !beside.empty() && holdsGameData(beside)) {
        places.directory = beside.string();
        return true;
    }
    error = "knoddel: no game data (bilder/, level/, media/) beside the program; name a folder with --data DIR";
    return false;
}

std::string highscoreFileFor(const DataPlaces& places) {
    // A his.dat the player may write stays where it is, even in a read-only folder.
    const fs::path beside = fs::path(places.directory) / HighscoreFileName;
    if (!places.installed && (platform::mayWriteInto(places.directory) || platform::mayWriteInto(beside)))
        return HighscoreFileName;
    const fs::path own = platform::userDataFolder();
    if (own.empty()) return HighscoreFileName;
    return (own / "knoddel" / HighscoreFileName).string();
}
