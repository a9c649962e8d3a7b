#include "engine/render/window_renderer.h"

#include <SDL.h>

#include <string_view>

#include "engine/log/log.h"
#include "engine/render/sdl_render_target.h"
#include "engine/render/window_display_facts.h"

namespace gf {

namespace {

// The GL implementation's own name ("llvmpipe (LLVM 15.0.6, 256 bits)", a card's name), read
// through the context SDL's GL renderers leave current; empty for other renderers.
std::string GlRendererName(std::string_view rendererName) {
    if (!rendererName.starts_with("opengl")) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

WindowRenderer::WindowRenderer(SDL_Window* window) {
    if (!window) {
        LogError("Window renderer needs a window");
        return;
    }
    const WindowRendererChoice choice = ChooseWindowRenderer(ReadWindowDisplayFacts(window));
    SDL_Renderer* renderer = nullptr;
    if (choice.kind == WindowRendererKind::Accelerated) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer)
            LogInfo(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    }
    if (!renderer) {
        // Straight into the window's own image: SDL would otherwise put it in a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        LogError(std::string("Window renderer could not be created: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    _description = std::string(info.name ? info.name : "?") + " renderer";
    if (const std::string gl = GlRendererName(_description); !gl.empty())
        _description.append(", GL ").append(gl);
    _description.append(" (").append(choice.reason).append(")");
    _window = window;
    Attach(renderer);
}

WindowRenderer::~WindowRenderer() = default;

void WindowRenderer::Present() {
    // Mapped before the frame goes out, so the frame lands in a visible window. Once only: later a
    // window the player minimised reads as hidden too, and stays so.
    if (!_presented && _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_HIDDEN)) SDL_ShowWindow(_window);
    _presented = true;
    SdlRenderBackend::Present();
}

int WindowRenderer::Width() const {
    int w = 0, h = 0;
    if (Renderer()) SDL_GetRendererOutputSize(Renderer(), &w, &h);
    return w;
}
int WindowRenderer::Height() const {
    int w = 0, h = 0;
    if (Renderer()) SDL_GetRendererOutputSize(Renderer(), &w, &h);
    return h;
}

bool WindowRenderer::SavePng(const std::filesystem::path& path) {
    return Target() && Target()->SavePng(path, Width(), Height());
}

}  // namespace gf
