#include "game/wordlist_builder.h"

#include "content/configuration_data.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "game/wordlist.h"
#include "game/wordlist_title.h"

namespace gf {

namespace {

constexpr Color kSlate{0.176f, 0.188f, 0.278f, 1};

Image* RoundedCard(Object& object, float radius, Color color) {
    auto* image = object.AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    image->GetMaterial().SetShader("UI/RoundedRect");
    // The renderer takes the corner radius from z and clamps it to half the shorter side.
    image->GetMaterial().SetVector("_WidthHeightRadius", {0, 0, radius, 0});
    return image;
}

// A band of the column `top` units below its top, `height` tall, spanning its width.
void TopBand(RectTransform& rect, float top, float height) {
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({0, -(top + height)});
    rect.SetOffsetMax({0, -top});
}

}  // namespace

WordlistParts BuildWordlist(Object& column, const ConfigurationData& configurationData, Board* board,
                            std::function<Highlight*(Object& parent)> highlightTemplate) {
    WordlistParts parts;

    Object* titleObject = column.CreateChild("WordlistTitle");
    RectTransform& titleRect = titleObject->Rect();
    titleRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    titleRect.SetPivot({0.5f, 0.5f});
    titleRect.SetSizeDelta({360, 100});
    titleRect.SetAnchoredPosition({0, -220});
    Image* pill = RoundedCard(*titleObject, 1000, kSlate);
    auto* pillShadow = titleObject->AddComponent<Shadow>();
    pillShadow->SetEffectColor({0, 0, 0, 0.15f});
    pillShadow->SetEffectDistance({0, -6});
    Object* titleTextObject = titleObject->CreateChild("Text");
    titleTextObject->Rect().Stretch();
    auto* titleText = titleTextObject->AddComponent<Text>();
    titleText->SetFont("Roboto-Bold");
    titleText->SetFontSize(56);
    titleText->SetColor(Color::White());
    titleText->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    // One line: the pill's height comes from a single line whatever its previous width.
    titleText->SetWordWrapping(false);
    titleText->SetRichText(false);
    titleText->SetRaycastTarget(false);
    parts.title = titleObject->AddComponent<WordlistTitle>(WordlistTitle::Refs{pill, titleText, 48, 10});

    Object* listObject = column.CreateChild("Wordlist");
    TopBand(listObject->Rect(), 280, 300);
    RoundedCard(*listObject, 40, {1, 1, 1, 0.78f});
    Object* textObject = listObject->CreateChild("Text");
    RectTransform& textRect = textObject->Rect();
    textRect.Stretch();
    // Equal insets keep the text's local space centred on the list's, where the word bars go.
    textRect.SetOffsetMin({36, 24});
    textRect.SetOffsetMax({-36, -24});
    auto* text = textObject->AddComponent<Text>();
    text->SetFont("Roboto-Bold");
    text->SetFontSize(56);
    text->SetColor(kSlate);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetWordWrapping(true);
    text->SetLineSpacing(1.1f);
    text->SetRichText(false);
    text->SetRaycastTarget(false);
    parts.text = text;

    Wordlist::Refs refs;
    refs.configurationData = &configurationData;
    refs.board = board;
    refs.title = parts.title;
    refs.text = text;
    refs.highlight = std::move(highlightTemplate);
    parts.wordlist = listObject->AddComponent<Wordlist>(std::move(refs));
    return parts;
}

}  // namespace gf
