#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/text/character_info.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class CanvasGroup;
class Image;
class Object;
class RoundedImage;
class Shadow;
class Text;
struct ConfigurationData;

// The floating pill that shows the letters being dragged over, in the current bar's colour. One
// panel per drag: it ends either shaken and faded (wrong word) or in a sparkle burst (found word).
class SelectedValues : public Component {
public:
    struct Refs {
        RoundedImage* panelImage = nullptr;
        Text* text = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        int padding = 0;
        Shadow* shadow = nullptr;
        const ConfigurationData* configurationData = nullptr;
    };

    explicit SelectedValues(Refs refs) : _refs(refs) {}

    void SetColor(Color color);
    const std::string& GetText() const;
    // Shows the letters and sizes the pill: (w + 2m + H, H) with H = h + 2m and corner radius H,
    // (w, h) the text's preferred size. The same text again does nothing.
    void SetText(const std::string& text);
    float CornerRadius() const { return _cornerRadius; }

    TweenHandle GetShakeAnimation();
    TweenHandle GetFadeAnimation();
    TweenHandle GetCorrectAnimation();

    // A uniform point of the character's box, in world space; a uniform size from the box's size to
    // twice that.
    Vec3 GetRandomPoint(const CharacterInfo& characterInfo);
    Vec2 GetRandomSize(const CharacterInfo& characterInfo);

    const Refs& GetRefs() const { return _refs; }

private:
    Refs _refs;
    float _cornerRadius = 0;
};

// Builds a fresh panel under `parent`: the selected-letters template of the main scene.
using SelectedValuesTemplate = std::function<SelectedValues*(Object& parent)>;
SelectedValuesTemplate BuildSelectedValuesTemplate(const ConfigurationData& configurationData);

}  // namespace gf
