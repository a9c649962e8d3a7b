#include "progression/free_gift_button.h"

#include <chrono>

#include "content/free_gift_player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/format.h"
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
    FreeGiftPlayerProfile record(GetEngine().Store());
    record.Load();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(record.GetRemainingTime()).count();
    std::string text;
    if (record.GetRemainingTime().count() <= 0)
        text = "Ready!";
    else if (seconds >= 3600)
        text = Format("{0}h {1}m", seconds / 3600, (seconds / 60) % 60);
    else
        text = Format("{0}m {1}s", seconds / 60, seconds % 60);
    if (_remainingText->GetText() != text) _remainingText->SetText(text);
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
