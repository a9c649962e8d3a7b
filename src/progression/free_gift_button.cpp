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
#include "ui/rounded_image.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace gf {

namespace {
// The settings button takes the corner; the gift stands one button and a gap to its left.
constexpr float kGap = 24;
// The badge overlaps the circle's lower edge, like the booster buttons' count badges, and ends
// above the level title's band; the icon moves up to stay clear of it.
constexpr Vec2 kBadgeSize{156, 50};
constexpr float kBadgeDrop = 56;
constexpr float kBadgeText = 34;
constexpr float kIconLift = 12;
}  // namespace

// Until BuildFreeGift has set the dialog a press does nothing, and a press while the dialog is
// shown does not show it a second time.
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
    // Written again only when what it shows has changed: another second, or ready.
    const long long shown = left.count() <= 0 ? kShownReady : seconds;
    if (shown == _shownSeconds) return;
    _shownSeconds = shown;
    char text[32];
    if (left.count() <= 0)
        std::snprintf(text, sizeof text, "Ready!");
    else if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lldh %lldm", seconds / 3600, (seconds / 60) % 60);
    else
        std::snprintf(text, sizeof text, "%lldm %llds", seconds / 60, seconds % 60);
    if (_remainingText->GetText() != std::string_view(text)) _remainingText->SetText(text);
}

FreeGiftButton* BuildFreeGiftButton(Object& gameCanvas, std::vector<Image*>& buttonImages) {
    const float size = kTheme.sizes.topBarButton;
    IconButtonParts parts = BuildIconButton(gameCanvas, "FreeGiftButton", "Sprites/Icons/gift", size,
                                            kTheme.colors.primaryButton);
    RectTransform& rect = parts.object->Rect();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 0.5f});
    // The pivot is on the button's right edge, so the offset skips the screen padding, one
    // button's width and the gap. With a padding of 40 and a size of 120, that edge would stand
    // 184 from the canvas's right side.
    rect.SetAnchoredPosition({-(kTheme.paddings.screenEdge + size + kGap), -80});
    buttonImages.push_back(parts.circle);
    RectTransform& icon = parts.icon->Rect();
    // Both offsets move by the same amount, which shifts the icon up without changing its size.
    icon.SetOffsetMin(icon.OffsetMin() + Vec2{0, kIconLift});
    icon.SetOffsetMax(icon.OffsetMax() + Vec2{0, kIconLift});

    Object* badge = parts.object->CreateChild("Time");
    badge->Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    badge->Rect().SetSizeDelta(kBadgeSize);
    badge->Rect().SetAnchoredPosition({0, -kBadgeDrop});
    CardStyle pill;
    pill.color = kTheme.colors.notice;
    pill.radius = kPillRadius;
    AddCard(*badge, pill);
    LabelStyle style;
    style.font = kTheme.fonts.bold;
    style.bold = true;
    style.size = kBadgeText;
    style.color = kTheme.colors.onColour;
    style.wrap = false;
    Text* remaining = BuildLabel(*badge, "Text", "", style);

    // The component needs the finished label, so the badge is built before it; without a label its
    // update returns at once.
    auto* button = parts.object->AddComponent<FreeGiftButton>(remaining);
    parts.button->onClick.Add(*button, [button] { button->OnClicked(); }).Release();
    // Being first among the canvas's children puts the button beneath its siblings, including
    // those created before it.
    parts.object->SetAsFirstSibling();
    return button;
}

// Takes the button that BuildFreeGiftButton returned. The button keeps a plain pointer to the
// dialog, so the dialog must stay alive as long as the button can be pressed.
FreeGiftDialog* BuildFreeGift(Object& canvas, FreeGiftButton& button, GameObjectStackController& stack,
                              const ConfigurationData& configurationData, Game& game) {
    FreeGiftDialog* dialog = BuildFreeGiftDialog(canvas, stack, configurationData, game);
    button.SetDialog(dialog);
    return dialog;
}

}  // namespace gf
