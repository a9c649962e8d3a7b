#pragma once

#include <memory>
#include <string>

#include "app/pointer_input.h"
#include "engine/core/math.h"

struct SDL_Window;

namespace gf::app {

// The program's window: portrait, resizable, high-DPI aware. Owns SDL's video subsystem while open.
class AppWindow {
public:
    ~AppWindow();
    // Opens the window; on failure returns null and sets `error`.
    static std::unique_ptr<AppWindow> Open(const std::string& title, int width, int height,
                                           std::string& error);

    SDL_Window* Handle() const { return _window; }
    Vec2 WindowSize() const;    // in window points (what mouse events use)
    Vec2 DrawableSize() const;  // in pixels (what the renderer draws)
    PointerInput& Input() { return _input; }

private:
    AppWindow() = default;
    SDL_Window* _window = nullptr;
    PointerInput _input;
};

}  // namespace gf::app
