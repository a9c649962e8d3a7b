/*
 * Fades one image in and out, switching its object on before the fade in and off after the fade
 * out. Without an image both ways finish at once, and the caller's action still runs.
 */
#include "ui/tutorial_blur.h"

#include <utility>

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace gf {

void TutorialBlur::Show(std::function<void()> shown, float duration) {
    _showing = true;
    GetObject().SetActive(true);
    if (!_image) {
        if (shown) shown();
        return;
    }
    Tweens::Fade(*_image, kShownAlpha, duration)->OnComplete([shown = std::move(shown)] {
        if (shown) shown();
    });
}

void TutorialBlur::Hide(std::function<void()> hidden) {
    _showing = false;
    Ref<Object> self(&GetObject());
    // The object may be gone by the time the fade ends, hence the Ref; `hidden` is run either way.
    auto finish = [self, hidden = std::move(hidden)] {
        if (Object* object = self.Get()) object->SetActive(false);
        if (hidden) hidden();
    };
    if (!_image) {
        finish();
        return;
    }
    Tweens::Fade(*_image, 0.0f, kHideDuration)->OnComplete(std::move(finish));
}

void TutorialBlur::SetColor(Color color) {
    if (_image) _image->SetColor(color);
}

TutorialBlur* BuildTutorialBlur(Object& parent, Color color) {
    Object* object = parent.CreateChild("TutorialBlur");
    object->Rect().Stretch();
    auto* image = object->AddComponent<Image>();
    // The alpha of the given colour is dropped, so the first Show fades in from zero.
    image->SetColor(color.WithAlpha(0));
    auto* blur = object->AddComponent<TutorialBlur>(image);
    object->SetActive(false);
    return blur;
}

}  // namespace gf
