#pragma once

#include <optional>
#include <string>

namespace gf {

// What is known about the display before the window's renderer is made.
struct WindowDisplayFacts {
    std::string videoDriver;           // SDL's video driver: "x11", "wayland", "offscreen", ...
    bool rendererNamedByUser = false;  // SDL_RENDER_DRIVER is set: SDL makes the renderer it names
    bool softwareGlAsked = false;      // LIBGL_ALWAYS_SOFTWARE is set (and not "0")
    // On X11: whether the server offers GL drawn by a graphics card in this process (DRI3, DRI2,
    // or a vendor's own GLX such as NV-GLX). Unknown on other video drivers.
    std::optional<bool> directRendering;
};

enum class WindowRendererKind { Accelerated, Software };

struct WindowRendererChoice {
    WindowRendererKind kind = WindowRendererKind::Accelerated;
    std::string reason;  // for the log
};

// An accelerated renderer on a graphics card draws with vsync and little CPU. Where GL itself
// would draw on the CPU (an X server without direct rendering, such as Xvfb or a remote display,
// or software GL asked for), SDL's software renderer draws the same frame into the window's
// shared-memory image: it starts in a millisecond where GL takes a hundred or more to load and
// start its JIT rasteriser, and it is the renderer the offscreen frames are drawn with.
WindowRendererChoice ChooseWindowRenderer(const WindowDisplayFacts& facts);

}  // namespace gf
