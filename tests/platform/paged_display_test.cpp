// SPDX-License-Identifier: GPL-3.0-or-later
// The flip chain every windowed backend keeps: what it hands its screen, flip by flip,
// and the picture shown in the pages' place while a box is open.
#include <gtest/gtest.h>

#include <vector>

#include "platform/paged_display.h"

using platform::ChangedArea;
using platform::Image;
using platform::Rect;

namespace {

constexpr int Width = 200;
constexpr int Height = 100;

// A screen that keeps a picture of its own and is written only what it is sent.
class RecordingDisplay : public platform::PagedDisplay {
public:
    // The pages must exist before anything is shown. The call to showPrimaryIfChanged makes the
    // first send, so each test starts with one entry already in sent.
    bool open(int width, int height) override {
        if (!makePages(width, height)) return false;
        screen = Image(width, height);
        showPrimaryIfChanged();
        return true;
    }
    void close() override { dropPages(); }
    void flip() override { flipPages(); }

    struct Sent {
        bool whole;
        long long area;
    };
    std::vector<Sent> sent;
    // Only a placeholder, until open puts an image of the page's size here.
    Image screen{1, 1};
    // Makes a single send report failure; send clears it again, so the one after succeeds.
    bool failNext = false;

private:
    bool hasScreen() const override { return true; }
    // Copies just the rectangles it is given, even when whole is set, so a comparison of screen
    // with a page also shows whether those rectangles covered every difference.
    bool send(const Image& page, const ChangedArea& changed, bool whole) override {
        long long area = 0;
        for (const Rect& rect : changed.rects()) {
            area += rect.area();
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x) screen.unmarkedRow(y)[x] = page.pixel(x, y);
        }
        // Recorded before the failure is reported, so a failed send still counts in sent and can
        // be examined there.
        sent.push_back({whole, area});
        if (failNext) {
            failNext = false;
            return false;
        }
        return true;
    }
};

// The rectangle must fit within the page, because bltFast draws nothing when the copy would reach
// past an edge.
void paint(Image* page, int x, int y, int width, int height, platform::Pixel colour) {
    Image picture(width, height);
    platform::fill(&picture, colour);
    platform::bltFast(page, x, y, &picture, nullptr, false);
}

TEST(PagedDisplay, SendsEverythingFirstThenOnlyWhatChanged) {
    RecordingDisplay display;
    ASSERT_TRUE(display.open(Width, Height));
    ASSERT_EQ(display.sent.size(), 1u);
    EXPECT_TRUE(display.sent[0].whole);

    display.flip();
    display.flip();
    EXPECT_EQ(display.sent.size(), 1u) << "two black pages: nothing to send";

    // The patch is 5 by 4 pixels, hence the area of 20 below: neither more nor less than the patch
    // is sent.
    paint(display.back(), 10, 20, 5, 4, 0x123456);
    display.flip();
    ASSERT_EQ(display.sent.size(), 2u);
    EXPECT_FALSE(display.sent[1].whole);
    EXPECT_EQ(display.sent[1].area, 20);
    EXPECT_EQ(display.screen.pixels(), display.primary()->pixels());

    display.flip();  // the other page lacks the picture: the screen takes that back
    ASSERT_EQ(display.sent.size(), 3u);
    EXPECT_EQ(display.sent[2].area, 20);
    EXPECT_EQ(display.screen.pixels(), display.primary()->pixels());
    EXPECT_EQ(display.screen.pixel(12, 21), 0u);
}

TEST(PagedDisplay, ABoxShowsItsOwnPictureAndThePageComesBackWhole) {
    RecordingDisplay display;
    ASSERT_TRUE(display.open(Width, Height));
    paint(display.primary(), 0, 0, Width, Height, 0x336699);
    display.showPrimaryIfChanged();
    // A copy, so that the box is painted on it and the page underneath stays as it was.
    Image box = *display.primary();
    paint(&box, 50, 30, 100, 40, 0xC0C0C0);
    ASSERT_TRUE(display.showInstead(box));
    EXPECT_TRUE(display.sent.back().whole);
    EXPECT_EQ(display.screen.pixels(), box.pixels());

    const std::size_t count = display.sent.size();
    paint(display.primary(), 0, 0, 4, 4, 0xFFFFFF);
    display.showPrimaryIfChanged();
    EXPECT_EQ(display.sent.size(), count) << "the pages do not show while the box does";
    // One row too many is enough for the picture to be refused; the box already shown stays up.
    Image wrongSize(Width, Height + 1);
    EXPECT_FALSE(display.showInstead(wrongSize));

    // This has to be a whole send: the screen holds the box's pixels, and the white corner painted
    // meanwhile has not been sent either.
    display.showPrimaryAgain();
    EXPECT_TRUE(display.sent.back().whole);
    EXPECT_EQ(display.screen.pixels(), display.primary()->pixels());
}

TEST(PagedDisplay, AFailedSendIsFollowedByAWholeOne) {
    RecordingDisplay display;
    ASSERT_TRUE(display.open(Width, Height));
    paint(display.back(), 10, 10, 8, 8, 0x00FF00);
    display.failNext = true;
    display.flip();
    // The failed send was an ordinary partial one; only the next flip shows the effect of the
    // failure, since what reached the screen can no longer be relied on.
    EXPECT_FALSE(display.sent.back().whole);
    paint(display.back(), 100, 50, 2, 2, 0xFF0000);
    display.flip();
    EXPECT_TRUE(display.sent.back().whole);
    display.presentEverythingNextTime();
    paint(display.back(), 150, 50, 2, 2, 0xFF0000);
    display.flip();
    EXPECT_TRUE(display.sent.back().whole);
    // The request for everything holds for one send, so this flip is back to sending changes only.
    paint(display.back(), 150, 80, 2, 2, 0xFF0000);
    display.flip();
    EXPECT_FALSE(display.sent.back().whole);
}

}  // namespace
