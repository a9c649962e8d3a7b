/*
 * Builds the pieces of full-screen overlays from plain UI objects. BuildRoot lays down a canvas
 * and backdrop, and the other functions hang children or components on an object the caller passes
 * in. AddButton combines three of them: Place for the rectangle, AddRounded for the fill and
 * AddLabel for the caption.
 */
#include "local_services/system_overlay.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/theme.h"

namespace gf::system_overlay {

Object* BuildRoot(Scene& scene, const char* name, Color backdrop) {
    Object* root = scene.CreateObject(name);
    root->Rect().Stretch();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    root->AddComponent<GraphicRaycaster>();
    Object* dim = root->CreateChild("Backdrop");
    dim->Rect().Stretch();
    auto* image = dim->AddComponent<Image>();
    image->SetColor(backdrop);
    // The raycaster on the root finds this full-size image, so presses that miss the controls end
    // here.
    image->SetRaycastTarget(true);
    return root;
}

Object* Place(Object& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
    Object* object = parent.CreateChild(name);
    // Both anchors are one point, so the size stays fixed however large the parent is.
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetPivot({0.5f, 0.5f});
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

Image* AddRounded(Object& object, Vec2 size, float radius, Color color) {
    auto* image = object.AddComponent<Image>();
    image->SetColor(color);
    image->GetMaterial().SetShader(Material::kRoundedRectShader);
    // The shader takes its dimensions from this vector, not from the object, so `size` must match
    // the object's rectangle.
    image->GetMaterial().SetVector(Material::kWidthHeightRadius, {size.x, size.y, radius, 0});
    return image;
}

Text* AddLabel(Object& parent, const char* name, const char* font, float size, Color color) {
    Object* object = parent.CreateChild(name);
    object->Rect().Stretch();
    auto* text = object->AddComponent<Text>();
    text->SetFont(font);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetWordWrapping(true);
    // The label covers its whole parent and must leave presses to the image behind it.
    text->SetRaycastTarget(false);
    return text;
}

Button* AddButton(Object& parent, const char* name, Vec2 size, Vec2 position, const std::string& label,
                  Color fill, Color labelColor, Vec2 anchor) {
    Object* object = Place(parent, name, anchor, size, position);
    // Half the height as radius gives round ends: a 600 by 120 button gets 60.
    Image* image = AddRounded(*object, size, size.y / 2, fill);
    image->SetRaycastTarget(true);
    auto* button = object->AddComponent<Button>();
    AddLabel(*object, "Label", kTheme.fonts.bold, 52, labelColor)->SetText(label);
    return button;
}

}  // namespace gf::system_overlay
