#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/text/character_info.h"
#include "engine/text/text_alignment.h"
#include "engine/ui/graphic.h"

namespace gf {

class TextLayout;

// A block of text in its rectangle: UTF-8 string, font ("Roboto-Regular", "Roboto-Bold", found as
// "Fonts/<name>" through the resources), size in local units, alignment, wrapping, best fit and
// optional rich-text tags (<size=N>, <b>, <color=...> and their closing tags).
//
// The layout is computed on demand and kept until the text, font, size or rectangle width change.
// Each character of the visible text has a record (Characters()) and an 8-bit colour that can be
// read and written; written colours stay until the text changes. A character's colour starts as the
// Text colour (or the colour of its rich-text tag); a written colour replaces it, and only the Text's
// alpha still applies to it.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    const std::string& Font() const { return _font; }
    void SetFont(std::string fontName);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // Bold style: the family's bold face ("Roboto-Regular" draws as "Roboto-Bold").
    bool Bold() const { return _bold; }
    void SetBold(bool bold);

    HorizontalAlignment GetHorizontalAlignment() const { return _hAlign; }
    void SetHorizontalAlignment(HorizontalAlignment a);
    VerticalAlignment GetVerticalAlignment() const { return _vAlign; }
    void SetVerticalAlignment(VerticalAlignment a);
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v);

    bool WordWrapping() const { return _wrapping; }
    void SetWordWrapping(bool wrap);
    TextOverflow Overflow() const { return _overflow; }
    void SetOverflow(TextOverflow overflow);

    // Best fit: the largest size in [min, max] at which the text fits the rectangle.
    bool AutoSize() const { return _autoSize; }
    void SetAutoSize(bool on);
    float FontSizeMin() const { return _fontSizeMin; }
    float FontSizeMax() const { return _fontSizeMax; }
    void SetFontSizeRange(float min, float max);
    // The size the text is drawn at: FontSize(), or the best-fit result.
    float ComputedFontSize();

    // Multiplies the font's natural distance between baselines.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    float ParagraphSpacing() const { return _paragraphSpacing; }
    // Extra room after each line break of the text, in ems of the font size.
    void SetParagraphSpacing(float ems);

    bool RichText() const { return _richText; }
    void SetRichText(bool on);

    // Extra room after every space, in ems (0: the font's own space).
    float WordSpacing() const { return _wordSpacing; }
    void SetWordSpacing(float ems);
    // Wrap only at spaces, never inside a word.
    bool KeepWordsWhole() const { return _keepWordsWhole; }
    void SetKeepWordsWhole(bool on);
    // Break wrapped lines at the narrowest width that keeps their number, so they come out even.
    bool BalancedLines() const { return _balanceLines; }
    void SetBalancedLines(bool on);

    void SetColor(Color c) override;

    // Layout results (computed on demand).
    const std::vector<CharacterInfo>& Characters();
    int CharacterCount() { return static_cast<int>(Characters().size()); }
    const std::u32string& VisibleText();
    int LineCount();
    // Without wrapping, the longest line; the height is wrapped at the current width.
    float PreferredWidth();
    float PreferredHeight();
    Vec2 PreferredSize() { return {PreferredWidth(), PreferredHeight()}; }

    // 8-bit colour of character `index` of the visible text; out-of-range reads give white and
    // out-of-range writes are ignored.
    Color32 GetCharacterColor(int index);
    void SetCharacterColor(int index, Color32 color);
    // The colour the renderer draws character `index` with (before canvas-group alpha).
    Color32 DrawColor(int index);

    // Recomputes now if anything changed (the renderer and tests call it; getters do it themselves).
    void ForceLayout();
    // The laid-out glyphs (for the renderer): font face per character and the layout size.
    const TextLayout& Layout();
    // Changes whenever the layout is recomputed.
    int LayoutVersion() const { return _layoutVersion; }

    void Draw(DrawContext& context) override;

protected:
    void OnRectSizeChanged() override;

private:
    void MarkDirty();
    void ResetCharacterColors();
    // `rasterPixelsPerUnit`: the scale the glyphs are rasterised at (quads follow the real one).
    void DrawPass(DrawContext& context, Vec2 offset, const Color* tint, float alpha,
                  float rasterPixelsPerUnit);

    std::string _text;
    std::string _font = "Roboto-Regular";
    float _fontSize = 36;
    bool _bold = false;
    HorizontalAlignment _hAlign = HorizontalAlignment::Left;
    VerticalAlignment _vAlign = VerticalAlignment::Top;
    bool _wrapping = true;
    TextOverflow _overflow = TextOverflow::Overflow;
    bool _autoSize = false;
    float _fontSizeMin = 10;
    float _fontSizeMax = 72;
    float _lineSpacing = 1;
    float _paragraphSpacing = 0;
    bool _richText = true;
    float _wordSpacing = 0;
    bool _keepWordsWhole = false;
    bool _balanceLines = false;

    std::unique_ptr<TextLayout> _layout;
    bool _dirty = true;
    float _laidOutWidth = -1;
    gf::Rect _laidOutRect{};
    int _layoutVersion = 0;
    // Colours written through SetCharacterColor; unset ones follow the text and tag colours.
    std::vector<Color32> _characterColors;
    std::vector<bool> _characterColorSet;
    // Output pixels of the font size: as drawn last frame, and as the glyphs are rasterised.
    float _lastShownSize = -1;
    float _rasterSize = 0;
};

}  // namespace gf
