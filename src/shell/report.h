// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes. Texts are Windows-1252 byte strings, as the game's own texts are.
bool reportMessage(const char* text);  // a box captioned "Error"; always true
bool reportError(const char* text);    // the same box and debug line; always false
void showBox(const char* text, const char* caption);  // a box only, no debug output
// A line for whoever looks for the cause of a box (which file, the system's reason):
// the debugger output, which every backend also writes to the error output.
void reportDetail(const char* text);
