// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every picture the game loads: its file, the size it is loaded at and, for a sprite
// sheet, the width of one frame (frames lie side by side in one row). The loaders take
// their sizes from here, the asset generator draws to it, and the tests walk it.
// Header-only, so the generator can read it without the game.
#include <cstddef>
#include <string_view>

// Numbers the pictures so that an id is also the index of its row in pictureFiles: picture() reads
// the row directly, and levelPictureId() computes the id of a level's background. Two checks at
// compile time hold the table to this order and to whole frames. A new picture needs an enumerator
// before PictureCount and a row at the same position. The backgrounds between PictureLevel1 and
// PictureLevel14 have no names, but their numbers are reserved by the + 13.
enum PictureId : int {
    PictureBall,
    PictureStones,
    PictureBreakUp,
    PicturePushStones,
    PictureBallDeath,
    PictureEye1,
    PictureEye2,
    PicturePlayScreen,
    PictureLevel1,
    PictureLevel14 = PictureLevel1 + 13,
    PictureMenu,
    PictureGreeting,
    PictureButtonStart,
    PictureButtonIntro,
    PictureButtonList,
    PictureButtonGreeting,
    PictureFirstLogo,
    PictureSecondLogo,
    PictureToyLand,
    PictureHole,
    PictureEntryMask,  // black.bmp, right of the toy land while Knoddel hops in
    PictureHoleMask,   // black.bmp again, below the hole
    PictureStoryKnoddel,
    PictureEndingKnoddel,
    PictureBird,
    PictureBigBird,
    PictureClouds,
    PictureCount
};

// width is that of the whole sheet. A picture that is no sheet has frameWidth equal to width,
// which makes it one frame.
struct PictureFile {
    PictureId id;
    const char* path;  // relative to the data directory
    int width;
    int height;
    int frameWidth;

    constexpr int frames() const { return width / frameWidth; }
    // sizeof counts the literal's closing zero, hence the - 1: seven characters go, and
    // "bilder/ball.bmp" gives "ball.bmp". Every path has to start with that folder, as nothing
    // here checks it.
    constexpr std::string_view fileName() const { return std::string_view(path).substr(sizeof "bilder/" - 1); }
};

// Sizes belong to the row, not to the file: black.bmp stands here twice, as 100 x 400 and as 300 x
// 150.
inline constexpr PictureFile pictureFiles[PictureCount] = {
    {PictureBall, "bilder/ball.bmp", 252, 21, 21},
    {PictureStones, "bilder/steine.bmp", 490, 35, 35},
    {PictureBreakUp, "bilder/killstein.bmp", 210, 35, 35},
    {PicturePushStones, "bilder/schiebsteine.bmp", 175, 35, 35},
    {PictureBallDeath, "bilder/balltod.bmp", 189, 21, 21},
    {PictureEye1, "bilder/auge1.bmp", 270, 40, 27},
    {PictureEye2, "bilder/auge2.bmp", 310, 43, 31},
    {PicturePlayScreen, "bilder/hintergrund.bmp", 800, 600, 800},
    {PictureId(PictureLevel1 + 0), "bilder/hinter1.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 1), "bilder/hinter2.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 2), "bilder/hinter3.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 3), "bilder/hinter4.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 4), "bilder/hinter5.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 5), "bilder/hinter6.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 6), "bilder/hinter7.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 7), "bilder/hinter8.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 8), "bilder/hinter9.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 9), "bilder/hinter10.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 10), "bilder/hinter11.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 11), "bilder/hinter12.bmp", 560, 525, 560},
    {PictureId(PictureLevel1 + 12), "bilder/hinter13.bmp", 560, 525, 560},
    {PictureLevel14, "bilder/hinter14.bmp", 560, 525, 560},
    {PictureMenu, "bilder/spielauswahl.bmp", 800, 600, 800},
    {PictureGreeting, "bilder/gruss.bmp", 260, 220, 260},
    {PictureButtonStart, "bilder/buttonstart.bmp", 204, 31, 102},
    {PictureButtonIntro, "bilder/buttonintro.bmp", 204, 31, 102},
    {PictureButtonList, "bilder/buttonliste.bmp", 318, 31, 159},
    {PictureButtonGreeting, "bilder/buttongruss.bmp", 364, 32, 182},
    {PictureFirstLogo, "bilder/Pardologo.bmp", 388, 330, 388},
    {PictureSecondLogo, "bilder/tepilogo.bmp", 315, 229, 315},
    {PictureToyLand, "bilder/Intro.bmp", 550, 350, 550},
    {PictureHole, "bilder/loch.bmp", 214, 67, 214},
    {PictureEntryMask, "bilder/black.bmp", 100, 400, 100},
    {PictureHoleMask, "bilder/black.bmp", 300, 150, 300},
    {PictureStoryKnoddel, "bilder/intro_knoddel.bmp", 388, 97, 97},
    {PictureEndingKnoddel, "bilder/knoddelextro.bmp", 97, 97, 97},
    {PictureBird, "bilder/anim_bird.bmp", 100, 20, 20},
    {PictureBigBird, "bilder/anim_bird2.bmp", 240, 35, 60},
    {PictureClouds, "bilder/anim_clouds.bmp", 400, 50, 400},
};

// The id is not checked; PictureCount itself is already past the end.
constexpr const PictureFile& picture(PictureId id) { return pictureFiles[id]; }
// Levels count from 1 to 14. Level 14 gives PictureLevel1 + 13, while 0 would give
// PicturePlayScreen and 15 PictureMenu.
constexpr PictureId levelPictureId(int level) { return PictureId(PictureLevel1 + level - 1); }

// Also catches a forgotten row: the array's size is fixed, so the last element would be zeroed,
// and its id 0 is PictureBall's.
constexpr bool tableIsInIdOrder() {
    for (int i = 0; i < PictureCount; ++i)
        if (pictureFiles[i].id != i) return false;
    return true;
}
static_assert(tableIsInIdOrder(), "pictureFiles lists the pictures in the order of PictureId");

// The test for zero comes first because % by zero is not allowed. A frameWidth of 20 for the 252
// wide ball sheet would leave 12 over and stop the build.
constexpr bool framesFillEverySheet() {
    for (const PictureFile& file : pictureFiles)
        if (file.frameWidth <= 0 || file.width % file.frameWidth != 0) return false;
    return true;
}
static_assert(framesFillEverySheet(), "every sheet is a whole number of frames");
