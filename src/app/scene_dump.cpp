/*
 * Turns the live object trees into indented JSON and can write that text to a file. DumpScene
 * records the clock and screen size, then walks the persistent scene and the active scene, calling
 * DumpObject recursively for each child. The JSON type keeps keys in insertion order, so the order
 * of the assignments is the order in the output.
 */
#include "app/scene_dump.h"

#include <cxxabi.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"

namespace gf::app {

namespace {

using Json = nlohmann::ordered_json;

// Gives the readable type name of a component, falling back to the mangled one when demangling
// fails. For example, "gf::(anonymous namespace)::Foo" first loses "gf::" and then the anonymous
// part, leaving "Foo", while "gf::app::Foo" becomes "app::Foo".
std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free rather
    // than delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.rfind("gf::", 0) == 0) name.erase(0, 4);
    // A helper class kept private to its file is named as any other.
    static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    for (auto at = name.find(kAnonymous); at != std::string::npos; at = name.find(kAnonymous))
        name.erase(at, kAnonymous.size());
    return name;
}

std::string Hex(Color32 c) {
    // Holds '#', eight hex digits and the terminating zero: opaque red gives "#FF0000FF".
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

// The image and text keys appear only on objects that have such a component, so a reader must not
// expect them everywhere. Inactive objects are not filtered out here; the two active flags tell
// them apart.
Json DumpObject(Object& object) {
    Json j;
    j["name"] = object.Name();
    j["path"] = object.Path();
    j["active"] = object.ActiveSelf();
    j["activeInHierarchy"] = object.ActiveInHierarchy();
    Json corners = Json::array();
    for (const auto& c : object.Rect().GetWorldCorners()) corners.push_back({c.x, c.y});
    j["corners"] = std::move(corners);
    Json components = Json::array();
    for (auto& c : object.Components()) components.push_back(TypeName(*c));
    j["components"] = std::move(components);
    if (auto* image = object.GetComponent<Image>()) {
        j["image"] = {{"color", Hex(ToColor32(image->GetColor()))}, {"sprite", image->Sprite()}};
    }
    if (auto* text = object.GetComponent<Text>()) {
        Json colors = Json::array();
        int count = text->CharacterCount();
        for (int i = 0; i < count; ++i) colors.push_back(Hex(text->GetCharacterColor(i)));
        j["text"] = {{"text", text->GetText()},
                     {"color", Hex(ToColor32(text->GetColor()))},
                     {"characterColors", std::move(colors)},
                     // The size the glyphs are drawn at on the screen, after fitting and scaling.
                     {"pixelFontSize", text->ComputedFontSize() * std::abs(object.Rect().LossyScale().y)}};
    }
    Json children = Json::array();
    for (auto& child : object.Children()) children.push_back(DumpObject(*child));
    j["children"] = std::move(children);
    return j;
}

Json DumpTree(Scene& scene) {
    Json j;
    j["name"] = scene.Name();
    Json objects = Json::array();
    // The scene's root object gets no entry of its own; its children form the top level.
    for (auto& child : scene.Root().Children()) objects.push_back(DumpObject(*child));
    j["objects"] = std::move(objects);
    return j;
}

}  // namespace

std::string DumpScene(Engine& engine) {
    Json j;
    j["time"] = engine.GetTime().UnscaledTime();
    j["frame"] = engine.GetTime().FrameCount();
    Vec2 size = Screen::Of(engine).Size();
    j["screen"] = {{"width", size.x}, {"height", size.y}};
    j["scenes"] = Json::array({DumpTree(engine.PersistentScene()), DumpTree(engine.ActiveScene())});
    return j.dump(2);
}

bool WriteSceneDump(Engine& engine, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::trunc);
    out << DumpScene(engine) << '\n';
    // Closing flushes the buffered text, so the check below also catches a write that fails only
    // at the end, as well as a file that never opened.
    out.close();
    if (!out) {
        LogError("Scene dump: cannot write " + path.string());
        return false;
    }
    LogInfo("Scene dump written to " + path.string());
    return true;
}

}  // namespace gf::app
