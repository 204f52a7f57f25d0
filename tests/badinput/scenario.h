// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bad-input scenarios: a copy of the built data tree with one thing broken, the real
// game run headless over it with a key script, and what it showed and left behind.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/test_support.h"

namespace badinput {

// Game texts as the dump writes them (UTF-8).
inline constexpr const char* PictureMissing = "Fehler beim Laden des Bildes";
inline constexpr const char* SaveFailed = "Fehler beim Schreiben der histore";
inline constexpr const char* TableUnreadable = "Fehler beim Lesen der histore";
inline constexpr const char* TableDamaged = "Die histore ist besch\u00e4digt, sie wird als his.dat.damaged aufbewahrt";
inline constexpr const char* SoundsMissing =
    "Fehler beim Initialisieren der Sounds. Diese m\u00fcsssen vollst\u00e4ndig im Verzeichnis \"media\" enthalten sein!";
inline constexpr const char* GameMusicMissing =
    "Fehler beim Initialisieren der Sounds. Diese m\u00fcsssen vollst\u00e4ndig im Verzeichnis \"media\" enthalten sein! "
    "Bitte installieren Sie das Spiel erneut.";

using Message = std::pair<std::string, std::string>;  // caption, text
using Messages = std::vector<Message>;

// A key script built in virtual milliseconds.
class Script {
public:
    Script& press(std::uint32_t at, const char* key);
    Script& hold(std::uint32_t from, std::uint32_t to, const char* key);
    // Leave the logos for the menu.
    Script& toMenu(std::uint32_t at = 300) { return press(at, "Escape"); }
    // From the menu buttons: start a game (the start button is highlighted).
    Script& startGame(std::uint32_t at) { return press(at, "Return"); }
    // From the menu buttons: walk down to the list button and take it.
    Script& showList(std::uint32_t at);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct Outcome {
    int exitCode = -1;
    nlohmann::json dump;  // null when the game wrote none
    std::string errors;   // the debug output (stderr)
    Messages messages() const;
    int screenState() const { return dump.is_null() ? -1 : dump.value("screenState", -1); }
    std::uint32_t timeMs() const { return dump.is_null() ? 0 : dump.value("timeMs", 0u); }
};

struct RunOptions {
    std::uint32_t runMs = 30000;
    // Largest file the game may write, in bytes (0: no limit). Writes past it fail
    // with EFBIG, as on a full disk.
    std::uint64_t fileSizeLimit = 0;
    // Under the super-user the game runs as "nobody", whom file permissions bind
    // (hand the tree over with testing_support::handToPlayer).
    bool asPlayer = false;
    std::vector<std::string> extraArguments;
};

// Long enough for a whole game with its screens, short enough to catch a hang.
inline constexpr std::uint32_t RunMs = 40000;

inline RunOptions runFor(std::uint32_t ms) {
    RunOptions options;
    options.runMs = ms;
    return options;
}

// Runs build/knoddel --headless --data dataDir with the script; the dump comes back
// through a pipe, so it is never subject to the file size limit.
Outcome runGame(const std::filesystem::path& dataDir, const Script& script, const RunOptions& options = {});

// A temporary data directory holding a copy of the built data tree.
class DataTree {
public:
    DataTree() { testing_support::copyBuiltData(dir_.path()); }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
    void write(const std::string& relative, const std::string& bytes) const { dir_.write(relative, bytes); }
    void remove(const std::string& relative) const { std::filesystem::remove_all(dir_ / relative); }
    std::string read(const std::string& relative) const;
    // Every file below the tree with its bytes, to see that nothing was lost or left.
    std::vector<std::pair<std::string, std::string>> snapshot() const;

private:
    testing_support::TempDir dir_;
};

using testing_support::readFile;

// Counts of a message in a list.
int count(const Messages& messages, const std::string& text);

// A level that scores 10 points at once: the ball starts under a stone of its own
// colour. The level asks for more stones than it has, so it is never won.
std::string quickScoreLevel();

// Bytes that look like nothing in particular, from a fixed seed.
std::string randomBytes(std::size_t size, std::uint32_t seed);

}  // namespace badinput
