// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the command line, picks the backend (SDL or headless), finds the data tree,
// runs the game and, for headless runs, writes the dump and the screenshot.
int launchGame(int argc, char** argv);
