/*
 * Runs one letter tile: its colours, padding, animations and the copies that fly or pop in its
 * place. A cell is initialized at scale zero and stays unseen until the intro grows it. Colour
 * fades read the cell's stored selected and deselected colours, so changing those decides where
 * the next fade ends. The found-word animations act on clones or separate texts, which leaves the
 * cell in the grid where it is.
 */
#include "board/cell.h"

#include <cmath>
#include <stdexcept>

#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

namespace gf {

Cell::Cell(Refs refs) : _refs(std::move(refs)) {
    if (_refs.configurationData) {
        _deselectedColor = _refs.configurationData->cell.deselectedColor;
        _selectedColor = _refs.configurationData->cell.selectedColor;
    }
}

void Cell::Initialize(const std::string& value) {
    const ConfigurationData& config = *_refs.configurationData;
    // Reads the configured colours again, which undoes changes made since construction.
    _deselectedColor = config.cell.deselectedColor;
    _selectedColor = config.cell.selectedColor;
    GetRectTransform().SetLocalScale(0.0f);
    _refs.text->SetColor(config.cell.deselectedColor);
    _refs.text->SetText(value);
}

// Tweens are ended on both the cell's object and its text's before the cell is switched off, so
// none goes on changing a retired letter. The object itself is not destroyed.
void Cell::Retire() {
    _colorTween.Kill();
    TweenManager& tweens = TweenManager::Of(GetEngine());
    tweens.Kill(GetObject());
    tweens.Kill(_refs.text->GetObject());
    GetObject().SetActive(false);
}

// Splits the size by the two weights and returns the padding for one side. With size 100, font
// weight 8 and padding weight 2 it gives 10, leaving 80 for the letter. The weights must not add
// up to zero.
float Cell::CalculatePadding(float size) const {
    return _refs.paddingWeight * (size / (_refs.fontWeight + _refs.paddingWeight)) * 0.5f;
}

RectTransform& Cell::GetRectTransform() const {
    return GetObject().Rect();
}

RectTransform& Cell::GetTextRectTransform() const {
    return _refs.letterRect ? *_refs.letterRect : _refs.text->GetObject().Rect();
}

const std::string& Cell::Value() const {
    return _refs.text->GetText();
}

void Cell::OnRectSizeChanged() {
    // The width alone sets the padding on all four sides, which suits the square cells
    // BoardContainer makes.
    float pad = CalculatePadding(GetRectTransform().Size().x);
    RectTransform& textRect = GetTextRectTransform();
    textRect.SetOffsetMin({pad, pad});
    textRect.SetOffsetMax({-pad, -pad});
}

// Changes only the stored colours; the letter on screen takes the new alpha with its next fade.
void Cell::SetDeselectedAlpha(float alpha) {
    _deselectedColor.a = alpha;
    _selectedColor.a = alpha;
}

void Cell::SetDeselectedColor(Color color) {
    _deselectedColor = color;
    _refs.text->SetColor(color);
}

// Changes only what is shown; the next fade still goes to a stored colour.
void Cell::SetColor(Color color) {
    _refs.text->SetColor(color);
}

Handle<ValueTween<Color>> Cell::GetSelectedAnimation() {
    return GetColorAnimation(_selectedColor);
}

Handle<ValueTween<Color>> Cell::GetDeselectedAnimation() {
    return GetColorAnimation(_deselectedColor);
}

Handle<ValueTween<Color>> Cell::GetColorAnimation(Color color) {
    // Two fades of one letter would fight until the older one ends; the newest decides.
    _colorTween.Kill();
    _colorTween = Tweens::ColorTo(*_refs.text, color, kColorDuration);
    return _colorTween;
}

Handle<ValueTween<Vec3>> Cell::GetIntroAnimation() {
    return Tweens::Scale(GetRectTransform(), 1.0f, 1.0f);
}

Handle<ValueTween<Vec3>> Cell::GetOutroAnimation() {
    return Tweens::Scale(GetRectTransform(), 0.0f, 1.0f);
}

// Enlarges and spreads the letter at once, then returns tweens that bring it home while it fades
// in; played backward, they blow it up and fade it out. For four letters 50 wide at scale 2 and
// angle 0, the first starts 75 to the left and the last 75 to the right, so neighbours sit 100
// apart, as wide as they have become.
Handle<Sequence> Cell::GetPuffAnimation(int index, int count, float angle, float scale) {
    RectTransform& rect = GetRectTransform();
    float radians = angle * kDeg2Rad;
    Vec2 direction{std::cos(radians), std::sin(radians)};
    Vec2 size = rect.Size();
    // Saved before the resize below changes it, as this is where the size tween must end.
    Vec2 sizeDelta = rect.SizeDelta();
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, size.x * scale);
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, size.y * scale);
    float offset = OffsetFromMiddle(index, count);
    Vec2 home = rect.AnchoredPosition();
    rect.SetAnchoredPosition(home + direction * (size.x * offset * (scale - 1)));
    _refs.text->SetAlpha(0);

    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    sequence->Insert(0, Tweens::SizeDelta(rect, sizeDelta, 1));
    sequence->Insert(0, Tweens::Fade(*_refs.text, 1, 1));
    sequence->Insert(0, Tweens::MoveAnchored(rect, home, 1));
    return sequence;
}

