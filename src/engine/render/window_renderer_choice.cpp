/*
 * Turns the display facts into a renderer kind and a reason. The rules are tried from top to
 * bottom and the first match wins, so a renderer named by the user beats all the others.
 */
#include "engine/render/window_renderer_choice.h"

namespace gf {

WindowRendererChoice ChooseWindowRenderer(const WindowDisplayFacts& facts) {
    using enum WindowRendererKind;
    if (facts.rendererNamedByUser) return {Accelerated, "SDL_RENDER_DRIVER names the renderer"};
    if (facts.videoDriver == "offscreen" || facts.videoDriver == "dummy")
        return {Software, "the window is not shown"};
    if (facts.softwareGlAsked) return {Software, "LIBGL_ALWAYS_SOFTWARE asks for GL drawn on the CPU"};
    // True only for a known "no": an unknown answer does not equal false and falls through to the
    // accelerated renderer.
    if (facts.directRendering == false)
        return {Software,
                "the X server offers no direct rendering (DRI3, DRI2 or a vendor GLX): GL would "
                "draw on the CPU"};
    return {Accelerated, "the display may draw with a graphics card"};
}

}  // namespace gf
