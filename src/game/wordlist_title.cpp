/*
 * Runs the title pill's life over a level: it starts at scale zero, is sized to its text, grows in
 * with the intro and slides off to the left with the outro.
 */
#include "game/wordlist_title.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gf {

namespace {
const std::string kEmpty;
}

void WordlistTitle::Start() {
    Rect().SetLocalScale(0.0f);
}

const std::string& WordlistTitle::GetText() const {
    return _refs.text ? _refs.text->GetText() : kEmpty;
}

void WordlistTitle::SetText(const std::string& text) {
    if (!_refs.text || _refs.text->GetText() == text) return;
    _refs.text->SetText(text);
    if (!_refs.panelImage) return;
    // Measured after SetText, so the size belongs to the new text. With paddings of 48 and 10, a
    // preferred size of 300 by 60 gives a pill of 396 by 80.
    Vec2 preferred = _refs.text->PreferredSize();
    RectTransform& panel = _refs.panelImage->Rect();
    panel.SetSizeWithCurrentAnchors(Axis::Horizontal,
                                    preferred.x + 2.0f * static_cast<float>(_refs.horizontalPadding));
    panel.SetSizeWithCurrentAnchors(Axis::Vertical,
                                    preferred.y + 2.0f * static_cast<float>(_refs.verticalPadding));
}

void WordlistTitle::SetColor(Color color) {
    if (_refs.panelImage) _refs.panelImage->SetColor(color);
}

TweenHandle WordlistTitle::GetIntroAnimation() {
    RectTransform& rect = Rect();
    // The outro leaves x at -1500, so x must return to 0 before the pill grows again.
    rect.SetLocalPosition({0, rect.LocalPosition().y, 0});
    rect.SetLocalScale(0.0f);
    return Tweens::Scale(rect, 1.0f, 1.0f);
}

TweenHandle WordlistTitle::GetOutroAnimation() {
    return Tweens::MoveLocalX(Rect(), -1500.0f, 1.0f);
}

}  // namespace gf
