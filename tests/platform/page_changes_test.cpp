// SPDX-License-Identifier: GPL-3.0-or-later
// A page keeps account of where it changed, and the display sends the screen only
// what really differs: whatever the game draws, the screen ends up showing the page.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/enlargement.h"
#include "platform/image.h"
#include "platform/text/system_text.h"
#include "platform/shown_picture.h"

using platform::ChangedArea;
using platform::Enlargement;
using platform::Image;
using platform::Pixel;
using platform::Rect;
using platform::ShownPicture;

namespace {

constexpr Pixel Key = 0xFF00FF;

std::unique_ptr<Image> page(int width = 800, int height = 600) {
    auto image = platform::makeImage(width, height);
    image->trackChanges();
    image->changes().clear();
    return image;
}

std::vector<Rect> rectsOf(const Image& image) { return {image.changes().rects().begin(), image.changes().rects().end()}; }

TEST(PageChanges, EachDrawingCallMarksWhatItWrote) {
    auto target = page();
    Image picture(30, 20);
    platform::fill(&picture, 0x123456);

    platform::bltFast(target.get(), 100, 50, &picture, nullptr, false);
    EXPECT_EQ(rectsOf(*target), (std::vector<Rect>{{100, 50, 130, 70}})) << "a plain copy";
    target->changes().clear();

    EXPECT_FALSE(platform::bltFast(target.get(), 790, 50, &picture, nullptr, false));
    EXPECT_TRUE(target->changes().empty()) << "a copy that does not fit draws and marks nothing";

    platform::fill(target.get(), 0);
    EXPECT_TRUE(target->changes().everything()) << "a fill";
    target->changes().clear();

    target->row(7)[3] = 1;
    EXPECT_TRUE(target->changes().everything()) << "pixels written by hand count as the whole page";

    Image offScreen(10, 10);
    offScreen.row(0)[0] = 1;
    platform::fill(&offScreen, 2);
    EXPECT_TRUE(offScreen.changes().empty()) << "only pages keep an account";
}

// The stone layer is laid over the play area every frame; only the rows where it
// really changed something count.
TEST(PageChanges, KeyedCopyMarksOnlyTheRowsItChanged) {
    auto target = page();
    Image layer(560, 525);
    layer.setColourKey(0);
    for (int y = 100; y < 135; ++y) {
        for (int x = 70; x < 105; ++x) layer.row(y)[x] = 0x00C04020;
    }
    platform::bltFast(target.get(), 35, 35, &layer, nullptr, true);
    EXPECT_EQ(rectsOf(*target), (std::vector<Rect>{{35, 135, 595, 170}}));

    target->changes().clear();
    platform::bltFast(target.get(), 35, 35, &layer, nullptr, true);
    EXPECT_TRUE(target->changes().empty()) << "the same layer again changes nothing";

    // A sprite took away part of the stone: the same copy again redoes only what the
    // page lost since, and puts the stone back there.
    Image hole(5, 3);
    platform::fill(&hole, 0x000080);
    platform::bltFast(target.get(), 120, 150, &hole, nullptr, false);
    target->changes().clear();
    platform::bltFast(target.get(), 35, 35, &layer, nullptr, true);
    EXPECT_EQ(rectsOf(*target), (std::vector<Rect>{{120, 150, 125, 153}}));
    EXPECT_EQ(target->pixel(122, 151), 0x00C04020u);

    // A stone added to the layer reaches the page with the next copy, wherever it is.
    Image stone(35, 35);
    platform::fill(&stone, 0x0020C040);
    platform::bltFast(&layer, 400, 400, &stone, nullptr, false);
    target->changes().clear();
    platform::bltFast(target.get(), 35, 35, &layer, nullptr, true);
    EXPECT_EQ(rectsOf(*target), (std::vector<Rect>{{35, 435, 595, 470}}));
    EXPECT_EQ(target->pixel(450, 450), 0x0020C040u);
}

TEST(PageChanges, TextMarksItsBand) {
    const auto writer = platform::makeSystemTextWriter();
    auto target = page();
    writer->draw(target.get(), 700, 150, "123    ", false);
    ASSERT_EQ(target->changes().rects().size(), 1u);
    const Rect band = target->changes().rects()[0];
    EXPECT_EQ(band.left, 700);
    EXPECT_EQ(band.top, 150);
    EXPECT_EQ(band.bottom, 166);
    EXPECT_GT(band.right, 720);
    for (int y = 140; y < 176; ++y) {
        for (int x = 690; x < 800; ++x) {
            const bool inside = x >= band.left && x < band.right && y >= band.top && y < band.bottom;
            if (!inside) {
                ASSERT_EQ(target->pixel(x, y), 0u) << x << ", " << y << " changed outside the band";
            }
        }
    }
}

TEST(PageChanges, PagesTradeTheirAccountsWithTheirPictures) {
    auto front = page();
    auto back = page();
    back->markChanged({1, 2, 3, 4});
    front->swapPixels(*back);
    EXPECT_EQ(rectsOf(*front), (std::vector<Rect>{{1, 2, 3, 4}}));
    EXPECT_TRUE(back->changes().empty());
}

// Two pages, the game's kinds of drawing at random (on the back page, on both, on
// the visible one, a large layer laid over both again and again, now and then
// changed), and a flip now and then. A screen that only ever receives what
// ShownPicture returns must show the visible page at every moment, and the pages
// must hold what the same drawing gives on pages that keep no account.
TEST(ShownPictureTest, ScreenFedOnlyWhatChangedAlwaysShowsTheVisiblePage) {
    constexpr int Width = 200;
    constexpr int Height = 150;
    auto front = page(Width, Height);
    auto back = page(Width, Height);
    front->markAllChanged();
    back->markAllChanged();
    Image plainFront(Width, Height);
    Image plainBack(Width, Height);
    ShownPicture shown(Width, Height);
    Image screen(Width, Height);
    int presents = 0;
    auto present = [&](bool everything) {
        const ChangedArea sent = shown.show(*front, *back, everything);
        for (const Rect& rect : sent.rects()) {
            Rect from = rect;
            platform::bltFast(&screen, rect.left, rect.top, front.get(), &from, false);
        }
        // Reading through a const page, which marks nothing.
        ASSERT_EQ(screen.pixels(), std::as_const(*front).pixels()) << "present " << presents;
        ++presents;
    };
    present(true);

    std::mt19937 random(7);
    Image sprite(12, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) sprite.row(y)[x] = (x + y) % 3 == 0 ? Key : 0x101010u * (x + 1);
    }
    sprite.setColourKey(Key);
    Image layer(150, 100);
    layer.setColourKey(0);
    auto draw = [](Image& target, Image& plain, int x, int y, const Image& source, bool keyed) {
        platform::bltFast(&target, x, y, &source, nullptr, keyed);
        platform::bltFast(&plain, x, y, &source, nullptr, keyed);
    };
    for (int step = 0; step < 4000; ++step) {
        const int x = static_cast<int>(random() % (Width - 11));
        const int y = static_cast<int>(random() % (Height - 8));
        switch (random() % 8) {
            case 0: draw(*back, plainBack, x, y, sprite, true); break;
            case 1: draw(*back, plainBack, x, y, sprite, false); break;
            case 2:  // kept across flips: drawn onto both pages
                draw(*back, plainBack, x, y, sprite, true);
                draw(*front, plainFront, x, y, sprite, true);
                break;
            case 3:
                draw(*front, plainFront, x, y, sprite, false);
                present(false);
                break;
            case 4:
                if (random() % 40 == 0) {
                    const Pixel colour = random() & 0xFFFFFF;
                    platform::fill(back.get(), colour);
                    platform::fill(&plainBack, colour);
                }
                break;
            case 5:  // the layer over the play area, sometimes with a stone more or less
                if (random() % 10 == 0) platform::bltFast(&layer, x % 139, y % 92, &sprite, nullptr, random() % 2 == 0);
                draw(*back, plainBack, 30, 20, layer, true);
                break;
            default:
                front->swapPixels(*back);
                plainFront.swapPixels(plainBack);
                present(random() % 50 == 0);
                break;
        }
        if (HasFatalFailure()) return;
        ASSERT_EQ(std::as_const(*back).pixels(), plainBack.pixels()) << "step " << step;
        ASSERT_EQ(std::as_const(*front).pixels(), plainFront.pixels()) << "step " << step;
    }
    EXPECT_GT(presents, 1000);
}

