// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_screen.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sdl/texture_screen.h"
#include "platform/sdl/window_surface_screen.h"

namespace platform {

namespace {

// A GL renderer that draws on the processor (a machine or X server without a graphics
// card) costs a good part of a core per frame; the window's own picture, written
// straight into the display server's shared memory, costs a small fraction of that.
bool drawsOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strcmp(info.name, "software") == 0) return true;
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
// a processor rasteriser (some 50 MB of libraries) to end up slower than the window's
// own picture.
bool hasGraphicsCard() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

std::unique_ptr<SdlScreen> textureScreen(SDL_Renderer* renderer, int width, int height, bool wholeFactors) {
    auto screen = std::make_unique<TextureScreen>(renderer, width, height, wholeFactors);
    return screen->ready() ? std::move(screen) : nullptr;
}

}  // namespace

std::unique_ptr<SdlScreen> openScreen(SDL_Window* window, int width, int height, bool wholeFactors) {
    if (!window) return nullptr;
    // A renderer the user chose by name is kept as it is.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!chosen && hasGraphicsCard()) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer && !drawsOnProcessor(renderer)) return textureScreen(renderer, width, height, wholeFactors);
        if (renderer) SDL_DestroyRenderer(renderer);
    } else if (chosen) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer) return textureScreen(renderer, width, height, wholeFactors);
        std::fprintf(stderr, "knoddel: no renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    // The window's picture in memory, not one of a GL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        std::fprintf(stderr, "knoddel: no window picture: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<WindowSurfaceScreen>(window, wholeFactors);
}

}  // namespace platform
