// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game reads its files relative to the working directory, so the level and
// highscore targets run in a scratch directory of their own. Corpus folders and crash
// files named on the command line relative to where the fuzzer was started are made
// absolute first, so that libFuzzer still finds them after the move.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

inline void enterScratchDirectory(int* argc, char*** argv, const char* name) {
    for (int i = 1; argc && argv && i < *argc; ++i) {
        const char* argument = (*argv)[i];
        if (argument[0] == '-' || argument[0] == '/') continue;
        char resolved[PATH_MAX];
        // Kept for the whole run: libFuzzer reads argv after this returns.
        if (realpath(argument, resolved)) (*argv)[i] = strdup(resolved);
    }
    std::string directory = std::string("/tmp/") + name + "-XXXXXX";
    if (!mkdtemp(directory.data()) || chdir(directory.c_str()) != 0) std::abort();
}
