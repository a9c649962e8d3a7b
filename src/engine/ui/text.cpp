/*
 * Holds a text's settings and lays it out lazily. Setters that affect the layout only store the
 * value and mark it dirty; the work happens in ForceLayout, which the measuring and character
 * queries go through, so several changes in a row cost one layout. Colours stay outside the
 * layout: per-character overrides live in two arrays indexed like the laid-out characters, and
 * DrawColor combines them with the graphic's alpha.
 */
#include "engine/ui/text.h"

#include "engine/core/object.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"

namespace gf {

// Constructor and destructor are defined here because deleting the layout needs TextLayout to be a
// complete type.
Text::Text() : _layout(std::make_unique<TextLayout>()) {}
Text::~Text() = default;

void Text::MarkDirty() {
    _dirty = true;
    MarkAppearanceChanged();
}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    // Overrides belong to character positions. Left in place, they would colour whatever
    // characters the new text has at the same indices.
    _characterColors.clear();
    _characterColorSet.clear();
    MarkDirty();
}

void Text::SetFont(std::string fontName) {
    if (fontName == _font) return;
    _font = std::move(fontName);
    MarkDirty();
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    MarkDirty();
}

void Text::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    MarkDirty();
}

void Text::SetHorizontalAlignment(HorizontalAlignment a) {
    if (a == _hAlign) return;
    _hAlign = a;
    MarkDirty();
}

void Text::SetVerticalAlignment(VerticalAlignment a) {
    if (a == _vAlign) return;
    _vAlign = a;
    MarkDirty();
}

void Text::SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
    SetHorizontalAlignment(h);
    SetVerticalAlignment(v);
}

void Text::SetWordWrapping(bool wrap) {
    if (wrap == _wrapping) return;
    _wrapping = wrap;
    MarkDirty();
}

void Text::SetOverflow(TextOverflow overflow) {
    if (overflow == _overflow) return;
    _overflow = overflow;
    MarkDirty();
}

void Text::SetAutoSize(bool on) {
    if (on == _autoSize) return;
    _autoSize = on;
    MarkDirty();
}

void Text::SetFontSizeRange(float min, float max) {
    _fontSizeMin = min;
    _fontSizeMax = max;
    // The range matters only while auto size is on. Values set while it is off are still picked up
    // later, since SetAutoSize marks the text dirty when it changes.
    if (_autoSize) MarkDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    MarkDirty();
}

void Text::SetParagraphSpacing(float ems) {
    if (ems == _paragraphSpacing) return;
    _paragraphSpacing = ems;
    MarkDirty();
}

void Text::SetRichText(bool on) {
    if (on == _richText) return;
    _richText = on;
    // Switching tag handling can change which characters are laid out, so the old indices may no
    // longer fit.
    _characterColors.clear();
    _characterColorSet.clear();
    MarkDirty();
}

void Text::SetWordSpacing(float ems) {
    if (ems == _wordSpacing) return;
    _wordSpacing = ems;
    MarkDirty();
}

void Text::SetKeepWordsWhole(bool on) {
    if (on == _keepWordsWhole) return;
    _keepWordsWhole = on;
    MarkDirty();
}

void Text::SetBalancedLines(bool on) {
    if (on == _balanceLines) return;
    _balanceLines = on;
    MarkDirty();
}

// Needs no MarkDirty: colour moves no characters, and GetCharacterColor reads the base colour
// afresh on every call.
void Text::SetColor(Color c) {
    Graphic::SetColor(c);
}

void Text::OnRectSizeChanged() {
    // Only the width moves lines about; vertical alignment and best fit read the height too.
    MarkDirty();
}

// Does nothing while the settings and the whole rectangle, position included, match the last
// layout. A new setting must be copied into the settings below and its setter must call MarkDirty,
// or the old layout stays in use.
void Text::ForceLayout() {
    gf::Rect rect = GetObject().Rect().GetRect();
    if (!_dirty && rect.width == _laidOutWidth && rect == _laidOutRect) return;
    TextLayoutSettings s;
    s.font = _font;
    s.fontSize = _fontSize;
    s.bold = _bold;
    s.horizontal = _hAlign;
    s.vertical = _vAlign;
    s.wrapping = _wrapping;
    s.overflow = _overflow;
    s.autoSize = _autoSize;
    s.fontSizeMin = _fontSizeMin;
    s.fontSizeMax = _fontSizeMax;
    s.lineSpacing = _lineSpacing;
    s.paragraphSpacing = _paragraphSpacing;
    s.richText = _richText;
    s.wordSpacing = _wordSpacing;
    s.keepWordsWhole = _keepWordsWhole;
    s.balanceLines = _balanceLines;
    _layout->Compute(FontLibrary::Of(GetEngine()), _text, s, rect);
    _dirty = false;
    _laidOutWidth = rect.width;
    _laidOutRect = rect;
    // Advances only when a layout was really computed, not on the early return.
    ++_layoutVersion;
    std::size_t n = _layout->Characters().size();
    // Resizing keeps the overrides of characters that remain, so a new font size alone does not
    // reset them. Added entries start without an override.
    _characterColors.resize(n, Color32{});
    _characterColorSet.resize(n, false);
}

const TextLayout& Text::Layout() {
    ForceLayout();
    return *_layout;
}

const std::vector<CharacterInfo>& Text::Characters() {
    return Layout().Characters();
}
const std::u32string& Text::VisibleText() {
    return Layout().VisibleText();
}
int Text::LineCount() {
    return Layout().LineCount();
}
float Text::PreferredWidth() {
    return Layout().PreferredWidth();
}
float Text::PreferredHeight() {
    return Layout().PreferredHeight();
}
float Text::ComputedFontSize() {
    return Layout().ComputedFontSize();
}

// An override wins and is returned as it was set. Otherwise a colour tag replaces red, green and
// blue, while its alpha is multiplied by the base alpha: 0.5 and 0.5 give 0.25. An index out of
// range gives a default Color32.
Color32 Text::GetCharacterColor(int index) {
    ForceLayout();
    if (index < 0 || index >= static_cast<int>(_characterColors.size())) return Color32{};
    if (_characterColorSet[index]) return _characterColors[index];
    Color base = GetColor();
    if (const auto& tag = _layout->TagColors()[index]) base = Color{tag->r, tag->g, tag->b, tag->a * base.a};
    return ToColor32(base);
}

void Text::SetCharacterColor(int index, Color32 color) {
    // Laying out first sizes the arrays for the current text; without it an index valid for a new
    // text could be rejected.
    ForceLayout();
    if (index < 0 || index >= static_cast<int>(_characterColors.size())) return;
    // The flag is tested too, so that setting a colour equal to the array's filler value still
    // counts as an override.
    if (_characterColorSet[index] && _characterColors[index] == color) return;
    _characterColors[index] = color;
    _characterColorSet[index] = true;
    MarkAppearanceChanged();
}

Color32 Text::DrawColor(int index) {
    Color32 c = GetCharacterColor(index);
    // Only overrides are faded here, as the other colours already carry the base alpha and would
    // fade twice. An override alpha of 200 at Alpha() 0.5 comes out at about 100.
    if (index >= 0 && index < static_cast<int>(_characterColorSet.size()) && _characterColorSet[index] &&
        Alpha() < 1)
        c.a = ToByte(c.a / 255.0f * Clamp01(Alpha()));
    return c;
}

}  // namespace gf
