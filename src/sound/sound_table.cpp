// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_table.h"

const char* const soundFiles[SoundSlots] = {
    "intro3.sfx",  // 0  music 1, menu
    "game5.sfx",   // 1  effect 1, game over
    "intro4.sfx",  // 2  music 2, logos
    "extro1.sfx",  // 3  music 3, ending
    "game4.sfx",   // 4  effect 2, bounce
    "game1.sfx",   // 5  effect 3, ball death
    "game2.sfx",   // 6  effect 4, stone pushed
    "game3.sfx",   // 7  effect 5, stone removed
    "game6.sfx",   // 8  effect 6, level done
    "intro1.sfx",  // 9  effect 7, story jump
    "intro2.sfx",  // 10 effect 8, story landing
    "game7.sfx",   // 11 music 4, game
};

namespace {
constexpr int effectSlots[] = {1, 4, 5, 6, 7, 8, 9, 10};
constexpr int musicSlots[] = {0, 2, 3, 11};
}  // namespace

int effectSlot(int effect) { return effect >= 1 && effect <= 8 ? effectSlots[effect - 1] : -1; }

int musicSlot(int music) { return music >= 1 && music <= 4 ? musicSlots[music - 1] : -1; }
