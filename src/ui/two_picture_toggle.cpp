#include "ui/two_picture_toggle.h"

#include "content/configuration_data.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/audio.h"

namespace gf::widgets {

namespace {
void SetAlpha(Image& image, float alpha) {
    Color c = image.GetColor();
    c.a = alpha;
    image.SetColor(c);
}
}  // namespace

void Toggle::Awake() {
    // Off at construction; a toggle first woken inside a dialog that was opened (and loaded its
    // state) while it was still hidden shows that state instead.
    Fade(_isOn, 0);
}

void Toggle::Start() {
    if (_refs.button) _click = _refs.button->onClick.Add(*this, [this] { OnClicked(); });
}

void Toggle::OnDestroy() {
    _click.Disconnect();
}

void Toggle::Fade(bool on, float duration) {
    Image* images[] = {_refs.activeImage, _refs.inactiveImage};
    float alphas[] = {on ? 1.0f : 0.0f, on ? 0.0f : 1.0f};
    for (int i = 0; i < 2; ++i) {
        // A quick second press turns the fade around instead of racing the first one.
        _fades[i].Kill();
        if (!images[i]) continue;
        if (duration <= 0)
            SetAlpha(*images[i], alphas[i]);
        else
            _fades[i] = Tweens::Fade(*images[i], alphas[i], duration);
    }
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    Fade(on, kFadeDuration);
    Changed.Raise(on);
}

void Toggle::SetOn() {
    Fade(true, kFadeDuration);
}

void Toggle::SetOff() {
    Fade(false, kFadeDuration);
}

void Toggle::OnClicked() {
    SetIsOn(!_isOn);
    if (_refs.configurationData) Audio::PlaySound(GetEngine(), _refs.configurationData->sound.buttonPress);
}

}  // namespace gf::widgets
