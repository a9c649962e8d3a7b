/*
 * Builds a fixed scene from nested objects, with three helpers doing the repeated work: Place
 * creates and positions an object, Rounded gives it a rounded image, and Label gives it centred
 * text. Positions are relative to the parent, so moving a card moves its content. Rounded reads
 * the object's size when called, so the rectangle must be set up before it.
 */
#include "engine/render/demo_scene.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"

namespace gf {

namespace {

// Takes 0xRRGGBB and scales each byte to 0..1: 0x3AAFA9 has bytes 58, 175 and 169, giving about
// 0.23, 0.69 and 0.66. Alpha is passed separately.
Color Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Anchors at the top centre of the parent; `top` counts down from the parent's top edge.
Object* Place(Scene& scene, Object* parent, const char* name, float x, float top, float w, float h) {
    Object* o = scene.CreateObject(name, parent);
    auto& r = o->Rect();
    r.SetAnchors({0.5f, 1}, {0.5f, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta({w, h});
    // The pivot is the centre and y points up, so the centre lies `top` plus half the height below
    // the parent's edge: the title, with top 170 and height 100, gets y = -220.
    r.SetAnchoredPosition({x, -top - h / 2});
    return o;
}

Image* Rounded(Object* o, Color color, float radius) {
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    image->GetMaterial().SetShader(Material::kRoundedRectShader);
    Vec2 s = o->Rect().Size();
    // The shader receives a copy of the size, so resizing the object later needs this vector set
    // again.
    image->GetMaterial().SetVector(Material::kWidthHeightRadius, {s.x, s.y, radius, 0});
    return image;
}

Text* Label(Object* o, const std::string& s, const char* font, float size, Color color) {
    auto* text = o->AddComponent<Text>();
    text->SetFont(font);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetText(s);
    return text;
}

}  // namespace

Object* BuildDemoScene(Scene& scene) {
    const Color slate = Hex(0x2D3047);
    Object* canvasObject = scene.CreateObject("DemoCanvas");
    canvasObject->AddComponent<Canvas>();

    Object* background = scene.CreateObject("Background", canvasObject);
    background->Rect().Stretch();
    background->AddComponent<Image>()->SetColor(Hex(0xDCEBFA));

    Object* title = Place(scene, canvasObject, "Title", 0, 170, 560, 100);
    Rounded(title, Hex(0xF0776B), 100);
    Object* titleText = scene.CreateObject("Text", title);
    titleText->Rect().Stretch();
    Label(titleText, "Glyphfield", "Roboto-Bold", 64, Color::White());

    Object* list = Place(scene, canvasObject, "WordList", 0, 300, 960, 250);
    Rounded(list, Color{1, 1, 1, 0.6f}, 48);
    Object* listText = scene.CreateObject("Text", list);
    listText->Rect().Stretch();
    // Insets the text by 30 at the sides and 20 above and below, leaving 900 x 210 of the 960 x
    // 250 card.
    listText->Rect().SetOffsetMin({30, 20});
    listText->Rect().SetOffsetMax({-30, -20});
    Label(listText, "CAT DOG EMU <color=#3AAFA9>OWL</color> YAK <b>BEE</b> <size=40>ANT</size> ELK",
          "Roboto-Regular", 56, slate);

    // The board: a white card with a soft shadow and five rows of letters.
    Object* board = Place(scene, canvasObject, "Board", 0, 620, 1000, 1000);
    Rounded(board, Color{1, 1, 1, 0.9f}, 48);
    auto* shadow = board->AddComponent<Shadow>();
    shadow->SetEffectColor({0.1f, 0.15f, 0.3f, 0.25f});
    // Negative y moves the shadow down, as y points up.
    shadow->SetEffectDistance({0, -14});
    shadow->SetBlurRadius(30);
    // Five strings of five letters, matching the fixed bounds of the loops below; a shorter string
    // would be read past its end.
    const char* rows[] = {"CATSW", "QOLDE", "MBGIR", "EMUTN", "FYAKE"};
    const float cell = 180;
    // The centres of the first and last diagonal cells are 4 * 1.4142 cells apart, about 1018
    // units. The extra 0.75 cell equals the bar's thickness of 135, so the bar reaches half its
    // thickness beyond each end centre, about 1153 in all.
    Object* bar = Place(scene, board, "Bar", 0, 0, cell * (4 * 1.4142f + 0.75f), cell * 0.75f);
    // Replaces the top-centre anchor from Place with the board's centre. That is also the centre
    // of the middle cell: 50 + 2 * 180 + 90 = 500, half of the board's 1000.
    bar->Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bar->Rect().SetAnchoredPosition({0, 0});
    // A negative angle turns clockwise, so the bar falls from top left to bottom right, along the
    // cells where x == y.
    bar->Rect().SetLocalEulerAngles({0, 0, -45});
    Rounded(bar, Hex(0x3AAFA9, 0.85f), cell * 0.75f);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Columns are centred at -360 to 360 and rows span 50 to 950, which leaves a margin of
            // 50 on each side of the board.
            Object* c = Place(scene, board, "Cell", (x - 2) * cell, 50 + y * cell, cell, cell);
            // The bar covers the diagonal letters C, O, G, T and E, which are white to stand out
            // from it.
            bool onBar = x == y;
            Label(c, std::string(1, rows[y][x]), "Roboto-Bold", 100, onBar ? Color::White() : slate);
        }

    // A faded group: everything below it draws at half alpha.
    Object* group = Place(scene, canvasObject, "HalfAlpha", -250, 1680, 420, 180);
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Object* groupPanel = scene.CreateObject("Panel", group);
    groupPanel->Rect().Stretch();
    Rounded(groupPanel, Hex(0x5B5F97), 90);
    Object* groupText = scene.CreateObject("Text", group);
    groupText->Rect().Stretch();
    Label(groupText, "Half alpha", "Roboto-Bold", 56, Color::White());

    // Mirrors the faded group: centres at -250 and 250 with width 420 leave a gap of 80 between
    // the two.
    Object* plain = Place(scene, canvasObject, "Plain", 250, 1680, 420, 180);
    plain->AddComponent<Image>()->SetColor(Hex(0xFFC145));
    Object* plainText = scene.CreateObject("Text", plain);
    plainText->Rect().Stretch();
    Label(plainText, "Regular text\nin two lines", "Roboto-Regular", 44, slate);

    // A second canvas with a higher order draws over the first.
    Object* overlay = scene.CreateObject("OverlayCanvas");
    overlay->AddComponent<Canvas>()->SetSortingOrder(10);
    Object* badge = Place(scene, overlay, "Badge", 380, 150, 110, 110);
    Rounded(badge, Hex(0xE84855), 110);
    Object* badgeText = scene.CreateObject("Text", badge);
    badgeText->Rect().Stretch();
    Label(badgeText, "12", "Roboto-Bold", 54, Color::White());
    // The overlay canvas has no parent, so it is not reachable through the returned object's
    // children.
    return canvasObject;
}

}  // namespace gf