// Builds a copy under another parent. Anchors and pivot are set before size and position, which
// are measured from them. The anchored position is taken over as it is, so the copy covers the
// original only where both parents' rectangles match.
Cell* Cell::Clone(Object& parent) const {
    Cell* copy = _refs.factory(parent);
    RectTransform& from = GetRectTransform();
    RectTransform& to = copy->GetRectTransform();
    to.SetLocalEulerAngles(from.LocalEulerAngles());
    to.SetLocalScale(from.LocalScale());
    to.SetAnchors(from.AnchorMin(), from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetSizeDelta(from.SizeDelta());
    to.SetAnchoredPosition(from.AnchoredPosition());
    copy->_deselectedColor = _deselectedColor;
    copy->_selectedColor = _selectedColor;
    copy->_refs.text->SetText(_refs.text->GetText());
    copy->_refs.text->SetColor(_refs.text->GetColor());
    return copy;
}

// Makes a free-standing letter. It takes the cell's local position, so the parent should share the
// coordinate space of the cell's own parent.
Text* Cell::CreateText(Object& parent) const {
    Object* object = parent.CreateChild("Letter " + _refs.text->GetText());
    RectTransform& rect = object->Rect();
    rect.SetSizeDelta(GetTextRectTransform().Size());
    rect.SetLocalPosition(GetRectTransform().LocalPosition());
    rect.SetLocalScale(1.0f);
    Text* text = object->AddComponent<Text>();
    text->SetText(_refs.text->GetText());
    text->SetColor(_refs.configurationData->cell.deselectedColor);
    text->SetAlignment(_refs.text->GetHorizontalAlignment(), _refs.text->GetVerticalAlignment());
    text->SetFont(_refs.text->Font());
    text->SetBold(_refs.text->Bold());
    text->SetWordWrapping(false);
    // Fixes the size the cell's text has worked out, so the new text starts out looking the same.
    text->SetFontSize(_refs.text->ComputedFontSize());
    text->SetRaycastTarget(false);
    return text;
}

Vec3 Cell::GetRandomPoint() const {
    const auto& characters = _refs.text->Characters();
    // Without a laid-out character there is no box to pick from, so the rectangle's own position
    // has to do.
    if (characters.empty()) return GetTextRectTransform().WorldPosition();
    const CharacterInfo& box = characters.front();
    Random& random = GetEngine().GetRandom();
    float x = random.Range(box.bottomLeft.x, box.bottomRight.x);
    float y = random.Range(box.bottomLeft.y, box.topLeft.y);
    return GetTextRectTransform().TransformPoint({x, y, 0});
}

// Draws width and height separately, each from one to two times the letter's box: 30 by 40 gives
// 30 to 60 by 40 to 80.
Vec2 Cell::GetRandomSize() const {
    const auto& characters = _refs.text->Characters();
    if (characters.empty()) return {0, 0};
    const CharacterInfo& box = characters.front();
    float w = box.bottomRight.x - box.bottomLeft.x;
    float h = box.topLeft.y - box.bottomLeft.y;
    Random& random = GetEngine().GetRandom();
    return {random.Range(w, 2 * w), random.Range(h, 2 * h)};
}

int Cell::GetMiddleIndex(int count) {
    if (IsEven(count)) throw std::invalid_argument(Format("{0} is even", count));
    return count / 2;
}

// Distance from the word's middle in letters: -2 to 2 for five, and -1.5, -0.5, 0.5, 1.5 for four,
// where the middle falls between two letters.
float Cell::OffsetFromMiddle(int index, int count) {
    if (!IsEven(count)) return static_cast<float>(index - GetMiddleIndex(count));
    int half = count / 2;
    if (index < half) return static_cast<float>(index - half) + 0.5f;
    return static_cast<float>(index - half - 1) + 1.5f;
}

TweenHandle Cell::GetMoveSizeAnimation(Text& text, Vec3 position, float fontSize) const {
    float duration = _refs.configurationData->board.wordFoundDuration;
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(text.GetObject());
    sequence->Join(Tweens::FontSize(text, fontSize, duration));
    sequence->Join(Tweens::MoveWorld(text.GetObject().Rect(), position, duration));
    return sequence;
}

// Grows the letter and pushes it outward for half the time, then undoes both. With a scale of 1.2,
// a width of 50 and the last of four letters, the shift is 0.6 * 7.5 * 1.5 = 6.75. The moves are
// relative and cancel out, so another move can run at the same time.
TweenHandle Cell::GetScaleAnimation(Text& text, int index, int count) const {
    const ConfigurationData& config = *_refs.configurationData;
    float s = config.wordlist.wordFoundScaleSize;
    float half = config.wordlist.wordFoundScaleDuration * 0.5f;
    RectTransform& rect = text.GetObject().Rect();
    float shift = s * 0.5f * (rect.Size().x * 0.15f) * OffsetFromMiddle(index, count);
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(text.GetObject());
    sequence->Insert(0, Tweens::Scale(rect, s, half));
    sequence->Insert(0, Tweens::BlendableMoveLocalBy(rect, {shift, 0, 0}, half));
    sequence->Insert(half, Tweens::Scale(rect, 1.0f, half));
    sequence->Insert(half, Tweens::BlendableMoveLocalBy(rect, {-shift, 0, 0}, half));
    return sequence;
}

TweenHandle Cell::GetFadeAnimation(Text& text) const {
    return Tweens::Fade(text, 0, _refs.configurationData->wordlist.wordFoundFadeDuration);
}

}  // namespace gf
