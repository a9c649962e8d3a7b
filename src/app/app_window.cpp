/*
 * Opens and closes the program's SDL window and reports its size in window points and in pixels.
 * Open starts SDL's video and event subsystems, makes the window and gives its pointer input both
 * sizes; the destructor undoes the first two in reverse order.
 */
#include "app/app_window.h"

#include <SDL.h>

#include <cstdlib>

namespace gf::app {

void AppWindow::PrepareEnvironment() {
    ::setenv("XCOMPOSEFILE", "/dev/null", 0);
}

std::unique_ptr<AppWindow> AppWindow::Open(const std::string& title, int width, int height,
                                           std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AppWindow> window(new AppWindow());
    // Hidden until its first frame is presented (WindowRenderer shows it): no empty window while
    // the renderer and the first scene are being made.
    window->_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window->_window) {
        error = SDL_GetError();
        // The window object made above still holds a null handle here, so its destructor skips all
        // cleanup and the subsystems have to be released by hand. The error text is copied first,
        // before another SDL call can replace it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->_window, 180, 320);
    window->_input.SetSizes(window->WindowSize(), window->DrawableSize());
    return window;
}

AppWindow::~AppWindow() {
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void AppWindow::Hide() {
    if (_window) SDL_HideWindow(_window);
}

Vec2 AppWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 AppWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace gf::app
