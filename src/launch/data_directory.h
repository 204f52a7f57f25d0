// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Where a run finds its data and keeps its highscores.
struct DataPlaces {
    std::string directory;      // bilder/, level/, media/
    bool installed = false;     // the tree installed beside the program (share/games/knoddel)
};

// The data directory of a run: the one given, else the installed tree beside the
// program, else the tree the build wrote, else the program's own folder when it holds
// bilder/ (the Windows zip), else data/ beside the program. The current directory
// never counts. False with a one-line error when the given directory does not exist
// or holds none of bilder/, level/, media/, or when the program has no data.
bool findDataDirectory(const std::string& given, DataPlaces& places, std::string& error);

// The highscore file of a run, relative to the data directory or absolute: "his.dat"
// beside the data when the game may write there, else his.dat in the player's own
// data folder ($XDG_DATA_HOME/knoddel, by default ~/.local/share/knoddel). An
// installed tree always counts as not the game's to write, even for root.
std::string highscoreFileFor(const DataPlaces& places);
