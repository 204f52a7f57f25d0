// SPDX-License-Identifier: GPL-3.0-or-later
// The floor to measure the game's window against: the plainest full-frame loop SDL
// offers. Each frame it fills an 800 x 600 page, uploads all of it to a streaming
// texture and presents it, 60 times a second, with the renderer the game would pick
// on this machine (SDL's software one where there is no graphics card).
//
//   present_floor [--window[=SCALE]] [--seconds N]   (default: desktop full screen, 60 s)
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool hasGraphicsCard() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int scale = 0;  // 0: desktop full screen
    int seconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--window") scale = 1;
        else if (option.rfind("--window=", 0) == 0) scale = std::atoi(option.c_str() + 9);
        else if (option == "--seconds" && i + 1 < argc) seconds = std::atoi(argv[++i]);
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    const Uint32 flags = scale > 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = 800 * (scale > 0 ? scale : 1);
    const int height = 600 * (scale > 0 ? scale : 1);
    SDL_Window* window = SDL_CreateWindow("Floor", 0, 0, width, height, flags);
    if (!window) return 1;
    // Without a card, SDL's software renderer writing into the window's own picture
    // (not into a GL texture standing in for it) is the cheapest full-frame present.
    const bool card = hasGraphicsCard();
    if (!card) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 rendererFlags = card ? 0 : SDL_RENDERER_SOFTWARE;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer) return 1;
    SDL_RenderSetLogicalSize(renderer, 800, 600);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    if (!texture) return 1;

    std::vector<std::uint32_t> page(800 * 600);
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t start = SDL_GetPerformanceCounter();
    bool quit = false;
    for (std::uint64_t frame = 1; !quit && frame <= static_cast<std::uint64_t>(seconds) * 60; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
        }
        const std::uint32_t colour = static_cast<std::uint32_t>(frame * 0x010203) & 0xFFFFFF;
        std::fill(page.begin(), page.end(), colour);
        SDL_UpdateTexture(texture, nullptr, page.data(), 800 * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // Sleep to the next sixtieth, as the game's flip does.
        const std::uint64_t due = start + frame * frequency / 60;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
