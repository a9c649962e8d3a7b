#pragma once

#include <filesystem>
#include <string>

namespace gf {
class Engine;
}

namespace gf::app {

// The scene inspector: the object trees of the running scenes as JSON text. Each object gives its
// name, path, active flags, world corners in screen pixels (bottom-left, top-left, top-right,
// bottom-right), component types, and for Text its text and per-character colours, for Image its
// colour and sprite.
std::string DumpScene(Engine& engine);
bool WriteSceneDump(Engine& engine, const std::filesystem::path& path);

}  // namespace gf::app
