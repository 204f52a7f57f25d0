// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the game. Bad options give one line of text and no run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool windowed = false;
    int scale = 1;
    bool integerScale = false;  // enlarge by whole factors only
    int refreshHz = 60;
    int startLevel = 1;
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string editFile;  // the level editor on this file instead of the game
    std::string highscoreFile;  // chosen by the launch from the data directory
    // Headless runs only.
    std::string inputFile;
    std::uint32_t runMs = 60000;
    std::uint32_t clockStart = 1000000;
    std::string dumpFile;
    std::string screenshotFile;
};

// arguments without the program name. False with a one-line error; unknown is then
// true when the trouble was an option the game does not know at all.
bool parseOptions(const std::vector<std::string>& arguments, LaunchOptions& options, std::string& error,
                  bool* unknown = nullptr);

extern const char* const usageText;
