#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class Image;
class Object;

// The hand that glides along a word to show the swipe.
class TutorialHand : public Component {
public:
    static constexpr float kTravelDuration = 2.0f;
    static constexpr float kVanishDuration = 0.25f;

    explicit TutorialHand(Image* image) : _image(image) {}

    // Raised every frame while the hand is active, with its world position.
    Event<Vec3> TutorialHandUpdated;
    // Raised when a swipe sequence ends.
    Event<> TutorialHandComplete;

    bool IsVisible() const { return _isVisible; }

    void Show();
    // Does nothing when the hand is not visible.
    void Hide();
    // Moves the hand from where it stands to `position` (world) over 2 s, then grows it to twice its
    // size while it fades out over 0.25 s. The caller places the hand at the start first.
    Handle<Sequence> GetSwipeAnimation(Vec3 position);
    void KillSequence();

protected:
    void Update(float deltaTime) override;

private:
    Image* _image;
    bool _isVisible = false;
    Handle<Sequence> _sequence;
};

// The hand under `parent`: a pointing-hand picture, inactive until shown. Its pivot is the fingertip.
TutorialHand* BuildTutorialHand(Object& parent);

}  // namespace gf
