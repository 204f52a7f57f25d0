// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor can place: the empty cell and the fourteen stone kinds, in the
// order of their values, with their names for the panel (Windows-1252).
#include "play/stone_kinds.h"

constexpr int PaletteSize = StoneDeath + 1;

inline constexpr const char* paletteNames[PaletteSize] = {
    "leer",
    "Farbstein rot",  "Farbstein gelb",  "Farbstein gr\xFCn",  "Farbstein blau",
    "Schiebestein rot", "Schiebestein gelb", "Schiebestein gr\xFCn", "Schiebestein blau",
    "Wechsler rot",   "Wechsler gelb",   "Wechsler gr\xFCn",   "Wechsler blau",
    "Mauer",          "Todesstein",
};

inline constexpr const char* ballColourNames[4] = {"rot", "gelb", "gr\xFCn", "blau"};

// The palette in the side panel: four cells a row.
constexpr int PaletteLeft = 640;
constexpr int PaletteTop = 40;
constexpr int PalettePitch = 39;
constexpr int PaletteColumns = 4;

constexpr int paletteCellLeft(int entry) { return PaletteLeft + entry % PaletteColumns * PalettePitch; }
constexpr int paletteCellTop(int entry) { return PaletteTop + entry / PaletteColumns * PalettePitch; }
