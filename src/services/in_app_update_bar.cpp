/*
 * Switches one pill between a progress text without a button and a ready text with one.
 * UpdateProgress and UpdateEnd each set what their state needs, so neither relies on the other
 * having run first. BuildInAppUpdateBar makes the parts and leaves the bar hidden until one of
 * them shows it.
 */
#include "services/in_app_update_bar.h"

#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/widgets.h"

namespace gf {

namespace {
constexpr float kTextInset = 24;
constexpr float kButtonWidth = 150;
}  // namespace

// Passes the press on as the bar's own event, so listeners need not know the button.
void InAppUpdateBar::Awake() {
    if (_refs.button) _click = _refs.button->onClick.Add(*this, [this] { UpdateClicked.Raise(); });
}

void InAppUpdateBar::UpdateProgress(int progress) {
    GetObject().SetActive(true);
    if (_refs.text) {
        _refs.text->SetText(Format("Downloading update {0}%...", progress));
        // The button is hidden in this state, so the text may run to the plain inset; this also
        // undoes the shorter width set by UpdateEnd.
        _refs.text->Rect().SetOffsetMax({-kTextInset, 0});
    }
    if (_refs.button) _refs.button->GetObject().SetActive(false);
}

void InAppUpdateBar::UpdateEnd(bool downloaded) {
    // Without a download there is nothing to install: the bar is hidden, and its text and button
    // stay as they were until the next call sets them.
    if (!downloaded) {
        GetObject().SetActive(false);
        return;
    }
    GetObject().SetActive(true);
    if (_refs.text) {
        // The right inset below is 24 + 150 + 12 = 186. The button covers 12 to 162 from the right
        // edge, which leaves a gap of 24.
        _refs.text->SetText("Update ready");
        // The text stops short of the button beside it.
        _refs.text->Rect().SetOffsetMax({-(kTextInset + kButtonWidth + 12), 0});
    }
    if (_refs.button) _refs.button->GetObject().SetActive(true);
}

InAppUpdateBar* BuildInAppUpdateBar(Object& parent) {
    // Between the coin counter and the round buttons of the top bar.
    Object* bar =
        BuildCard(parent, "InAppUpdateBar", {.color = kTheme.colors.counterPill, .radius = kPillRadius})
            .object;
    RectTransform& rect = bar->Rect();
    // Hangs from the middle of the parent's top edge: the centre sits 80 below it, so a height of
    // 96 covers 32 to 128.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({400, 96});
    rect.SetAnchoredPosition({30, -80});

    Text* text = BuildLabel(
        *bar, "Text", {}, {.font = kTheme.fonts.bold, .wrap = false, .alignment = HorizontalAlignment::Left});
    text->Rect().SetOffsetMin({kTextInset, 0});
    text->Rect().SetOffsetMax({-kTextInset, 0});
    // Wrapping is off, so a text too long for the bar shrinks, down to size 28 at the smallest.
    text->SetAutoSize(true);
    text->SetFontSizeRange(28, kTheme.type.notice);

    PillButtonParts button = BuildPillButton(*bar, "Button", {kButtonWidth, 72}, "Update",
                                             kTheme.colors.primaryButton, kTheme.type.notice);
    RectTransform& buttonRect = button.object->Rect();
    buttonRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    buttonRect.SetPivot({1, 0.5f});
    buttonRect.SetAnchoredPosition({-12, 0});

    auto* component = bar->AddComponent<InAppUpdateBar>(InAppUpdateBar::Refs{text, button.button});
    bar->SetActive(false);
    return component;
}

}  // namespace gf
