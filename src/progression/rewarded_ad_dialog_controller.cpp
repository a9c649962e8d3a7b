/*
 * Runs one coin offer from opening to payment. Initialize fills in the texts and the reward, then
 * Show puts the screen on the stack, blurs the background, scales the dialog in and starts the
 * attention loop. A tap asks for the advertisement, and its report closes the dialog and pays.
 * Hide scales the dialog out, after which FinishHide resets it, takes the screen off the stack and
 * calls the owner's callback. Delayed callbacks hold a Ref, and those tied to one opening also
 * compare its generation.
 */
#include "progression/rewarded_ad_dialog_controller.h"

#include <string>

#include "ads/rewarded_ad_controller.h"
#include "content/configuration_data.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"
#include "ui/tutorial_blur.h"

namespace gf {

namespace {
constexpr float kShakeDuration = 0.5f;
constexpr Vec3 kShakeStrength{0, 0, 8};
constexpr float kPunchDuration = 0.35f;
constexpr Vec3 kPunch{0.2f, 0.2f, 0.2f};
constexpr int kVibrato = 10;
}  // namespace

void RewardedAdDialogController::Awake() {
    if (_refs.button) _refs.button->onClick.Add(*this, [this] { OnButtonClicked(); }).Release();
}

void RewardedAdDialogController::Initialize(std::int32_t coinsReward, bool showDouble) {
    if (_refs.text) _refs.text->SetText(showDouble ? "Double Coins?" : "Earn Coins!");
    _coinsReward = coinsReward;
    if (showDouble) {
        if (_refs.halfRewardQuantityText) _refs.halfRewardQuantityText->SetText(std::to_string(coinsReward));
        // The doubled figure is for display: with a reward of 50 the card shows 50 and 100, and
        // the report pays 50. Widening to 64 bits before doubling keeps a large reward from
        // overflowing.
        if (_refs.rewardQuantityText)
            _refs.rewardQuantityText->SetText(std::to_string(2 * static_cast<std::int64_t>(coinsReward)));
    } else if (_refs.rewardQuantityText) {
        _refs.rewardQuantityText->SetText(std::to_string(coinsReward));
    }
    if (_refs.halfRewardGroup) _refs.halfRewardGroup->SetActive(showDouble);
}

void RewardedAdDialogController::Show(std::function<void()> hidden) {
    _hidden = std::move(hidden);
    _shown = true;
    _paid = false;
    ++_generation;
    Object& screen = _refs.canvas ? _refs.canvas->GetObject() : GetObject();
    if (_refs.gameObjectStack) _refs.gameObjectStack->Push(screen, true);
    GetObject().SetActive(true);
    Rect().SetLocalScale(0.0f);

    Ref<RewardedAdDialogController> self(this);
    int generation = _generation;
    auto scaleIn = [self, generation] {
        RewardedAdDialogController* dialog = self.Get();
        // Hide or a newer Show may come before the blur ends, and growing the dialog then would
        // work against it.
        if (!dialog || !dialog->_shown || dialog->_generation != generation) return;
        Tweens::Scale(dialog->Rect(), 1.0f, kScaleDuration)->OnComplete([self, generation] {
            RewardedAdDialogController* d = self.Get();
            if (d && d->_shown && d->_generation == generation) d->StartAttentionLoop();
        });
    };
    if (_refs.blur)
        _refs.blur->Show(scaleIn, kBlurDuration);
    else
        scaleIn();
}

void RewardedAdDialogController::StartAttentionLoop() {
    // Killing the old loop first keeps two from shaking the button at once. Both tweens start at 5
    // s, so a round is 5 s of rest, then a 0.5 s shake with the shorter punch inside it.
    _sequence.Kill();
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    if (_refs.button)
        sequence->Insert(kAttentionDelay, Tweens::ShakeRotation(_refs.button->Rect(), kShakeDuration,
                                                                kShakeStrength, kVibrato, 90.0f, true));
    if (_refs.buttonText)
        sequence->Insert(kAttentionDelay, Tweens::PunchScale(_refs.buttonText->Rect(), kPunch, kPunchDuration,
                                                             kVibrato, 1.0f));
    sequence->SetLoops(-1);
    _sequence = sequence;
}

void RewardedAdDialogController::OnButtonClicked() {
    if (!_shown || !_refs.rewardedAd) return;
    Ref<RewardedAdDialogController> self(this);
    int generation = _generation;
    // Whether the advertisement paid or failed to open, the offer pays: the player asked for it.
    _refs.rewardedAd->ShowRewardedAd([self, generation](bool) {
        RewardedAdDialogController* dialog = self.Get();
        // One offer pays once: a failure reported for a second tap and the reward of the first must
        // not both pay, nor may a report that comes after the offer was closed and opened again.
        if (!dialog || dialog->_paid || dialog->_generation != generation) return;
        // Set before Hide and GiveCoins, so a report raised from inside either finds the offer
        // already paid. _shown is not tested here, so an offer the player has closed still pays if
        // its report comes before the next Show.
        dialog->_paid = true;
        dialog->Hide();
        if (dialog->_refs.game) dialog->_refs.game->GiveCoins(dialog->_coinsReward);
    });
}

void RewardedAdDialogController::Hide() {
    if (!_shown) return;
    // Clearing the flag first makes repeated calls return and stops a pending scale-in or loop
    // start.
    _shown = false;
    if (_refs.configurationData) Audio::PlaySound(GetEngine(), _refs.configurationData->sound.buttonPress);
    Ref<RewardedAdDialogController> self(this);
    Tweens::Scale(Rect(), 0.0f, kScaleDuration)->OnComplete([self] {
        if (RewardedAdDialogController* dialog = self.Get()) dialog->FinishHide();
    });
}

void RewardedAdDialogController::FinishHide() {
    // The loop can be killed halfway through a shake or punch, so rotations and scales are put
    // back for the next Show.
    _sequence.Kill();
    _sequence.Reset();
    if (_refs.button) _refs.button->Rect().SetLocalEulerAngles({0, 0, 0});
    Rect().SetLocalEulerAngles({0, 0, 0});
    if (_refs.text) _refs.text->Rect().SetLocalScale(1.0f);
    if (_refs.buttonText) _refs.buttonText->Rect().SetLocalScale(1.0f);
    GetObject().SetActive(false);
    Ref<RewardedAdDialogController> self(this);
    auto done = [self] {
        RewardedAdDialogController* dialog = self.Get();
        if (!dialog) return;
        Object& screen = dialog->_refs.canvas ? dialog->_refs.canvas->GetObject() : dialog->GetObject();
        if (dialog->_refs.gameObjectStack) dialog->_refs.gameObjectStack->Pop(screen);
        // Moved out and cleared before the call, so that a callback which opens the dialog again
        // can store a new one without losing it.
        std::function<void()> hidden = std::move(dialog->_hidden);
        dialog->_hidden = nullptr;
        if (hidden) hidden();
    };
    if (_refs.blur)
        _refs.blur->Hide(done);
    else
        done();
}

}  // namespace gf
