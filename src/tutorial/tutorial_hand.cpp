/*
 * Shows a pointing hand, glides it to a target and reports its position and the end of the swipe
 * through two events. Show comes before each swipe, because a finished swipe leaves the hand at
 * double size, transparent and still active.
 */
#include "tutorial/tutorial_hand.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace gf {

void TutorialHand::Show() {
    GetObject().SetActive(true);
    if (_image) _image->SetColor(Color::White());
    Rect().SetLocalScale(1.0f);
    _isVisible = true;
}

void TutorialHand::Hide() {
    if (!_isVisible) return;
    KillSequence();
    GetObject().SetActive(false);
    _isVisible = false;
}

Handle<Sequence> TutorialHand::GetSwipeAnimation(Vec3 position) {
    // Two sequences would pull the same hand to different places, so the earlier one goes first.
    KillSequence();
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    sequence->Insert(0, Tweens::MoveWorld(Rect(), position, kTravelDuration));
    // Starts as the hand arrives at 2 s and runs alongside the fade, so the whole swipe lasts 2.25
    // s.
    sequence->Insert(kTravelDuration, Tweens::Scale(Rect(), 2.0f, kVanishDuration));
    if (_image) sequence->Insert(kTravelDuration, Tweens::Fade(*_image, 0.0f, kVanishDuration));
    Ref<TutorialHand> self(this);
    sequence->OnComplete([self] {
        if (TutorialHand* hand = self.Get()) hand->TutorialHandComplete.Raise();
    });
    _sequence = sequence;
    return sequence;
}

void TutorialHand::KillSequence() {
    _sequence.Kill();
    _sequence.Reset();
}

void TutorialHand::Update(float) {
    if (!TutorialHandUpdated.Empty()) TutorialHandUpdated.Raise(Rect().WorldPosition());
}

TutorialHand* BuildTutorialHand(Object& parent) {
    Object* object = parent.CreateChild("TutorialHand");
    RectTransform& rect = object->Rect();
    rect.SetSizeDelta({160, 200});
    // The fingertip sits near the top-left of the picture; it is what touches the letters.
    rect.SetPivot({0.3f, 0.92f});
    auto* image = object->AddComponent<Image>();
    image->SetSprite("Sprites/tutorial_hand");
    image->SetPreserveAspect(true);
    // The hand lies over the letters and must not catch presses meant for the board.
    image->SetRaycastTarget(false);
    auto* hand = object->AddComponent<TutorialHand>(image);
    object->SetActive(false);
    return hand;
}

}  // namespace gf
