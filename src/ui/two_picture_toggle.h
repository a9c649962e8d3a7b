#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/value_tween.h"

namespace gf {

class Button;
class Image;
struct ConfigurationData;

namespace widgets {

// The game's own on/off switch: two pictures, the on one faded in over the off one. A press flips
// the state first and then clicks, so switching sound effects off is silent and switching them on
// is heard. (The engine's standard Toggle is a different, single-picture control.)
class Toggle : public Component {
public:
    static constexpr float kFadeDuration = 0.25f;

    struct Refs {
        const ConfigurationData* configurationData = nullptr;
        Button* button = nullptr;
        Image* activeImage = nullptr;
        Image* inactiveImage = nullptr;
    };

    explicit Toggle(Refs refs) : _refs(refs) {}

    // Raised with the new state when it changes.
    Event<bool> Changed;

    bool isOn() const { return _isOn; }
    // Writing the current value does nothing; a new one fades to its look and raises Changed.
    void SetIsOn(bool on);
    // Only the look of the state, over the fade; neither the state nor Changed is touched.
    void SetOn();
    void SetOff();
    void OnClicked();

    const Refs& GetRefs() const { return _refs; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Fade(bool on, float duration);

    Refs _refs;
    bool _isOn = false;
    Connection _click;
    Handle<ValueTween<float>> _fades[2];
};

}  // namespace widgets
}  // namespace gf
