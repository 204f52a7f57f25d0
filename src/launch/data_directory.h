#pragma once
#include <string>

// The data directory of a run: the one given, else the current directory when it
// holds bilder/, else the tree the build wrote, else the program's own folder when it
// holds bilder/ (the Windows zip), else data/ beside the program; the
// current directory when none of them exists. False with a one-line error when the
// given directory does not exist.
bool findDataDirectory(const std::string& given, std::string& directory, std::string& error);
