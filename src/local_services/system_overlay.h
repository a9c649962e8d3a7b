#pragma once

#include <string>

#include "engine/core/math.h"

namespace gf {

class Button;
class Image;
class Object;
class Scene;
class Text;

// Building blocks of the screens the local services draw for the operating system and the store
// (the permission prompt, the store's update screens): they stand above every screen of the game.
namespace system_overlay {

// Above the game's screen stack and the advertisement card.
constexpr int kSortingOrder = 31000;
constexpr Color kInk{0.11f, 0.11f, 0.13f, 1.0f};
constexpr Color kSystemAccent{0.10f, 0.45f, 0.91f, 1.0f};

// A full-screen root on a canvas of its own in `scene`, with a backdrop that takes every press so
// nothing beneath can be touched.
Object* BuildRoot(Scene& scene, const char* name, Color backdrop);
Object* Place(Object& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position);
Image* AddRounded(Object& object, Vec2 size, float radius, Color color);
Text* AddLabel(Object& parent, const char* name, const char* font, float size, Color color);
// A flat button with a label, as a phone's system dialogs draw them.
Button* AddButton(Object& parent, const char* name, Vec2 size, Vec2 position, const std::string& label,
                  Color fill, Color labelColor, Vec2 anchor = {0.5f, 0.5f});

}  // namespace system_overlay
}  // namespace gf
