/*
 * Runs a table of display facts through ChooseWindowRenderer and checks the kind of renderer it
 * picks for each, along with a reason that must never be empty.
 */
#include "engine/render/window_renderer_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gf {
namespace {

using enum WindowRendererKind;

struct ChoiceCase {
    const char* what;
    WindowDisplayFacts facts;
    WindowRendererKind expected;
};

TEST(WindowRendererChoice, DrawsInSoftwareOnlyWhereGlWouldDrawOnTheCpu) {
    // A renderer named by the user outranks the rest: {"x11", true, false, false} expects
    // Accelerated, while the same facts without the name expect Software. The last fact is
    // optional, and nullopt (nobody asked the X server) must not count as false, so plain x11 then
    // stays Accelerated.
    const ChoiceCase cases[] = {
        {"X server with DRI3 (a card)", {"x11", false, false, true}, Accelerated},
        {"X server without direct rendering (Xvfb)", {"x11", false, false, false}, Software},
        {"X server not asked (no window information)", {"x11", false, false, std::nullopt}, Accelerated},
        {"Wayland", {"wayland", false, false, std::nullopt}, Accelerated},
        {"software GL asked for on a card", {"x11", false, true, true}, Software},
        {"renderer named by the user on Xvfb", {"x11", true, false, false}, Accelerated},
        {"renderer named by the user with software GL", {"x11", true, true, true}, Accelerated},
        {"offscreen video driver", {"offscreen", false, false, std::nullopt}, Software},
        {"dummy video driver", {"dummy", false, false, std::nullopt}, Software},
    };
    for (const auto& c : cases) {
        const WindowRendererChoice choice = ChooseWindowRenderer(c.facts);
        EXPECT_EQ(choice.kind, c.expected) << c.what;
        EXPECT_FALSE(choice.reason.empty()) << c.what;
    }
}

}  // namespace
}  // namespace gf
