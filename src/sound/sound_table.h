// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twelve sounds: their files in load order, and which effect or music number
// plays which slot.
constexpr int SoundSlots = 12;

constexpr int EffectGameOver = 1;
constexpr int EffectBounce = 2;
constexpr int EffectBallDeath = 3;
constexpr int EffectStonePushed = 4;
constexpr int EffectStoneRemoved = 5;
constexpr int EffectLevelDone = 6;
constexpr int EffectStoryJump = 7;
constexpr int EffectStoryLanding = 8;

constexpr int MusicMenu = 1;
constexpr int MusicLogos = 2;
constexpr int MusicEnding = 3;
constexpr int MusicGame = 4;

extern const char* const soundFiles[SoundSlots];  // file names inside "media"
int effectSlot(int effect);                        // -1 outside 1..8
int musicSlot(int music);                          // -1 outside 1..4
