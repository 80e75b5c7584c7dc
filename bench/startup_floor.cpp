// The floor of start-up time: a bare SDL program that opens an offscreen window with the software
// renderer, clears it and presents once, then prints its time like `ZANTIC_PRINT_STARTUP=1 zantic` does.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>

int main() {
    const auto entry = std::chrono::steady_clock::now();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // As zantic --headless does: a window surface in plain memory rather than in a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 480, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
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
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
