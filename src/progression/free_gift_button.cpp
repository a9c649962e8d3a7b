#include "progression/free_gift_button.h"

#include <chrono>
#include <cstdio>
#include <string_view>

#include "content/free_gift_player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/free_gift_dialog.h"
#include "progression/free_gift_dialog_builder.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace gf {

namespace {
// The settings button takes the corner; the gift stands one button and a gap to its left.
constexpr float kGap = 24;
constexpr float kIconInset = 16;
}  // namespace

void FreeGiftButton::OnClicked() {
    if (_dialog && !_dialog->IsShown()) _dialog->Show();
}

void FreeGiftButton::Update(float) {
    if (!_remainingText) return;
    // The record is read again only when the store has changed; the countdown runs on the clock.
    KeyValueStore& store = GetEngine().Store();
    if (!_record || _recordRevision != store.ContentRevision()) {
        _record.emplace(store);
        _record->Load();
        _recordRevision = store.ContentRevision();
    }
    auto left = _record->GetRemainingTime();
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    char text[32];
    if (left.count() <= 0)
        std::snprintf(text, sizeof text, "Ready!");
    else if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lldh %lldm", seconds / 3600, (seconds / 60) % 60);
    else
        std::snprintf(text, sizeof text, "%lldm %llds", seconds / 60, seconds % 60);
    if (_remainingText->GetText() != std::string_view(text)) _remainingText->SetText(text);
}

FreeGiftButton* BuildFreeGiftButton(Object& gameCanvas, FreeGiftDialog& dialog) {
    const float size = kTheme.sizes.topBarButton;
    IconButtonParts parts = BuildIconButton(gameCanvas, "FreeGiftButton", "Sprites/gift_closed", size);
    RectTransform& rect = parts.object->Rect();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetSizeDelta({size, size});
    rect.SetAnchoredPosition({-(kTheme.paddings.screenEdge + size * 1.5f + kGap), -80});
    // The booster buttons' icon padding would leave the gift small in a top-bar button.
    parts.icon->Rect().SetOffsetMin({kIconInset, kIconInset});
    parts.icon->Rect().SetOffsetMax({-kIconInset, -kIconInset});

    Object* badge = gameCanvas.CreateChild("FreeGiftTime");
    badge->Rect().SetAnchors({1, 1}, {1, 1});
    badge->Rect().SetSizeDelta({150, 44});
    badge->Rect().SetAnchoredPosition({-(kTheme.paddings.screenEdge + size * 1.5f + kGap), -140});
    CardStyle pill;
    pill.color = kTheme.colors.notice;
    pill.radius = kPillRadius;
    AddCard(*badge, pill);
    LabelStyle style;
    style.font = kTheme.fonts.bold;
    style.bold = true;
    style.size = 30;
    style.color = kTheme.colors.onColour;
    style.wrap = false;
    Text* remaining = BuildLabel(*badge, "Text", "", style);

    auto* button = parts.object->AddComponent<FreeGiftButton>(&dialog, remaining);
    parts.button->onClick.Add(*button, [button] { button->OnClicked(); }).Release();
    return button;
}

FreeGiftDialog* BuildFreeGift(Object& canvas, Object& gameCanvas, GameObjectStackController& stack,
                              const ConfigurationData& configurationData, Game& game) {
    FreeGiftDialog* dialog = BuildFreeGiftDialog(canvas, stack, configurationData, game);
    BuildFreeGiftButton(gameCanvas, *dialog);
    return dialog;
}

}  // namespace gf