TEST(ShownPictureTest, StillPictureSendsNothingAndBackPageOnlyPictureBlinks) {
    auto front = page();
    auto back = page();
    ShownPicture shown(800, 600);
    shown.show(*front, *back, true);
    for (int flip = 0; flip < 3; ++flip) {
        front->swapPixels(*back);
        shown.show(*front, *back, false);
    }
    front->swapPixels(*back);
    EXPECT_TRUE(shown.show(*front, *back, false).empty()) << "both pages alike and nothing drawn";

    Image word(40, 16);
    platform::fill(&word, 0xFFFFFF);
    platform::bltFast(back.get(), 270, 250, &word, nullptr, false);
    for (int flip = 0; flip < 4; ++flip) {
        front->swapPixels(*back);
        const ChangedArea sent = shown.show(*front, *back, false);
        ASSERT_EQ(sent.rects().size(), 1u) << "flip " << flip;
        EXPECT_EQ(sent.rects()[0], (Rect{270, 250, 310, 266}));
    }
}

struct WindowCase {
    int width;
    int height;
    Rect picture;
};

const WindowCase windowCases[] = {
    {800, 600, {0, 0, 800, 600}},
    {1600, 1200, {0, 0, 1600, 1200}},
    {1920, 1080, {240, 0, 1680, 1080}},
    {1000, 1000, {0, 125, 1000, 875}},
    {2048, 1536, {0, 0, 2048, 1536}},
};

