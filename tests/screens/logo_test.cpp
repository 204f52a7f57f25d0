// SPDX-License-Identifier: GPL-3.0-or-later
// The logo screens frame by frame: the fades, the two logos and their pauses.
#include <gtest/gtest.h>

#include "display/display.h"
#include "platform/services.h"
#include "screen_world.h"

using namespace screens_test;

namespace {

constexpr platform::Pixel White = 0xFFFFFF;
constexpr platform::Pixel grey(int level) { return static_cast<platform::Pixel>(level) * 0x010101u; }

struct Frame {
    platform::Pixel corner;  // the shown page at (10, 10), outside both logos
    platform::Pixel firstLogo;
    platform::Pixel secondLogo;
    std::uint32_t time;
};

// Runs the logos to their end and records every shown frame.
std::vector<Frame> runLogos(ScreenWorld& world) {
    world.game->setScreenState(ScreenLogos);
    world.game->screenStep = 0;
    std::vector<Frame> frames;
    while (world.game->screenState() == ScreenLogos && frames.size() < 2000) {
        world.pass();
        frames.push_back({world.visible(10, 10), world.visible(220, 120), world.visible(250 + 314, 200 + 228), world.now()});
    }
    return frames;
}

// Frames [from, to) whose corner has colour; returns to.
std::size_t expectRun(const std::vector<Frame>& frames, std::size_t from, platform::Pixel colour, const char* what) {
    std::size_t to = from;
    while (to < frames.size() && frames[to].corner == colour) ++to;
    EXPECT_GT(to, from) << what << " at frame " << from;
    return to;
}

TEST(Logos, FadesLogosAndPausesFrameByFrame) {
    ScreenWorld world;
    const std::vector<Frame> frames = runLogos(world);
    ASSERT_EQ(world.game->screenState(), ScreenIntro);
    ASSERT_GT(frames.size(), 254u + 1 + 25);

    std::size_t i = 0;
    EXPECT_EQ(frames[i++].corner, 0u) << "one black frame first";
    for (int level = 0; level < 252; ++level, ++i) ASSERT_EQ(frames[i].corner, grey(level)) << "fade-in frame " << level;
    EXPECT_EQ(frames[i].corner, White);
    EXPECT_EQ(frames[i].firstLogo, White) << "the logo follows on the frame after white";
    ++i;
    ASSERT_EQ(frames[i].firstLogo, FirstLogoColour);
    const std::uint32_t firstShown = frames[i].time;
    i = expectRun(frames, i, White, "first logo on white");
    EXPECT_EQ(frames[i].corner, 0u);
    // Times are read after each call's flip: good to a frame either way.
    EXPECT_GT(frames[i].time - firstShown, 2000u - 17);
    EXPECT_LT(frames[i].time - firstShown, 2000u + 34);
    ++i;
    for (int level = 250; level > 0; level -= 10, ++i) ASSERT_EQ(frames[i].corner, grey(level)) << "fade-out " << level;
    EXPECT_EQ(frames[i].corner, 0u) << "the fade ends on black";
    EXPECT_EQ(frames[i].secondLogo, 0u);
    ++i;
    ASSERT_EQ(frames[i].secondLogo, SecondLogoColour) << "the second logo one frame after black";
    const std::uint32_t secondShown = frames[i].time;
    while (i < frames.size() && frames[i].secondLogo == SecondLogoColour) {
        EXPECT_EQ(frames[i].corner, 0u);
        ++i;
    }
    ASSERT_LT(i, frames.size());
    EXPECT_GT(frames[i].time - secondShown, 2000u - 17);
    EXPECT_LT(frames[i].time - secondShown, 2000u + 51);
    EXPECT_EQ(frames.size() - i, 2u) << "black, then the release and the hand-over";

    // The logo music starts with the first fade.
    ASSERT_FALSE(world.audio.calls.empty());
    EXPECT_EQ(world.audio.calls.front().call, "music");
    EXPECT_EQ(world.audio.calls.front().id, MusicLogos);
    EXPECT_EQ(world.game->screenPictures[0].surface(), nullptr);
}

TEST(Logos, FirstLogoSitsOnWhiteAtItsPlace) {
    ScreenWorld world;
    world.game->setScreenState(ScreenLogos);
    world.passes(1 + 252 + 1 + 1);
    EXPECT_EQ(world.visible(220, 120), FirstLogoColour);
    EXPECT_EQ(world.visible(220 + 387, 120 + 329), FirstLogoColour);
    EXPECT_EQ(world.visible(219, 120), White);
    EXPECT_EQ(world.visible(220 + 388, 120), White);
    EXPECT_EQ(world.visible(220, 120 + 330), White);
    EXPECT_EQ(world.back(220, 120), FirstLogoColour);
}

TEST(Logos, MissingPicturesAreReportedAndTheTimingRunsOn) {
    ScreenWorld world(WorldOptions{false});
    const std::vector<Frame> frames = runLogos(world);
    EXPECT_EQ(world.game->screenState(), ScreenIntro);
    int pictureBoxes = 0;
    for (const auto& message : world.boxes()) pictureBoxes += message.text == "Fehler beim Laden des Bildes";
    EXPECT_EQ(pictureBoxes, 2);
    ASSERT_FALSE(frames.empty());
    EXPECT_GT(frames.back().time - frames.front().time, 4000u);
}

// With no surface to be had, each logo is reported once and the screen goes on to
// the intro instead of trying the same step, and showing its box, on every frame.
TEST(Logos, ALogoWithoutASurfaceIsReportedOnceAndTheScreenGoesOn) {
    ScreenWorld world;
    releaseDisplay();
    world.game->setScreenState(ScreenLogos);
    world.game->screenStep = 0;
    // Without a display no flip paces the steps: the clock is moved on by hand.
    for (int pass = 0; pass < 2000 && world.game->screenState() == ScreenLogos; ++pass) {
        world.pass();
        platform::services().clock->sleepUntil(world.now() + 17);
    }
    EXPECT_EQ(world.game->screenState(), ScreenIntro);
    int surfaceBoxes = 0;
    for (const auto& message : world.boxes()) surfaceBoxes += message.text == "Fehler bei anlegen der Oberfl\xE4" "che";
    EXPECT_EQ(surfaceBoxes, 2);
}

TEST(Logos, EscapeLeadsToTheMenu) {
    ScreenWorld world;
    world.game->setScreenState(ScreenLogos);
    world.passes(100);
    world.escape();
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_EQ(world.game->screenStep, 0);
    world.passes(3);
    EXPECT_EQ(world.visible(10, 10), MenuBackgroundColour);
}

}  // namespace
