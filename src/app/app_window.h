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
    // Settles what the window's libraries read from the environment; call before any thread starts.
    // The game reads no typed text, so Xlib's input method gets an empty compose table instead of
    // parsing the locale's whole one (thousands of lines, a sixth of a window start's CPU) while
    // SDL opens its video subsystem. A player's own XCOMPOSEFILE is kept.
    static void PrepareEnvironment();
    // Opens the window; on failure returns null and sets `error`.
    static std::unique_ptr<AppWindow> Open(const std::string& title, int width, int height,
                                           std::string& error);

    SDL_Window* Handle() const { return _window; }
    Vec2 WindowSize() const;    // in window points (what mouse events use)
    Vec2 DrawableSize() const;  // in pixels (what the renderer draws)
    PointerInput& Input() { return _input; }
    // Takes the window off the screen at once, before the program's slower teardown.
    void Hide();

private:
    AppWindow() = default;
    SDL_Window* _window = nullptr;
    PointerInput _input;
};

}  // namespace gf::app
