// The floor of start-up time: a bare SDL program that opens a window with the renderer zantic would pick
// (the same hints, choice and fallbacks), clears it and presents once, then prints its time like
// `ZANTIC_PRINT_STARTUP=1 zantic` does. Headless (the default): SDL's offscreen driver and the software
// renderer, as `zantic --headless`; with --window, a real window on the display.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/backend/sdl/WindowRenderer.h"

int main(int argc, char** argv) {
    const auto entry = std::chrono::steady_clock::now();
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (!window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // As zantic does: a window surface in plain memory rather than in a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const Uint32 flags = window ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : 0;
    SDL_Window* sdlWindow =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 720, flags);
    SDL_Renderer* renderer = nullptr;
    if (sdlWindow) {
        renderer = engine::createWindowRenderer(
            sdlWindow, window ? engine::RendererChoice::Auto : engine::RendererChoice::Software);
    }
    if (!renderer) {
        std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto frame = std::chrono::steady_clock::now();
    std::fprintf(stderr, "startup: first frame %.2f ms after main (monotonic %lld ns)\n",
                 std::chrono::duration<double, std::milli>(frame - entry).count(),
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::nanoseconds>(frame.time_since_epoch()).count()));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
    return 0;
}
