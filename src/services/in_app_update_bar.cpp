#include "services/in_app_update_bar.h"

#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/rounded_panel.h"

namespace gf {

void InAppUpdateBar::Awake() {
    if (_refs.button) _click = _refs.button->onClick.Add(*this, [this] { UpdateClicked.Raise(); });
}

void InAppUpdateBar::UpdateProgress(int progress) {
    GetObject().SetActive(true);
    if (_refs.text) _refs.text->SetText(Format("Downloading update {0}%...", progress));
    if (_refs.button) _refs.button->GetObject().SetActive(false);
}

void InAppUpdateBar::UpdateEnd(bool downloaded) {
    if (!downloaded) {
        GetObject().SetActive(false);
        return;
    }
    GetObject().SetActive(true);
    if (_refs.text) _refs.text->SetText("Update ready");
    if (_refs.button) _refs.button->GetObject().SetActive(true);
}

InAppUpdateBar* BuildInAppUpdateBar(Object& parent) {
    // Between the coin counter and the round buttons of the top bar.
    Object* bar = parent.CreateChild("InAppUpdateBar");
    RectTransform& rect = bar->Rect();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({420, 96});
    rect.SetAnchoredPosition({0, -80});
    auto* pill = bar->AddComponent<RoundedPanel>(48.0f);
    pill->SetColor({1, 1, 1, 0.92f});

    Object* textObject = bar->CreateChild("Text");
    textObject->Rect().Stretch();
    textObject->Rect().SetOffsetMin({24, 0});
    textObject->Rect().SetOffsetMax({-24, 0});
    auto* text = textObject->AddComponent<Text>();
    text->SetFont("Roboto-Bold");
    text->SetAutoSize(true);
    text->SetFontSizeRange(28, 40);
    text->SetColor({0.176f, 0.188f, 0.278f, 1});
    text->SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    text->SetWordWrapping(false);
    text->SetRaycastTarget(false);

    Object* buttonObject = bar->CreateChild("Button");
    RectTransform& buttonRect = buttonObject->Rect();
    buttonRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    buttonRect.SetPivot({1, 0.5f});
    buttonRect.SetSizeDelta({150, 72});
    buttonRect.SetAnchoredPosition({-12, 0});
    auto* buttonPill = buttonObject->AddComponent<RoundedPanel>(36.0f);
    buttonPill->SetColor({0.259f, 0.647f, 0.961f, 1.0f});
    buttonPill->SetRaycastTarget(true);
    auto* button = buttonObject->AddComponent<Button>();
    Object* labelObject = buttonObject->CreateChild("Label");
    labelObject->Rect().Stretch();
    auto* label = labelObject->AddComponent<Text>();
    label->SetFont("Roboto-Bold");
    label->SetFontSize(36);
    label->SetColor(Color::White());
    label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    label->SetRaycastTarget(false);
    label->SetText("Update");

    auto* component = bar->AddComponent<InAppUpdateBar>(InAppUpdateBar::Refs{text, button});
    bar->SetActive(false);
    return component;
}

}  // namespace gf
