// Picks the renderer of a window: the accelerated one on a real graphics card, SDL's software renderer
// where the accelerated one would be a software OpenGL driver (several times the CPU and memory for the
// same pixels).
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

enum class RendererChoice {
    /** SDL_RENDER_DRIVER when set; otherwise accelerated unless that is drawn in software. */
    Auto,
    /** SDL's software renderer. */
    Software,
    /** The accelerated renderer, whatever draws it. */
    Accelerated,
};

/** Parses "auto", "software" or "accelerated"; false for anything else. */
bool parseRendererChoice(const std::string& text, RendererChoice& out);

/** Whether an OpenGL driver's GL_RENDERER string names a driver that draws on the CPU. */
bool isSoftwareGlRenderer(const char* glRenderer);

/** Creates the renderer `choice` asks for on `window`, falling back to the software renderer; null
    when none can be made (SDL_GetError says why). */
SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererChoice choice);

}  // namespace engine
