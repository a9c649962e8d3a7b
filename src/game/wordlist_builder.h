#pragma once

#include <functional>

#include "engine/core/math.h"

namespace gf {

class Board;
class Highlight;
class Object;
class Text;
class Wordlist;
class WordlistTitle;
struct ConfigurationData;

struct WordlistParts {
    Wordlist* wordlist = nullptr;
    WordlistTitle* title = nullptr;
    Text* text = nullptr;
};

// Builds the title pill (band 170-270 from the top) and the word list card (band 280-580) under
// `column`, a rectangle as wide as the board's container and as tall as the canvas, so that the
// list can take the board's horizontal offsets when the board resizes.
WordlistParts BuildWordlist(Object& column, const ConfigurationData& configurationData, Board* board,
                            std::function<Highlight*(Object& parent)> highlightTemplate);

}  // namespace gf
