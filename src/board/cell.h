#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/value_tween.h"

namespace gf {

class Object;
class RectTransform;
class Text;
class Cell;
struct ConfigurationData;

// The scene's cell template: builds a fresh cell under a parent. The board reads the two weights
// for its bar geometry, so they belong to the template and every cell it builds carries them.
struct CellTemplate {
    std::function<Cell*(Object& parent)> instantiate;
    float fontWeight = 3;
    float paddingWeight = 1;
    // The letter's inset from each side of a square of `side` units.
    float CalculatePadding(float side) const {
        return paddingWeight * (side / (fontWeight + paddingWeight)) * 0.5f;
    }
};

// One letter of the board, inset from its square by a margin taken from two weights, with the
// colour fades, puffs, copies and random glyph points the board and the game combine.
class Cell : public Component {
public:
    struct Refs {
        Text* text = nullptr;  // one character, on a child of the cell
        // The letter's square inside the cell, inset by CalculatePadding; the text's own rectangle
        // when not set. The text may overhang it, so that its capitals, not its line, fill the square.
        RectTransform* letterRect = nullptr;
        const ConfigurationData* configurationData = nullptr;
        float fontWeight = 3;
        float paddingWeight = 1;
        // Builds a fresh cell like this one under a parent; Clone uses it.
        std::function<Cell*(Object& parent)> factory;
    };

    static constexpr float kColorDuration = 0.2f;

    explicit Cell(Refs refs);

    // `value` is one character as UTF-8 text. Shows the cell at scale 0 until the intro grows it.
    // A retired cell comes back as a new one.
    void Initialize(const std::string& value);
    // Hides the cell, its animations ended, until it is initialised again for another level.
    void Retire();

    float CalculatePadding(float size) const;
    float FontWeight() const { return _refs.fontWeight; }
    float PaddingWeight() const { return _refs.paddingWeight; }

    Text& GetText() const { return *_refs.text; }
    RectTransform& GetRectTransform() const;
    RectTransform& GetTextRectTransform() const;
    const std::string& Value() const;

    Color DeselectedColor() const { return _deselectedColor; }
    Color SelectedColor() const { return _selectedColor; }
    // Alpha of both own colours; the letter keeps its present colour until the next fade.
    void SetDeselectedAlpha(float alpha);
    // The letter takes the colour at once.
    void SetDeselectedColor(Color color);
    // The colours the next tweens take, with the alpha the cell has now (the wind's dimming stays):
    // the letter's colour while a drag's bar lies under it, and once a found word's bar keeps it.
    void SetSelectedLetterColor(Color color) { _selectedColor = color.WithAlpha(_selectedColor.a); }
    void SetRestingLetterColor(Color color) { _deselectedColor = color.WithAlpha(_deselectedColor.a); }
    // Sets the letter's colour at once.
    void SetColor(Color color);

    // 0.2-second fades of the letter; a new fade replaces the cell's previous one.
    Handle<ValueTween<Color>> GetSelectedAnimation();
    Handle<ValueTween<Color>> GetDeselectedAnimation();
    Handle<ValueTween<Color>> GetColorAnimation(Color color);

    // Unit-length uniform scale to 1 and to 0.
    Handle<ValueTween<Vec3>> GetIntroAnimation();
    Handle<ValueTween<Vec3>> GetOutroAnimation();

    // Grows the cell `scale` times (double by default), spreads it along `angle` as the word's bar
    // grows by the same scale about its middle, and hides the letter; the unit-length sequence
    // gathers it back into place as it appears.
    Handle<Sequence> GetPuffAnimation(int index, int count, float angle, float scale = 2.0f);

    // A full copy (letter and colours) under `parent`, with this cell's size, anchors, position,
    // rotation and scale.
    Cell* Clone(Object& parent) const;
    // A bare copy of the letter at the cell's place under `parent`, in the configured rest colour.
    Text* CreateText(Object& parent) const;

    // A world point inside the letter's glyph box, and a size from the box's size to twice that.
    Vec3 GetRandomPoint() const;
    Vec2 GetRandomSize() const;

    static bool IsEven(int value) { return value % 2 == 0; }
    // Throws std::invalid_argument("{0} is even") for an even count.
    static int GetMiddleIndex(int count);
    static float OffsetFromMiddle(int index, int count);

    // Pieces of the flight of a found word's letters (copies made by CreateText).
    TweenHandle GetMoveSizeAnimation(Text& text, Vec3 position, float fontSize) const;
    TweenHandle GetScaleAnimation(Text& text, int index, int count) const;
    TweenHandle GetFadeAnimation(Text& text) const;

protected:
    void OnRectSizeChanged() override;

private:
    Refs _refs;
    Color _deselectedColor;
    Color _selectedColor;
    Handle<ValueTween<Color>> _colorTween;
};

}  // namespace gf
