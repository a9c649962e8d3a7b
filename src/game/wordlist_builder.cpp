#include "game/wordlist_builder.h"

#include "content/configuration_data.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/wordlist.h"
#include "game/wordlist_title.h"
#include "ui/rounded_image.h"
#include "ui/widgets.h"

namespace gf {

namespace {

// Extra room after each word, in ems: with the font's own space the gap is about 0.85 em.
constexpr float kWordSpacing = 0.6f;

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
    // Slate until the level's collection colour tints it.
    Image* pill =
        AddCard(*titleObject,
                {.color = kTheme.colors.text, .radius = kPillRadius, .shadow = &kTheme.shadows.titlePill})
            .image;
    // One line: the pill's height comes from a single line whatever its previous width.
    Text* titleText = BuildLabel(*titleObject, "Text", {},
                                 {.font = kTheme.fonts.bold,
                                  .size = kTheme.type.title,
                                  .color = kTheme.colors.onColour,
                                  .wrap = false});
    titleText->SetRichText(false);
    parts.title = titleObject->AddComponent<WordlistTitle>(WordlistTitle::Refs{pill, titleText, 48, 10});

    Object* listObject = column.CreateChild("Wordlist");
    TopBand(listObject->Rect(), 280, 300);
    CardParts card = AddCard(*listObject, {.color = kTheme.colors.listCard, .radius = kTheme.radii.listCard});
    Object* textObject = listObject->CreateChild("Text");
    RectTransform& textRect = textObject->Rect();
    textRect.Stretch();
    // Equal insets keep the text's local space centred on the list's, where the word bars go.
    textRect.SetOffsetMin({36, 24});
    textRect.SetOffsetMax({-36, -24});
    auto* text = textObject->AddComponent<Text>();
    text->SetFont(kTheme.fonts.bold);
    text->SetFontSize(kTheme.type.list);
    text->SetColor(kTheme.colors.text);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetWordWrapping(true);
    // A list of single words: wide gaps tell the words apart, a word never breaks, and the lines
    // share the words evenly instead of leaving one alone at the bottom.
    text->SetWordSpacing(kWordSpacing);
    text->SetKeepWordsWhole(true);
    text->SetBalancedLines(true);
    text->SetLineSpacing(1.1f);
    text->SetRichText(false);
    text->SetRaycastTarget(false);
    parts.text = text;

    Wordlist::Refs refs;
    refs.configurationData = &configurationData;
    refs.board = board;
    refs.title = parts.title;
    refs.text = text;
    refs.card = card.image;
    refs.highlight = std::move(highlightTemplate);
    parts.wordlist = listObject->AddComponent<Wordlist>(std::move(refs));
    return parts;
}

}  // namespace gf
