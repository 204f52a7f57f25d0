// SPDX-License-Identifier: GPL-3.0-or-later
/* A measuring aid for scripts/measure.sh, loaded into the game with LD_PRELOAD. It
 * wraps the SDL calls that put a page on the screen (the window picture's update,
 * or texture upload, clear, copy and present) and keeps, in a small file the script reads while the game runs:
 *   [0] presents so far
 *   [1] CPU nanoseconds spent inside those calls (the game's thread clock)
 *   [2] wall-clock time of the first present, nanoseconds since the epoch
 * so the cost of presenting can be told apart from the cost of the game itself. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Texture SDL_Texture;
typedef struct SDL_Rect SDL_Rect;
typedef struct SDL_Window SDL_Window;

static volatile uint64_t* counters;

static uint64_t nanoseconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

__attribute__((constructor)) static void openCounters(void) {
    const char* path = getenv("KNODDEL_PROBE_FILE");
    if (!path) return;
    int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return;
    if (ftruncate(file, 3 * sizeof(uint64_t)) == 0) {
        void* shared = mmap(NULL, 3 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (shared != MAP_FAILED) counters = shared;
    }
    close(file);
}

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

#define TIMED(call)                                                                  \
    do {                                                                             \
        const uint64_t start = nanoseconds(CLOCK_THREAD_CPUTIME_ID);                 \
        call;                                                                        \
        if (counters) counters[1] += nanoseconds(CLOCK_THREAD_CPUTIME_ID) - start;   \
    } while (0)

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static int (*real)(SDL_Texture*, const SDL_Rect*, const void*, int);
    if (!real) real = next("SDL_UpdateTexture");
    int result;
    TIMED(result = real(texture, rect, pixels, pitch));
    return result;
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    static int (*real)(SDL_Renderer*);
    if (!real) real = next("SDL_RenderClear");
    int result;
    TIMED(result = real(renderer));
    return result;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target) {
    static int (*real)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
    if (!real) real = next("SDL_RenderCopy");
    int result;
    TIMED(result = real(renderer, texture, source, target));
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = next("SDL_RenderPresent");
    if (counters && counters[2] == 0) counters[2] = nanoseconds(CLOCK_REALTIME);
    TIMED(real(renderer));
    if (counters) counters[0] += 1;
}

static void countPresent(void) {
    if (counters && counters[2] == 0) counters[2] = nanoseconds(CLOCK_REALTIME);
    if (counters) counters[0] += 1;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real) real = next("SDL_UpdateWindowSurfaceRects");
    int result;
    TIMED(result = real(window, rects, count));
    countPresent();
    return result;
}
