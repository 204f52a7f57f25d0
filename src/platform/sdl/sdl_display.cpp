#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

constexpr int DefaultRefreshHz = 60;

// Sleeps until the performance counter reaches target, in whole milliseconds rounded
// up, so the wait never spins and never returns early.
void sleepUntilCounter(std::uint64_t target) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        const double milliseconds = static_cast<double>(target - now) * 1000.0 / frequency;
        SDL_Delay(static_cast<Uint32>(std::ceil(milliseconds)));
    }
}

// A GL renderer that draws on the processor (a machine or X server without a graphics
// card) costs a good part of a core per frame; SDL's own software renderer, writing
// straight into the window's shared-memory picture, costs a small fraction of that.
bool drawsOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned int GlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(GlRenderer));
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(name, software)) return true;
    }
    return false;
}

// Without a render node there is no graphics card to draw with: GL would only load
// a processor rasteriser (some 50 MB of libraries) to end up slower than SDL's own.
bool hasGraphicsCard() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

SDL_Renderer* createRenderer(SDL_Window* window) {
    // A renderer the user chose by name is kept as it is.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!chosen && !hasGraphicsCard()) return createSoftwareRenderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && !chosen && drawsOnProcessor(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = createSoftwareRenderer(window);
    }
    return renderer;
}

}  // namespace

SdlDisplay::SdlDisplay(SdlContext& context, const SdlOptions& options)
    : context_(context), refreshHz_(options.refreshHz > 0 ? options.refreshHz : DefaultRefreshHz) {}

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(int width, int height) {
    close();
    SDL_Window* window = context_.window ? context_.window->handle() : nullptr;
    if (!window) return false;
    std::unique_ptr<Image> primary = makeImage(width, height);
    std::unique_ptr<Image> back = makeImage(width, height);
    if (!primary || !back) return false;

    renderer_ = createRenderer(window);
    if (!renderer_) {
        std::fprintf(stderr, "knoddel: no renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, width, height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
        std::fprintf(stderr, "knoddel: no texture: %s\n", SDL_GetError());
        detachWindow();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

    primary_ = std::move(primary);
    back_ = std::move(back);
    shown_.clear();
    show();
    pacingStart_ = SDL_GetPerformanceCounter();
    lastRefresh_ = 0;
    return true;
}

void SdlDisplay::close() {
    detachWindow();
    primary_.reset();
    back_.reset();
    shown_.clear();
}

void SdlDisplay::detachWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

void SdlDisplay::flip() {
    if (!isOpen()) return;
    primary_->swapPixels(*back_);
    show();
    context_.startQueuedMusic();
    waitForNextRefresh();
}

void SdlDisplay::showPrimaryIfChanged() {
    if (isOpen()) show();
}

void SdlDisplay::show() {
    if (!texture_) return;
    const std::vector<Pixel>& pixels = primary_->pixels();
    // A static picture costs one comparison per flip instead of an upload and a present.
    if (shown_.size() == pixels.size() &&
        std::memcmp(shown_.data(), pixels.data(), pixels.size() * sizeof(Pixel)) == 0) {
        return;
    }
    upload(*primary_);
    present();
}

void SdlDisplay::upload(const Image& picture) {
    SDL_UpdateTexture(texture_, nullptr, picture.pixels().data(), picture.width() * static_cast<int>(sizeof(Pixel)));
    shown_ = picture.pixels();
}

bool SdlDisplay::showInstead(const Image& picture) {
    if (!texture_ || !isOpen() || picture.width() != primary_->width() || picture.height() != primary_->height())
        return false;
    upload(picture);
    present();
    return true;
}

void SdlDisplay::showPrimaryAgain() {
    shown_.clear();
    showPrimaryIfChanged();
}

void SdlDisplay::presentAgain() {
    if (texture_ && !shown_.empty()) present();
}

void SdlDisplay::present() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    ++presents_;
}

// Boundaries lie at whole periods from the moment the display opened. A flip returns
// at the first boundary after the one it returned at last time; when the game is
// late for that one, at the next boundary after now.
void SdlDisplay::waitForNextRefresh() {
    const double period = static_cast<double>(SDL_GetPerformanceFrequency()) / refreshHz_;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const auto passed = static_cast<std::uint64_t>(static_cast<double>(now - pacingStart_) / period);
    const std::uint64_t next = std::max(passed + 1, lastRefresh_ + 1);
    sleepUntilCounter(pacingStart_ + static_cast<std::uint64_t>(std::ceil(static_cast<double>(next) * period)));
    lastRefresh_ = next;
}

std::unique_ptr<Image> SdlDisplay::readWindowPixels() {
    if (!texture_ || shown_.empty()) return nullptr;
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return nullptr;
    std::unique_ptr<Image> output = makeImage(outputWidth, outputHeight);
    if (!output) return nullptr;

    // The back buffer of a presented frame is undefined: draw the picture again,
    // read it, and show it once more. The read covers the picture's viewport, which
    // lies inside the output, so it lands in the output-sized buffer from its top
    // left corner.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, output->pixels().data(),
                                           outputWidth * static_cast<int>(sizeof(Pixel))) == 0;
    SDL_RenderPresent(renderer_);
    if (!read) return nullptr;

    // The picture keeps its shape: it fills the output's width or its height.
    const long long pageWidth = primary_->width();
    const long long pageHeight = primary_->height();
    int width = outputWidth;
    int height = outputHeight;
    if (outputWidth * pageHeight > outputHeight * pageWidth) {
        width = static_cast<int>(outputHeight * pageWidth / pageHeight);
    } else {
        height = static_cast<int>(outputWidth * pageHeight / pageWidth);
    }
    std::unique_ptr<Image> picture = makeImage(width, height);
    if (!picture) return nullptr;
    for (int y = 0; y < height; ++y) {
        const Pixel* source = output->row(y);
        Pixel* target = picture->row(y);
        for (int x = 0; x < width; ++x) target[x] = source[x] & 0xFFFFFF;
    }
    return picture;
}

}  // namespace platform
