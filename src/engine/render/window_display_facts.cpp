/*
 * Collects the facts from environment variables and SDL's current video driver, and asks the X
 * server only when that driver is "x11". Whatever cannot be found out stays empty or unknown
 * rather than becoming a "no".
 */
#include "engine/render/window_display_facts.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string_view>

namespace gf {

namespace {

// An empty value and "0" count as not set; any other text, even "false", counts as set.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string_view(value) != "0";
}

#if defined(GLYPHFIELD_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
std::optional<bool> X11DirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks the version in the struct to know its layout, so it has to be filled in before
    // the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return std::nullopt;
    int opcode = 0, event = 0, error = 0;
    // Mesa draws on the card through DRI3 or DRI2; NVIDIA's own driver through its NV-GLX.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
}
#else
std::optional<bool> X11DirectRendering(SDL_Window*) {
    return std::nullopt;
}
#endif

}  // namespace

WindowDisplayFacts ReadWindowDisplayFacts(SDL_Window* window) {
    WindowDisplayFacts facts;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is initialised, and a string cannot be built from
    // null.
    facts.videoDriver = driver ? driver : "";
    facts.rendererNamedByUser = EnvironmentSet(SDL_HINT_RENDER_DRIVER);
    facts.softwareGlAsked = EnvironmentSet("LIBGL_ALWAYS_SOFTWARE");
    if (facts.videoDriver == "x11") facts.directRendering = X11DirectRendering(window);
    return facts;
}

}  // namespace gf
