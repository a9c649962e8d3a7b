/*
 * Plays a volley of bolts with flashes and a board shake, then runs the reveal booster several
 * times in a row. A click first goes through the shared payment rule; once paid, a wrapper routine
 * blocks input around the main one. The main routine can also be run directly, with a callback for
 * its end. The button follows the reveal booster: it can be pressed just while that one is usable.
 */
#include "boosters/lightning_booster.h"

#include "board/board.h"
#include "boosters/booster_button.h"
#include "boosters/booster_click_rule.h"
#include "boosters/reveal_booster.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"
#include "ui/tutorial_blur.h"

namespace gf {

namespace {
constexpr float kStrikeInterval = 0.1f;
constexpr float kAfterShake = 0.2f;
constexpr float kBetweenReveals = 0.2f;
constexpr float kFlashDuration = 0.1f;
constexpr float kDropDuration = 0.1f;
constexpr float kFadeDuration = 0.15f;
}  // namespace

void LightningBooster::Start() {
    // Passes the button's spending event on, so listeners can subscribe to this booster without
    // knowing its button.
    if (_refs.boosterButton)
        _spended = _refs.boosterButton->VirtualCurrencySpended.Add(
            *this, [this](const std::string& name, int coins, const std::string& item) {
                VirtualCurrencySpended.Raise(name, coins, item);
            });
    if (_refs.revealBooster)
        _revealUsed = _refs.revealBooster->InteractableChanged.Add(*this, [this] { OnRevealUsed(); });
    if (_refs.button) _refs.button->onClick.Add(*this, [this] { OnButtonClicked(); }).Release();
}

void LightningBooster::SetButtonInteractable() {
    // Without a reveal booster the button is disabled.
    if (_refs.button) _refs.button->SetInteractable(_refs.revealBooster && _refs.revealBooster->IsUsable());
}

void LightningBooster::Initialize() {
    SetButtonInteractable();
}

void LightningBooster::OnRevealUsed() {
    SetButtonInteractable();
}

void LightningBooster::OnButtonClicked() {
    // The payment happens inside this condition, so the null checks must stand before it: the rule
    // takes both objects by reference.
    if (!_refs.configurationData || !_refs.boosterButton ||
        !ApplyBoosterClickRule(GetEngine(), *_refs.boosterButton, _refs.rewardedAdDialog,
                               *_refs.configurationData))
        return;
    StartRoutine(RoutineFromButton());
}

// The return type needs its namespace because the method named Routine hides the type inside the
// class.
gf::Routine LightningBooster::RoutineFromButton() {
    if (_refs.board) _refs.board->SetInputEnabled(false);
    if (_refs.canvasGroup) _refs.canvasGroup->SetInteractable(false);
    // No callback is needed, since this routine resumes by itself when the inner one ends and then
    // gives input back.
    co_await Routine(nullptr);
    if (_refs.canvasGroup) _refs.canvasGroup->SetInteractable(true);
    if (_refs.board) _refs.board->SetInputEnabled(true);
}

gf::Routine LightningBooster::Routine(std::function<void()> completed) {
    RevealBooster* reveal = _refs.revealBooster;
    if (!reveal || !reveal->IsUsable()) {
        // The callback runs on this early way out too, so a caller waiting for it is not left
        // hanging. Nothing has been pushed on the stack yet, so there is nothing to pop.
        if (completed) completed();
        co_return;
    }
    GameObjectStackController* stack = _refs.gameObjectStackController;
    if (stack && _refs.canvas) stack->Push(_refs.canvas->GetObject(), true);

    // A bolt drops for 0.1 seconds and fades for 0.15, while the next one starts after 0.1, so
    // neighbouring bolts overlap.
    for (int i = 0; i < kBolts; ++i) {
        CreateLightning(i, {0, 0, 0});
        Flash();
        co_await Wait(kStrikeInterval);
    }
    Audio::PlaySound(GetEngine(), _refs.configurationData->sound.lightningBooster);
    if (_refs.board) _refs.board->PlayShakeRotationAnimation();
    co_await Wait(kAfterShake);

    for (int n = 0; n < kMaxReveals; ++n) {
        // Checked again before each round, because the previous reveal may have left nothing to
        // do; kMaxReveals is just the upper limit.
        if (!reveal->IsUsable()) break;
        // Waits for each reveal to finish, so two of them do not run at once.
        co_await reveal->Routine(nullptr);
        co_await Wait(kBetweenReveals);
    }
    SetButtonInteractable();
    // Uses the same condition as the push, which keeps the two paired.
    if (stack && _refs.canvas) stack->Pop(_refs.canvas->GetObject());
    if (completed) completed();
}

void LightningBooster::Flash() {
    if (!_refs.blurTemplate || !_refs.flashRectTransform) return;
    TutorialBlur* flash = _refs.blurTemplate(_refs.flashRectTransform->GetObject());
    if (!flash) return;
    // White, but from transparent: the blur fades its alpha in from where it stands, so an opaque
    // start would open every strike with a frame of solid white.
    flash->SetColor({1, 1, 1, 0});
    // The callbacks run later, when the flash may already be gone, so they hold a Ref and look it
    // up again instead of keeping a raw pointer. Fading in leads to Hide, and the end of Hide
    // destroys the object.
    Ref<TutorialBlur> ref(flash);
    flash->Show(
        [ref] {
            TutorialBlur* shown = ref.Get();
            if (!shown) return;
            Ref<Object> object(&shown->GetObject());
            shown->Hide([object] {
                if (Object* o = object.Get()) o->Destroy();
            });
        },
        kFlashDuration);
}

RectTransform* LightningBooster::CreateLightning(int i, Vec3 position) {
    // The check for an empty list also protects the remainder below from a division by zero.
    if (_refs.lightningImages.empty() || !_refs.lightningRectTransform) return nullptr;
    int angle = GetEngine().GetRandom().Range(-25, 24);
    // Pictures repeat when there are more bolts than templates: with 3 templates, bolt 4 uses
    // number 1.
    const BoltTemplate& make =
        _refs.lightningImages[static_cast<std::size_t>(i) % _refs.lightningImages.size()];
    Image* bolt = make(_refs.lightningRectTransform->GetObject());
    RectTransform& rect = bolt->Rect();
    float h = rect.Size().y;
    // Starts half its height above the target, so a bolt 200 high drops 100 units.
    rect.SetLocalPosition(position + Vec3{0, h / 2, 0});
    rect.SetLocalEulerAngles({0, 0, static_cast<float>(angle)});
    rect.SetLocalScale(1.0f);
    auto strike = Tweens::NewSequence(GetEngine());
    strike->SetTarget(bolt->GetObject());
    strike->Insert(0, Tweens::MoveLocal(rect, position, kDropDuration));
    // The fade starts when the drop ends, at 0.1 seconds.
    strike->Insert(kDropDuration, Tweens::Fade(*bolt, 0.0f, kFadeDuration));
    Ref<Object> object(&bolt->GetObject());
    strike->OnComplete([object] {
        if (Object* o = object.Get()) o->Destroy();
    });
    // The rectangle belongs to an object that is destroyed when the strike completes, about 0.25
    // seconds on, so callers must not keep the pointer.
    return &rect;
}

}  // namespace gf
