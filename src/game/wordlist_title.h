#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class Image;
class Object;
class Text;

// The level's title in a coloured pill above the word list. The component sits on the pill object,
// which is a sibling of the word list (the two slide off in opposite directions).
class WordlistTitle : public Component {
public:
    struct Refs {
        Image* panelImage = nullptr;
        Text* text = nullptr;
        int horizontalPadding = 0;
        int verticalPadding = 0;
    };

    explicit WordlistTitle(Refs refs) : _refs(refs) {}

    const std::string& GetText() const;
    // A changed text resizes the pill to the text's preferred size plus the paddings; an unchanged one
    // does nothing.
    void SetText(const std::string& text);
    void SetColor(Color color);

    TweenHandle GetIntroAnimation();
    TweenHandle GetOutroAnimation();

    const Refs& GetRefs() const { return _refs; }

protected:
    void Start() override;

private:
    Refs _refs;
};

}  // namespace gf
