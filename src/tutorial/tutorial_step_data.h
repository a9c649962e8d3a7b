#pragma once

#include <string>

#include "engine/core/math.h"

namespace gf {

// One designer-made tutorial step. A step with a word waits for the player to find that word; one
// with a button (and no word) waits for a press of that booster's button; one with neither shows
// its dialog until the dialog's button closes it. The texts are format strings whose {0} is the
// colour of the next highlight bar (RRGGBBAA); a null text in the record reads as empty.
struct TutorialStepData {
    std::string _word;       // the level word to find, as written in the level file
    std::string _button;     // a booster's tutorial key (content/booster_table.h)
    std::string _titleText;  // empty: no title line
    std::string _text;
    Vec2 _position;           // the dialog's local position in its parent
    Vec2 _size;               // the dialog's size
    std::string _buttonText;  // empty: the dialog has no button

    bool IsWordStep() const { return !_word.empty(); }
    bool IsButtonStep() const { return _word.empty() && !_button.empty(); }
    bool IsTextStep() const { return _word.empty() && _button.empty(); }
};

}  // namespace gf
