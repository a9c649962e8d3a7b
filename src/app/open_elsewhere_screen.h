#pragma once

namespace gf {
class Engine;
}

namespace gf::app {

// The scene a second program on a data folder shows instead of the game: the folder's player is
// another window (or tab), so this one says so and offers only to close.
// The exit status of a program that found its data folder in use by another Glyphfield.
inline constexpr int kExitOpenElsewhere = 3;

inline constexpr const char* kOpenElsewhereSceneName = "OpenElsewhere";
inline constexpr const char* kOpenElsewhereTitle = "Glyphfield is already open";
inline constexpr const char* kOpenElsewhereBody =
    "Glyphfield is already open in another window. Play on there, or close it and start again.";

void BuildOpenElsewhereScene(Engine& engine);

}  // namespace gf::app
