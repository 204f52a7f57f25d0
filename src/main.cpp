// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/launch.h"

// Hands the command line on; launchGame's result becomes the exit code.
int main(int argc, char** argv) { return launchGame(argc, argv); }