// An enlarged picture brought up to date by the rectangles under a change equals the
// new page enlarged as a whole.
TEST(EnlargementTest, ChangedRectanglesEnlargedGiveTheWholePictureEnlarged) {
    auto before = page();
    auto after = page();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) before->row(y)[x] = static_cast<Pixel>(x * 0x0301 + y * 0x050000) & 0xFFFFFF;
    }
    *after = *before;
    const std::vector<Rect> changes = {{3, 7, 24, 28}, {100, 333, 101, 334}, {779, 579, 800, 600}, {0, 0, 1, 600}};
    for (const Rect& rect : changes) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) after->row(y)[x] ^= 0x808080;
        }
    }
    for (const WindowCase& window : windowCases) {
        SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height));
        const Enlargement enlargement(800, 600, window.width, window.height);
        EXPECT_EQ(enlargement.picture(), window.picture);
        std::vector<Pixel> updated(static_cast<std::size_t>(window.width) * window.height, 0);
        std::vector<Pixel> whole(updated.size(), 0);
        enlargement.copy(*before, enlargement.picture(), updated.data(), window.width);
        for (const Rect& rect : changes) enlargement.copy(*after, enlargement.windowRect(rect), updated.data(), window.width);
        enlargement.copy(*after, enlargement.picture(), whole.data(), window.width);
        EXPECT_TRUE(updated == whole);
        const int scale = window.picture.right - window.picture.left == 800 * 2 ? 2 : 0;
        if (scale == 2) {
            EXPECT_EQ(updated[(2 * 333 + 1) * window.width + 2 * 100 + 1], after->pixel(100, 333));
        }
    }
}

// By whole factors the picture is 1, 2, 3 ... times the page, in the middle; a window
// too small for the page shrinks it to fit as without the option.
TEST(EnlargementTest, WholeFactorsOnlyWhereThePageFitsOnce) {
    const struct {
        int width, height;
        Rect picture;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},         {1000, 700, {100, 50, 900, 650}},
        {1700, 1300, {50, 50, 1650, 1250}},   {2048, 1536, {224, 168, 1824, 1368}},
        {1599, 5000, {399, 2200, 1199, 2800}},   {790, 590, {2, 0, 788, 590}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(Enlargement(800, 600, c.width, c.height, true).picture(), c.picture);
    }
}

// A pointer over the window finds the page pixel the window shows under it, at any size
// and with whole factors; on the bars or outside the window, the nearest edge.
TEST(EnlargementTest, APointerFindsThePagePixelShownUnderIt) {
    auto numbered = page();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) numbered->row(y)[x] = static_cast<Pixel>(x + 1024 * y);
    }
    std::vector<Enlargement> enlargements;
    for (const WindowCase& window : windowCases) enlargements.emplace_back(800, 600, window.width, window.height);
    enlargements.emplace_back(800, 600, 1700, 1300, true);
    enlargements.emplace_back(800, 600, 790, 590, true);
    for (const Enlargement& enlargement : enlargements) {
        const Rect shown = enlargement.picture();
        const int width = shown.right + shown.left;  // the bars are as wide on both sides, give or take one
        const int height = shown.bottom + shown.top;
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        std::vector<Pixel> window(static_cast<std::size_t>(width + 1) * (height + 1), 0);
        enlargement.copy(*numbered, shown, window.data(), width + 1);
        for (int windowY = shown.top; windowY < shown.bottom; windowY += 7) {
            for (int windowX = shown.left; windowX < shown.right; windowX += 5) {
                int x = -1;
                int y = -1;
                enlargement.pagePoint(windowX, windowY, x, y);
                ASSERT_EQ(static_cast<Pixel>(x + 1024 * y), window[static_cast<std::size_t>(windowY) * (width + 1) + windowX])
                    << windowX << ", " << windowY;
            }
        }
        const struct {
            int windowX, windowY, x, y;
        } edges[] = {
            {-40, -40, 0, 0}, {shown.left - 1, shown.top, 0, 0}, {shown.right, shown.bottom, 799, 599},
            {100000, shown.top + (shown.bottom - shown.top) / 2, 799, 300}, {shown.left, -3, 0, 0},
        };
        for (const auto& edge : edges) {
            int x = -1;
            int y = -1;
            enlargement.pagePoint(edge.windowX, edge.windowY, x, y);
            EXPECT_EQ(x, edge.x) << edge.windowX << ", " << edge.windowY;
            EXPECT_EQ(y, edge.y) << edge.windowX << ", " << edge.windowY;
        }
    }
    int x = -1;
    int y = -1;
    Enlargement().pagePoint(900, -2, x, y);
    EXPECT_EQ(x, 0) << "no page at all";
    EXPECT_EQ(y, 0);
}

}  // namespace
