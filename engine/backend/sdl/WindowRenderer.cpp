/*
 * Settles the Auto choice in two steps: a cheap look at device files can avoid loading a driver at
 * all, and once an accelerated renderer exists, its OpenGL name tells whether it really draws on
 * the CPU. Whatever path ends without a renderer falls through to SDL's software one.
 */
#include "engine/backend/sdl/WindowRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Without a render node to open, Mesa can only draw in software; asking it would load the whole driver
// (tens of megabytes and a thread per core) just to hear so.
bool mayHaveGraphicsCard() {
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        // A node such as renderD128 counts only if this process may read and write it; card0 does
        // not match.
        if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    // The vendor drivers that come with their own device files.
    return ::access("/dev/nvidia0", R_OK | W_OK) == 0;
#else
    return true;
#endif
}

bool drawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;  // opengl and opengles2
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    log("the %s renderer draws with %s", info.name, name ? name : "an unnamed driver");
    return isSoftwareGlRenderer(name);
}

SDL_Renderer* createAccelerated(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Vsync is preferred, not required: when no renderer comes with it, a second try goes without.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    return renderer;
}
}  // namespace

bool parseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "auto") {
        out = RendererChoice::Auto;
    } else if (text == "software") {
        out = RendererChoice::Software;
    } else if (text == "accelerated") {
        out = RendererChoice::Accelerated;
    } else {
        return false;
    }
    return true;
}

// Matches anywhere in the string and ignores case, so "llvmpipe (LLVM 15.0, 256 bits)" is
// software. A null name counts as hardware, which keeps the accelerated renderer.
bool isSoftwareGlRenderer(const char* glRenderer) {
    if (!glRenderer) return false;
    const std::string name(glRenderer);
    for (const char* driver : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
        if (SDL_strcasestr(name.c_str(), driver)) return true;
    }
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererChoice choice) {
    SDL_Renderer* renderer = nullptr;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // An empty hint counts as unset. Under Auto, a named driver skips both the device check and
    // the CPU check.
    const bool driverNamed = driver && *driver;
    if (choice == RendererChoice::Accelerated || (choice == RendererChoice::Auto && driverNamed)) {
        renderer = createAccelerated(window);
    } else if (choice == RendererChoice::Auto && mayHaveGraphicsCard()) {
        renderer = createAccelerated(window);
        if (renderer && drawsOnTheCpu(renderer)) {
            // SDL allows one renderer per window, so this one must go before the software renderer
            // can be made.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

}  // namespace engine
