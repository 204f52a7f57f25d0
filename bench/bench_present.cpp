// SPDX-License-Identifier: GPL-3.0-or-later
// The present path of one play frame, up to the hand-over to the window system: the
// ball moved on the back page, the stone layer laid over the play area, the pages
// traded, what differs from the screen found, and those rectangles enlarged into a
// window's picture of 800 x 600, 1600 x 1200 or 1920 x 1080.
#include <benchmark/benchmark.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/enlargement.h"
#include "platform/image.h"
#include "platform/shown_picture.h"

namespace {

using platform::Image;
using platform::Pixel;

struct PlayPages {
    Image front{800, 600};
    Image back{800, 600};
    Image levelPicture{560, 525};
    Image stoneLayer{560, 525};
    Image ball{21, 21};
    Image saved[2] = {Image{21, 21}, Image{21, 21}};

    PlayPages() {
        for (int y = 0; y < 525; ++y) {
            for (int x = 0; x < 560; ++x) {
                levelPicture.row(y)[x] = 0x00306090u + static_cast<Pixel>((x ^ y) & 0x1F);
                const bool stone = y < 140 && ((x / 35) + (y / 35)) % 2 == 0;
                stoneLayer.row(y)[x] = stone ? 0x00C04020u : 0;
            }
        }
        stoneLayer.setColourKey(0);
        platform::fill(&ball, 0x00FFD000);
        for (Image* page : {&front, &back}) {
            platform::bltFast(page, 35, 35, &levelPicture, nullptr, false);
            platform::bltFast(page, 35, 35, &stoneLayer, nullptr, true);
            page->trackChanges();
        }
    }
};

void BM_PresentPlayFrame(benchmark::State& state) {
    const int windowWidth = static_cast<int>(state.range(0));
    const int windowHeight = static_cast<int>(state.range(1));
    PlayPages pages;
    platform::ShownPicture shown(800, 600);
    const platform::Enlargement enlargement(800, 600, windowWidth, windowHeight);
    std::vector<Pixel> window(static_cast<std::size_t>(windowWidth) * windowHeight);
    shown.show(pages.front, pages.back, true);
    int step = 0;
    int positions[3][2] = {{300, 300}, {300, 300}, {300, 300}};  // now, before, two frames ago
    long long sent = 0;
    for (auto _ : state) {
        // The ball: three pixels a frame up and down, restored on the page it was
        // drawn on two frames ago, as the save-under draw does.
        step = (step + 1) % 100;
        positions[2][0] = positions[1][0], positions[2][1] = positions[1][1];
        positions[1][0] = positions[0][0], positions[1][1] = positions[0][1];
        positions[0][0] = 200 + step;
        positions[0][1] = 200 + 3 * step;
        Image& saved = pages.saved[step % 2];
        platform::bltFast(&pages.back, positions[2][0], positions[2][1], &saved, nullptr, false);
        const platform::Rect under{positions[0][0] - 35, positions[0][1] - 35, positions[0][0] - 14, positions[0][1] - 14};
        platform::bltFast(&saved, 0, 0, &pages.levelPicture, &under, false);
        platform::bltFast(&pages.back, positions[0][0], positions[0][1], &pages.ball, nullptr, true);
        platform::bltFast(&pages.back, 35, 35, &pages.stoneLayer, nullptr, true);

        pages.front.swapPixels(pages.back);
        const platform::ChangedArea changed = shown.show(pages.front, pages.back, false);
        for (const platform::Rect& rect : changed.rects()) {
            const platform::Rect target = enlargement.windowRect(rect);
            enlargement.copy(pages.front, target, window.data(), windowWidth);
            sent += target.area();
        }
        benchmark::ClobberMemory();
    }
    state.counters["window pixels a frame"] =
        benchmark::Counter(static_cast<double>(sent) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentPlayFrame)->Args({800, 600})->Args({1600, 1200})->Args({1920, 1080});

// The same frame presented the old way: compare the whole page with the screen's copy,
// copy it all, enlarge it all.
void BM_PresentWholePage(benchmark::State& state) {
    PlayPages pages;
    std::vector<Pixel> shown(800 * 600);
    const platform::Enlargement enlargement(800, 600, 800, 600);
    std::vector<Pixel> window(800 * 600);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        platform::bltFast(&pages.back, 200 + step, 200 + 3 * step, &pages.ball, nullptr, true);
        pages.front.swapPixels(pages.back);
        const std::vector<Pixel>& page = std::as_const(pages.front).pixels();
        if (std::memcmp(shown.data(), page.data(), page.size() * sizeof(Pixel)) != 0) {
            shown = page;
            enlargement.copy(pages.front, enlargement.picture(), window.data(), 800);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentWholePage);

}  // namespace
