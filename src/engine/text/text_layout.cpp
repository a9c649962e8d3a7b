/*
 * Turns a string into positioned character boxes. Compute parses the tags into arrays that share
 * one index per visible character, looks up face and metrics for each, settles the font size,
 * breaks the lines and then walks them to place the boxes. Breaking lines is the one measuring
 * step: best fit, the preferred size and balancing all run it again on the same line list, so that
 * list holds only the latest attempt and the final break must come last. Metrics stay in font
 * units and are scaled at each use, which lets a new size be tried without looking glyphs up
 * again.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"

namespace gf {

namespace {
// Characters a line may break after; they do not count in a line's width when they end it.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000;
}
// Absorbs float rounding, so that a text laid out in a rectangle of just its measured width does
// not wrap.
constexpr float kSlack = 1e-3f;
}  // namespace

// A size set by a tag wins over `base`, so tagged characters do not shrink under best fit.
float TextLayout::SizeOf(int i, float base) const {
    return _tagSizes[i] >= 0 ? _tagSizes[i] : base;
}

// Greedy breaking: characters are added until one that is not a space passes the width, then the
// line is closed after its last space. An empty text gives no lines and height 0; any other gives
// at least one line, and a text ending in a line break gets an empty last line.
float TextLayout::BreakLines(float size, float width, std::vector<Line>& lines,
                             const std::vector<float>* paragraphWidths) {
    lines.clear();
    std::size_t paragraph = 0;
    const float fullWidth = width;
    auto widthOf = [&](std::size_t p) {
        return paragraphWidths && p < paragraphWidths->size() ? (*paragraphWidths)[p] : fullWidth;
    };
    width = widthOf(0);
    const int n = static_cast<int>(_visible.size());
    if (n == 0) return 0;
    auto scale = [&](int i) {
        const auto& g = _glyphs[i];
        return g.face ? SizeOf(i, size) / g.face->UnitsPerEm() : 0.0f;
    };
    auto advance = [&](int i) { return _visible[i] == '\n' ? 0.0f : _glyphs[i].metrics.advance * scale(i); };
    // Closes the line [begin, end). Its height comes from the tallest face and size on it. A line
    // break has a face too, so a blank line keeps its height; a line without any face is measured
    // with the default one.
    auto finish = [&](int begin, int end) {
        Line line{begin, end};
        float x = 0;
        bool any = false;
        for (int i = begin; i < end; ++i) {
            x += advance(i);
            if (!IsSpace(_visible[i]) && _visible[i] != '\n') line.width = x;
            if (FontFace* f = _glyphs[i].face) {
                float k = scale(i);
                line.ascent = std::max(line.ascent, f->Ascender() * k);
                line.descent = std::max(line.descent, -f->Descender() * k);
                line.height = std::max(line.height, f->LineHeight() * k);
                any = true;
            }
        }
        if (!any && _defaultFace) {
            float k = (begin < n ? SizeOf(begin, size) : size) / _defaultFace->UnitsPerEm();
            line.ascent = _defaultFace->Ascender() * k;
            line.descent = -_defaultFace->Descender() * k;
            line.height = _defaultFace->LineHeight() * k;
        }
        lines.push_back(line);
    };

    int begin = 0, lastSpace = -1;
    bool hasWord = false;
    float x = 0;
    for (int i = 0; i < n; ++i) {
        char32_t c = _visible[i];
        if (c == '\n') {
            finish(begin, i + 1);
            width = widthOf(++paragraph);
            begin = i + 1;
            x = 0;
            lastSpace = -1;
            hasWord = false;
            continue;
        }
        float a = advance(i);
        // Spaces never start a new line themselves: they may hang past the edge.
        if (IsSpace(c)) {
            lastSpace = i;
            x += a;
            continue;
        }
        // `hasWord` keeps a line from being closed before it has a non-space character, so a glyph
        // wider than the line still gets placed. Without a space to break at, the word is split
        // here unless words are kept whole.
        if (width > 0 && hasWord && x + a > width + kSlack &&
            (lastSpace >= begin || !_settings.keepWordsWhole)) {
            int brk = lastSpace >= begin ? lastSpace + 1 : i;
            finish(begin, brk);
            begin = brk;
            x = 0;
            // The start of the word moves down with it and must be measured again. At width 100
            // with advances of 20, "aaa bbb" overflows at the second b: the break falls before the
            // first b, and x restarts at 20.
            for (int k = brk; k < i; ++k) x += advance(k);
            lastSpace = -1;
        }
        hasWord = true;
        x += a;
    }
    finish(begin, n);

    float baseline = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Baselines go down from the block top at 0. Two lines with ascent 9, descent 3 and height
        // 12 lie at -9 and -21, which makes a block 24 high.
        baseline = l == 0 ? -lines[0].ascent : baseline - lines[l].height * _settings.lineSpacing;
        if (l > 0 && lines[l - 1].end > lines[l - 1].begin && _visible[lines[l - 1].end - 1] == '\n')
            baseline -= _settings.paragraphSpacing * size;
        lines[l].baseline = baseline;
    }
    return -baseline + lines.back().descent;
}

// Paragraphs are numbered as in BreakLines, so the index also fits its `paragraphWidths`.
std::vector<int> TextLayout::ParagraphLineCounts(const std::vector<Line>& lines) const {
    std::vector<int> counts(1, 0);
    for (const Line& line : lines) {
        ++counts.back();
        if (line.end > line.begin && _visible[line.end - 1] == '\n') counts.push_back(0);
    }
    return counts;
}

float TextLayout::BalanceLines(float size, float width, std::vector<Line>& lines) {
    // Each paragraph on its own, so that a long first line (a title) does not leave the lines
    // below it with a lone last word. The line count only grows as the width shrinks, so the
    // narrowest width that keeps it is found by halving; half a unit is finer than anyone can see.
    const std::vector<int> counts = ParagraphLineCounts(lines);
    std::vector<float> widths(counts.size(), width);
    for (std::size_t p = 0; p < counts.size(); ++p) {
        if (counts[p] < 2) continue;
        // `hi` is always a width that keeps the line count. `lo` starts at 0 but is never tried
        // itself, as a width of 0 would turn wrapping off.
        float lo = 0, hi = width;
        while (hi - lo > 0.5f) {
            float mid = (lo + hi) / 2;
            widths[p] = mid;
            BreakLines(size, width, lines, &widths);
            (ParagraphLineCounts(lines)[p] <= counts[p] ? hi : lo) = mid;
        }
        widths[p] = hi;
    }
    // The last width tried may have been too narrow, so the lines are broken once more at the
    // chosen ones.
    return BreakLines(size, width, lines, &widths);
}

void TextLayout::Compute(FontLibrary& fonts, const std::string& text, const TextLayoutSettings& settings,
                         gf::Rect rect) {
    // Stored first because BreakLines reads its spacing and word rules from here.
    _settings = settings;
    ParseRichText(text, settings.richText, settings.fontSize, _styled);
    const auto& styled = _styled;
    const int n = static_cast<int>(styled.size());
    _visible.assign(n, 0);
    _tagColors.assign(n, std::nullopt);
    _tagSizes.assign(n, -1);
    _glyphs.assign(n, {});
    _defaultFace = fonts.Find(settings.font, settings.bold);
    for (int i = 0; i < n; ++i) {
        const auto& s = styled[i];
        _visible[i] = s.character;
        _tagColors[i] = s.color;
        _tagSizes[i] = s.size;
        auto& g = _glyphs[i];
        g.face = (s.bold && !settings.bold) ? fonts.Find(settings.font, true) : _defaultFace;
        if (!g.face || s.character == '\n') continue;
        if (s.character == '\t') {
            // A tab moves on by four spaces and draws nothing.
            g.metrics = {};
            g.metrics.glyphIndex = g.face->Metrics(' ').glyphIndex;
            g.metrics.advance = g.face->Metrics(' ').advance * 4;
        } else if (s.character < 0x20 || s.character == 0x7F) {
            g.metrics = {};  // other control characters take no room
        } else {
            g.metrics = g.face->Metrics(s.character);
            // With 1000 units per em, a space of 250 and word spacing 0.6 advances 850; a negative
            // setting stops at 0 so the pen never moves back.
            if (s.character == ' ' || s.character == 0xA0)
                g.metrics.advance =
                    std::max(0.0f, g.metrics.advance + settings.wordSpacing * g.face->UnitsPerEm());
        }
    }

    std::vector<Line>& lines = _lines;
    float wrapWidth = settings.wrapping ? std::max(rect.width, 0.0f) : 0;
    auto widest = [&] {
        float w = 0;
        for (auto& l : lines) w = std::max(w, l.width);
        return w;
    };
    float size = settings.fontSize;
    if (settings.autoSize) {
        float lo = std::min(settings.fontSizeMin, settings.fontSizeMax),
              hi = std::max(settings.fontSizeMin, settings.fontSizeMax);
        auto fits = [&](float s) {
            float h = BreakLines(s, wrapWidth, lines);
            return h <= rect.height + kSlack && widest() <= rect.width + kSlack;
        };
        if (fits(hi)) {
            size = hi;
        } else {
            // Halving keeps `lo` as the answer: from 10 to 72 it takes 13 steps to get within
            // 0.01. If even the smallest size does not fit, the result ends at or near that
            // minimum and the text overflows.
            for (int it = 0; it < 16 && hi - lo > 0.01f; ++it) {
                float mid = (lo + hi) / 2;
                (fits(mid) ? lo : hi) = mid;
            }
            size = lo;
        }
    }
    _computedSize = size;

    // The preferred width is measured without wrapping, the preferred height with it, so the
    // second call must follow to leave the wrapped lines in place.
    BreakLines(size, 0, lines);
    _preferredWidth = widest();
    float blockHeight = BreakLines(size, wrapWidth, lines);
    if (settings.balanceLines && wrapWidth > 0 && lines.size() > 1)
        blockHeight = BalanceLines(size, wrapWidth, lines);
    _preferredHeight = blockHeight;
    _lineCount = static_cast<int>(lines.size());

    // y grows upwards, so the block hangs from its top edge: in a rectangle from 0 to 100, a block
    // 40 high starts at 100, 70 or 40 for top, middle or bottom.
    float blockTop = rect.y + rect.height;
    if (settings.vertical == VerticalAlignment::Middle) blockTop = rect.y + rect.height / 2 + blockHeight / 2;
    if (settings.vertical == VerticalAlignment::Bottom) blockTop = rect.y + blockHeight;

    _characters.assign(n, {});
    for (int li = 0; li < static_cast<int>(lines.size()); ++li) {
        const Line& line = lines[li];
        float pen = rect.x;
        if (settings.horizontal == HorizontalAlignment::Center) pen = rect.x + (rect.width - line.width) / 2;
        if (settings.horizontal == HorizontalAlignment::Right) pen = rect.x + rect.width - line.width;
        float baseline = blockTop + line.baseline;
        // A line is hidden whole once its descent reaches more than half a unit below the
        // rectangle; its characters keep their boxes.
        bool clipped = settings.overflow == TextOverflow::Truncate && baseline - line.descent < rect.y - 0.5f;
        for (int i = line.begin; i < line.end; ++i) {
            auto& info = _characters[i];
            const auto& g = _glyphs[i];
            float s = SizeOf(i, size);
            float k = g.face ? s / g.face->UnitsPerEm() : 0;
            char32_t c = _visible[i];
            float a = c == '\n' ? 0 : g.metrics.advance * k;
            info.character = c;
            info.index = i;
            info.line = li;
            info.pointSize = s;
            info.bold = settings.bold || styled[i].bold;
            info.advance = a;
            info.origin = {pen, baseline};
            Vec2 bl{pen, baseline}, tr{pen, baseline};
            const auto& m = g.metrics;
            // Outline box: with k 0.02, bearingX 50 and width 500, a pen at 10 gives a quad from
            // 11 to 21.
            if (c != '\n' && m.width > 0 && m.height > 0) {
                bl = {pen + m.bearingX * k, baseline + (m.bearingY - m.height) * k};
                tr = {bl.x + m.width * k, baseline + m.bearingY * k};
                info.isVisible = !clipped;
            } else if (c != '\n' && g.face) {
                // Characters without ink get a box as wide as their advance, from descender to
                // ascender.
                bl = {pen, baseline + g.face->Descender() * k};
                tr = {pen + a, baseline + g.face->Ascender() * k};
            }
            info.bottomLeft = {bl.x, bl.y, 0};
            info.topLeft = {bl.x, tr.y, 0};
            info.topRight = {tr.x, tr.y, 0};
            info.bottomRight = {tr.x, bl.y, 0};
            pen += a;
        }
    }
}

}  // namespace gf
