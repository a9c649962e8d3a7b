#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/text/character_info.h"
#include "engine/text/font_face.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_alignment.h"

namespace gf {

class FontLibrary;

struct TextLayoutSettings {
    std::string font = "Roboto-Regular";
    float fontSize = 36;
    bool bold = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrapping = true;
    TextOverflow overflow = TextOverflow::Overflow;
    bool autoSize = false;
    float fontSizeMin = 10, fontSizeMax = 72;
    float lineSpacing = 1;
    // Extra room after a line that ends in a line break of the text (not a wrap), in ems of the
    // font size: a title on its own line stands clear of the body below it.
    float paragraphSpacing = 0;
    bool richText = true;
    // Extra advance of every space (' ' and no-break space), in ems of its size: 0 keeps the
    // font's own space, about 0.6 makes a list of single words read as separate items.
    float wordSpacing = 0;
    // Lines break only at spaces: a word longer than the line stands alone on a line that
    // overflows (best fit then shrinks the text until the word fits).
    bool keepWordsWhole = false;
    // Wrapped lines share their words evenly: the lines are broken at the narrowest width that
    // still gives the same number of lines, so the last line is not left with a lone word.
    bool balanceLines = false;
};

// What the renderer needs to draw character i: its face, glyph and size.
struct LaidOutGlyph {
    FontFace* face = nullptr;
    GlyphMetrics metrics;  // font units
    float size = 0;
};

// Lays a text out in a rectangle: lines broken at spaces (or inside a word that is longer than the
// line, unless words are kept whole), optionally balanced, aligned per line and as a block, with
// per-character boxes from the glyph outlines.
class TextLayout {
public:
    void Compute(FontLibrary& fonts, const std::string& text, const TextLayoutSettings& settings,
                 gf::Rect rect);

    const std::vector<CharacterInfo>& Characters() const { return _characters; }
    const std::vector<LaidOutGlyph>& Glyphs() const { return _glyphs; }
    const std::vector<std::optional<Color>>& TagColors() const { return _tagColors; }
    const std::u32string& VisibleText() const { return _visible; }
    int LineCount() const { return _lineCount; }
    float PreferredWidth() const { return _preferredWidth; }
    float PreferredHeight() const { return _preferredHeight; }
    float ComputedFontSize() const { return _computedSize; }

private:
    struct Line {
        int begin = 0, end = 0;  // character range
        float width = 0;         // up to the last non-space advance
        float ascent = 0, descent = 0, height = 0;
        float baseline = 0;  // below the block top (negative)
    };
    // Breaks into lines at `size` (wrapping at `width` when > 0, or paragraph p at
    // `(*paragraphWidths)[p]` when given); returns the block height.
    float BreakLines(float size, float width, std::vector<Line>& lines,
                     const std::vector<float>* paragraphWidths = nullptr);
    // For each paragraph, the narrowest wrap width up to `width` that breaks it into no more lines
    // than now (`lines` holds the layout at `width`); leaves `lines` broken at those widths.
    float BalanceLines(float size, float width, std::vector<Line>& lines);
    // How many lines each paragraph (text up to and including a line break) takes.
    std::vector<int> ParagraphLineCounts(const std::vector<Line>& lines) const;
    float SizeOf(int i, float base) const;

    std::vector<CharacterInfo> _characters;
    std::vector<LaidOutGlyph> _glyphs;
    std::vector<std::optional<Color>> _tagColors;
    std::vector<float> _tagSizes;  // negative: the text's size
    std::u32string _visible;
    // Scratch of the last Compute, kept to reuse its room.
    std::vector<StyledCharacter> _styled;
    std::vector<Line> _lines;
    TextLayoutSettings _settings;
    FontFace* _defaultFace = nullptr;
    int _lineCount = 0;
    float _preferredWidth = 0, _preferredHeight = 0, _computedSize = 0;
};

}  // namespace gf
