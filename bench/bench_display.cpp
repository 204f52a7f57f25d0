// SPDX-License-Identifier: GPL-3.0-or-later
// The copies every play frame makes: the stone layer laid over the play area and the
// ball's save-under draw.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "display/display.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "platform/bitmap.h"
#include "platform/headless/headless_backend.h"
#include "platform/image.h"

namespace {

// A headless machine with the display open, as the game has it in play.
struct OpenDisplay {
    platform::HeadlessBackend backend{platform::HeadlessOptions{}};
    OpenDisplay() {
        platform::install(backend.services());
        initDisplay();
    }
    ~OpenDisplay() {
        releaseDisplay();
        platform::install({});
    }
};

// A 560 x 525 layer like the stone layer of a busy level: stones of 35 x 35 in a
// checkerboard of cells, the rest the black colour key.
void paintStones(platform::Image& layer) {
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const bool stone = ((x / 35) + (y / 35)) % 2 == 0;
            layer.row(y)[x] = stone ? 0x00C04020u + static_cast<platform::Pixel>(x % 35) : 0;
        }
    }
}

void BM_ColourKeyedPlayArea(benchmark::State& state) {
    OpenDisplay machine;
    Surface stoneLayer;
    stoneLayer.create(560, 525, 0, directDraw);
    paintStones(*stoneLayer.surface());
    for (auto _ : state) {
        stoneLayer.draw(35, 35, backBuffer);
        benchmark::DoNotOptimize(backBuffer->row(300));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 560 * 525 * 4);
}
BENCHMARK(BM_ColourKeyedPlayArea);

void BM_DrawSaveUnder(benchmark::State& state) {
    OpenDisplay machine;
    // A ball sheet of 12 frames of 21 x 21, with key-coloured corners.
    platform::Image sheet(12 * 21, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 12 * 21; ++x) {
            const int dx = x % 21 - 10;
            const int dy = y - 10;
            sheet.row(y)[x] = dx * dx + dy * dy <= 100 ? 0x00FFD000u : ColourKeyMagenta;
        }
    const std::string path = "/tmp/knoddel-bench-ball.bmp";
    platform::writeBitmap(path.c_str(), sheet);
    Surface levelPicture;
    levelPicture.create(560, 525, ColourKeyMagenta, directDraw);
    platform::fill(levelPicture.surface(), 0x00306090);

    Sprite ball;
    ball.create(21, 21, 12 * 21, 21, 350, 100, 12, path.c_str(), ColourKeyMagenta, directDraw);
    std::remove(path.c_str());
    ball.saveBackground(levelPicture.surface(), 350 - 35, 100 - 35);
    int step = 0;
    for (auto _ : state) {
        // Up and down the play area, three pixels a frame, as the ball moves.
        step = (step + 1) % 160;
        ball.setPosition(350, 100 + 3 * step);
        ball.setFrame(step % 3);
        ball.drawSaveUnder(backBuffer, levelPicture.surface(), 35, 35);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSaveUnder);

// The play screen's 560 x 525 level picture, a third of it the colour key, copied
// onto the page plain (0) and colour-keyed (1): the keyed copy tests the key four
// pixels at a time and should stay within a few times the plain one (scripts/measure.sh
// prints both).
void BM_PlayPictureCopy(benchmark::State& state) {
    const bool keyed = state.range(0) != 0;
    auto page = platform::makeImage(800, 600);
    auto picture = platform::makeImage(560, 525);
    picture->setColourKey(0xFF00FF);
    for (int y = 0; y < 525; ++y)
        for (int x = 0; x < 560; ++x)
            picture->row(y)[x] = (x / 7 + y / 5) % 3 == 0 ? 0xFF00FF : static_cast<platform::Pixel>(x * y + 1);
    for (auto _ : state) {
        platform::bltFast(page.get(), 35, 35, picture.get(), nullptr, keyed);
        benchmark::DoNotOptimize(page->row(300));
        benchmark::ClobberMemory();
    }
    state.SetLabel(keyed ? "keyed" : "plain");
}
BENCHMARK(BM_PlayPictureCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
