/*
 * Checks laid-out text character by character: pen positions, glyph boxes, wrapping, alignment,
 * preferred sizes, styling, colours and the reuse of layouts. A test builds a text component on a
 * new object, changes its settings and reads the result through Characters() and the size getters,
 * which bring a stale layout up to date when asked. Expected positions are worked out separately
 * from the font's own metrics, scaled to the text size, so these comparisons allow a small
 * rounding error. The y axis points up: a baseline plus the ascender gives the top of its line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/text/font_face.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class TextTest : public test::EngineTest {
protected:
    // Leaves font and alignment at the component's defaults. Tests that compare with Advance()
    // without naming a font therefore rely on Roboto-Regular being the default face.
    Text* Make(const std::string& s, Vec2 size = {1000, 400}, float fontSize = 50) {
        Object* o = Create("Text");
        o->Rect().SetSizeDelta(size);
        auto* t = o->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
    FontFace& Face(const char* name = "Roboto-Regular") { return *FontLibrary::Of(*engine).Find(name); }
    // Scales design units by size / UnitsPerEm: in an em of 2000 units, an advance of 1000 gives
    // 25 at size 50. No kerning is added, so sums of these values match a line only while the
    // layout moves by plain advances.
    float Advance(char32_t c, float size, const char* font = "Roboto-Regular") {
        auto& f = Face(font);
        return f.Metrics(c).advance * size / f.UnitsPerEm();
    }
};

TEST_F(TextTest, IndicesCountVisibleCharactersAndPensMoveByAdvances) {
    Text* t = Make("CAT DOG");
    const auto& chars = t->Characters();
    // A wrong count has to end the test here, because the loop below indexes seven entries.
    ASSERT_EQ(chars.size(), 7u);
    // Starting from the first character's own origin keeps the check independent of how the line
    // is aligned.
    float pen = chars[0].origin.x;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(chars[i].index, i);
        EXPECT_EQ(chars[i].character, static_cast<char32_t>("CAT DOG"[i]));
        EXPECT_NEAR(chars[i].origin.x, pen, 1e-3f);
        EXPECT_NEAR(chars[i].advance, Advance(chars[i].character, 50), 1e-3f);
        pen += chars[i].advance;
    }
    EXPECT_FALSE(chars[3].isVisible);  // the space has a box but is not drawn
    EXPECT_GT(chars[3].topRight.x, chars[3].bottomLeft.x);
    EXPECT_TRUE(chars[4].isVisible);
    EXPECT_NEAR(t->PreferredWidth(), pen - chars[0].origin.x, 1e-3f);
}

// The boxes are the glyph outlines at the current size: FreeType's own bitmaps of the same glyphs
// must have the same extent and placement.
TEST_F(TextTest, BoxesMatchTheGlyphsFreeTypeDraws) {
    const float size = 200;
    for (char32_t c : {U'A', U'g', U'W', U'i', U'.', U'Q', U'j'}) {
        SCOPED_TRACE(static_cast<char>(c));
        Text* t = Make(std::string(1, static_cast<char>(c)), {1000, 400}, size);
        // Copied, so that the full-size box is still there to compare with after the size is
        // halved below.
        const CharacterInfo info = t->Characters().at(0);
        GlyphBitmap bm = Face().Rasterize(Face().Metrics(c).glyphIndex, static_cast<int>(size));
        ASSERT_GT(bm.width, 0);
        // The bitmap spans the box rounded out to whole pixels.
        float left = info.bottomLeft.x - info.origin.x, right = info.topRight.x - info.origin.x;
        float top = info.topLeft.y - info.origin.y, bottom = info.bottomLeft.y - info.origin.y;
        // If the bitmap starts at column 3, the outline's left edge must lie from 3 up to just
        // below 4. The 0.01 absorbs rounding on the side where the two may coincide; the other
        // three edges follow the same pattern.
        EXPECT_GE(left, bm.left - 0.01f);
        EXPECT_LT(left, bm.left + 1);
        EXPECT_LE(right, bm.left + bm.width + 0.01f);
        EXPECT_GT(right, bm.left + bm.width - 1);
        EXPECT_LE(top, bm.top + 0.01f);
        EXPECT_GT(top, bm.top - 1);
        // Bitmap rows run downwards from bm.top, so bm.top - bm.rows is the lower edge, which is
        // below zero for glyphs that descend under the baseline, such as g.
        EXPECT_GE(bottom, bm.top - bm.rows - 0.01f);
        EXPECT_LT(bottom, bm.top - bm.rows + 1);
        EXPECT_EQ(info.topLeft.x, info.bottomLeft.x);
        EXPECT_EQ(info.bottomRight.y, info.bottomLeft.y);
        EXPECT_EQ(info.topRight.x, info.bottomRight.x);
        // Boxes scale linearly with the size.
        t->SetFontSize(size / 2);
        const CharacterInfo& half = t->Characters().at(0);
        EXPECT_NEAR(half.topRight.x - half.bottomLeft.x, (info.topRight.x - info.bottomLeft.x) / 2, 1e-3f);
    }
}

TEST_F(TextTest, AlignsLinesAndTheBlockInTheRectangle) {
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
    };
    const Case cases[] = {{HorizontalAlignment::Left, VerticalAlignment::Top},
                          {HorizontalAlignment::Center, VerticalAlignment::Middle},
                          {HorizontalAlignment::Right, VerticalAlignment::Bottom},
                          {HorizontalAlignment::Left, VerticalAlignment::Bottom},
                          {HorizontalAlignment::Right, VerticalAlignment::Top},
                          {HorizontalAlignment::Center, VerticalAlignment::Top}};
    auto& face = Face();
    const float k = 50 / face.UnitsPerEm();
    for (const Case& c : cases) {
        Text* t = Make("AB\nCDEF", {600, 400});
        t->SetAlignment(c.h, c.v);
        gf::Rect r = t->GetObject().Rect().GetRect();
        const auto& ch = t->Characters();
        ASSERT_EQ(t->LineCount(), 2);
        float widths[2] = {Advance('A', 50) + Advance('B', 50),
                           Advance('C', 50) + Advance('D', 50) + Advance('E', 50) + Advance('F', 50)};
        // The newline takes index 2 although it draws nothing, so the second line starts at 3.
        int starts[2] = {0, 3};
        for (int line = 0; line < 2; ++line) {
            float left = ch[starts[line]].origin.x;
            float expected = c.h == HorizontalAlignment::Left     ? r.x
                             : c.h == HorizontalAlignment::Center ? r.x + (r.width - widths[line]) / 2
                                                                  : r.x + r.width - widths[line];
            EXPECT_NEAR(left, expected, 1e-3f);
        }
        // The block reaches from the first line's ascender to the last line's descender.
        // Descender() is negative, so adding it moves down from the baseline.
        float top = ch[0].origin.y + face.Ascender() * k;
        float bottom = ch[3].origin.y + face.Descender() * k;
        EXPECT_NEAR(top - bottom, t->PreferredHeight(), 1e-3f);
        EXPECT_NEAR(ch[0].origin.y - ch[3].origin.y, face.LineHeight() * k, 1e-3f);
        if (c.v == VerticalAlignment::Top) {
            EXPECT_NEAR(top, r.y + r.height, 1e-3f);
        }
        if (c.v == VerticalAlignment::Bottom) {
            EXPECT_NEAR(bottom, r.y, 1e-3f);
        }
        if (c.v == VerticalAlignment::Middle) {
            EXPECT_NEAR((top + bottom) / 2, r.y + r.height / 2, 1e-3f);
        }
    }
}

TEST_F(TextTest, WrapsAtSpacesAndInsideWordsLongerThanTheLine) {
    float catDog = Advance('C', 50) + Advance('A', 50) + Advance('T', 50) + Advance(' ', 50) +
                   Advance('D', 50) + Advance('O', 50) + Advance('G', 50);
    // The 5 units of slack let CAT DOG fit on one line but leave no room for EMU.
    Text* t = Make("CAT DOG EMU", {catDog + 5, 400});
    t->SetHorizontalAlignment(HorizontalAlignment::Left);
    EXPECT_EQ(t->LineCount(), 2);
    const auto& ch = t->Characters();
    EXPECT_EQ(ch[7].line, 0);  // the space stays at the end of the first line
    EXPECT_EQ(ch[8].line, 1);
    EXPECT_NEAR(ch[8].origin.x, t->GetObject().Rect().GetRect().x, 1e-3f);
    // The preferred width ignores wrapping, so it includes the space at which the line was broken.
    EXPECT_NEAR(t->PreferredWidth(),
                catDog + Advance(' ', 50) + Advance('E', 50) + Advance('M', 50) + Advance('U', 50), 1e-3f);

    t->SetWordWrapping(false);
    EXPECT_EQ(t->LineCount(), 1);

    // Without any space to break at, the word itself has to be cut: about three letters fit, so
    // ten need at least three lines.
    Text* narrow = Make("ABCDEFGHIJ", {Advance('A', 50) * 3, 400});
    EXPECT_GE(narrow->LineCount(), 3);
    // Half the width is the right edge only because the rectangle is centred on x = 0.
    for (const auto& c : narrow->Characters())
        EXPECT_LE(c.origin.x + c.advance, narrow->GetObject().Rect().GetRect().width / 2 + 1e-3f);

    // Rewrapping follows the rectangle's width.
    t->SetWordWrapping(true);
    // Only the rectangle changes here, not the text component, and that alone must make the old
    // line breaks stale.
    t->GetObject().Rect().SetSizeDelta({5000, 400});
    EXPECT_EQ(t->LineCount(), 1);
}

TEST_F(TextTest, PreferredSizeIsUnwrappedWidthAndWrappedHeight) {
    Text* t = Make("one two three four five six", {200, 100});
    Text* wide = Make("one two three four five six", {5000, 100});
    EXPECT_NEAR(t->PreferredWidth(), wide->PreferredWidth(), 1e-3f);
    EXPECT_GT(t->LineCount(), 1);
    auto& face = Face();
    float k = 50 / face.UnitsPerEm();
    // Line height counts between baselines, so n lines add it n - 1 times; the first ascender and
    // last descender close the block.
    float expected = (face.Ascender() - face.Descender()) * k + (t->LineCount() - 1) * face.LineHeight() * k;
    EXPECT_NEAR(t->PreferredHeight(), expected, 1e-3f);
    EXPECT_NEAR(wide->PreferredHeight(), (face.Ascender() - face.Descender()) * k, 1e-3f);
    t->SetLineSpacing(1.5f);
    // Spacing of 1.5 adds half a line height to each gap and nothing below the last line, so a
    // single line would not grow.
    EXPECT_NEAR(t->PreferredHeight(), expected + (t->LineCount() - 1) * 0.5f * face.LineHeight() * k, 1e-3f);

    // Empty text has no lines to measure, so its height is zero rather than that of one blank
    // line.
    Text* empty = Make("");
    EXPECT_EQ(empty->PreferredWidth(), 0);
    EXPECT_EQ(empty->PreferredHeight(), 0);
    EXPECT_EQ(empty->CharacterCount(), 0);
}

TEST_F(TextTest, RichTextTagsStyleCharactersAndMakeNone) {
    Text* t =
        Make("<size=80>A</size>B<b>C</b><color=#FF000080>D<color=blue>E</color>F</color>G", {1000, 400}, 40);
    // The half alpha applies to tagged characters too, as the expected colours below show.
    t->SetColor({0, 0, 0, 0.5f});
    const auto& ch = t->Characters();
    ASSERT_EQ(ch.size(), 7u);
    EXPECT_EQ(t->VisibleText(), U"ABCDEFG");
    EXPECT_EQ(ch[0].pointSize, 80);
    EXPECT_EQ(ch[1].pointSize, 40);
    EXPECT_NEAR(ch[0].advance, Advance('A', 80), 1e-3f);
    EXPECT_TRUE(ch[2].bold);
    EXPECT_FALSE(ch[3].bold);
    EXPECT_NEAR(ch[2].advance, Advance('C', 40, "Roboto-Bold"), 1e-3f);
    EXPECT_NE(Advance('C', 40, "Roboto-Bold"), Advance('C', 40));
    // Tag alpha 0x80 is 128, and 128 * 0.5 gives 64. E's opaque blue gives 255 * 0.5 = 127.5,
    // rounded to 128.
    EXPECT_EQ(t->GetCharacterColor(3), (Color32{255, 0, 0, 64}));  // tag alpha times the text's
    EXPECT_EQ(t->GetCharacterColor(4), (Color32{0, 0, 255, 128}));
    // Colour tags nest: closing the blue one returns to the red around it, and closing that
    // returns to the text's colour.
    EXPECT_EQ(t->GetCharacterColor(5), (Color32{255, 0, 0, 64}));
    EXPECT_EQ(t->GetCharacterColor(6), (Color32{0, 0, 0, 128}));

    // Not a tag we know, or rich text off: shown as it stands.
    EXPECT_EQ(Make("a<i>b")->VisibleText(), U"a<i>b");
    EXPECT_EQ(Make("<size=x>b")->VisibleText(), U"<size=x>b");
    Text* plain = Make("<b>x</b>");
    plain->SetRichText(false);
    EXPECT_EQ(plain->VisibleText(), U"<b>x</b>");
    // A known tag that is never closed still takes effect and stays hidden.
    EXPECT_EQ(Make("<b>x")->VisibleText(), U"x");
}

TEST_F(TextTest, ColourTextForms) {
    struct Case {
        const char* text;
        std::optional<Color32> expected;
    };
    // Short forms double each digit, so the 8 in #F008 becomes 0x88 = 136. Forms without alpha are
    // opaque. A wrong digit count, a digit that is not hexadecimal, an unknown name and empty text
    // give no colour.
    const Case cases[] = {{"#f00", Color32{255, 0, 0, 255}},
                          {"#F008", Color32{255, 0, 0, 136}},
                          {"#3AAFA9", Color32{58, 175, 169, 255}},
                          {"#3aafa940", Color32{58, 175, 169, 64}},
                          {"red", Color32{255, 0, 0, 255}},
                          {"Orange", Color32{255, 165, 0, 255}},
                          {"lightblue", Color32{173, 216, 230, 255}},
                          {"#12345", std::nullopt},
                          {"#GG0000", std::nullopt},
                          {"chartreuse", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseRichTextColor(c.text);
        // Must stop on a mismatch, since c.expected is dereferenced below whenever parsing
        // succeeded.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(ToColor32(*parsed), *c.expected);
        }
    }
}

// A written colour belongs to a character index and overrides the text's colour. It outlives
// changes of size and width, but not a change of text, after which the index may mean another
// character.
TEST_F(TextTest, CharacterColoursSurviveRelayoutUntilTheTextChanges) {
    Text* t = Make("CAT DOG");
    t->SetColor({0, 0, 0, 1});
    EXPECT_EQ(t->GetCharacterColor(4), (Color32{0, 0, 0, 255}));
    Color32 c = t->GetCharacterColor(4);
    // 0.35 * 255 is 89.25, which becomes 89.
    c.a = ToByte(0.35f);
    t->SetCharacterColor(4, c);
    EXPECT_EQ(t->GetCharacterColor(4), (Color32{0, 0, 0, 89}));
    t->SetCharacterColor(0, {255, 255, 255, 255});

    t->GetObject().Rect().SetSizeDelta({100, 400});  // relayout with wrapping
    t->SetFontSize(60);
    EXPECT_EQ(t->GetCharacterColor(4), (Color32{0, 0, 0, 89}));
    EXPECT_EQ(t->GetCharacterColor(0), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(t->GetCharacterColor(1), (Color32{0, 0, 0, 255}));
    t->SetColor({1, 0, 0, 1});  // unwritten characters follow the text colour
    EXPECT_EQ(t->GetCharacterColor(1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t->GetCharacterColor(0), (Color32{255, 255, 255, 255}));

    // An index past the end writes nothing, and reading a negative one gives a default colour, so
    // callers need no range check.
    t->SetCharacterColor(99, {1, 2, 3, 4});  // ignored
    EXPECT_EQ(t->GetCharacterColor(-1), Color32{});

    // The first seven characters are the same as before, yet their written colours are dropped.
    t->SetText("CAT DOG EMU");
    EXPECT_EQ(t->GetCharacterColor(0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t->GetCharacterColor(4), (Color32{255, 0, 0, 255}));
}

// Setters only mark the layout stale; the next read rebuilds it and raises the version by one.
// That is why Characters() is called before each check that expects a higher version.
TEST_F(TextTest, LayoutIsRecomputedOnlyWhenSomethingChanged) {
    Text* t = Make("CAT");
    t->Characters();
    int version = t->LayoutVersion();
    t->Characters();
    t->PreferredWidth();
    // Setting the same text again must not count as a change.
    t->SetText("CAT");
    EXPECT_EQ(t->LayoutVersion(), version);
    t->SetText("DOG");
    t->Characters();
    EXPECT_EQ(t->LayoutVersion(), version + 1);
    t->GetObject().Rect().SetSizeDelta({300, 400});
    t->Characters();
    EXPECT_EQ(t->LayoutVersion(), version + 2);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = Make("A fairly long sentence that has to wrap", {400, 120});
    t->SetAutoSize(true);
    t->SetFontSizeRange(10, 200);
    float s = t->ComputedFontSize();
    EXPECT_GT(s, 10);
    EXPECT_LT(s, 200);
    EXPECT_LE(t->PreferredHeight(), 120 + 1e-2f);
    EXPECT_EQ(t->Characters()[0].pointSize, s);
    // The size is now chosen from the range alone, so the text's own size must have no effect.
    t->SetFontSize(s + 1);  // the text's own size does not matter while fitting
    EXPECT_EQ(t->ComputedFontSize(), s);
    // A different upper limit may make the search settle on a slightly different value, hence the
    // tolerance of 0.05.
    t->SetFontSizeRange(10, s + 2);
    EXPECT_NEAR(t->ComputedFontSize(), s, 0.05f);

    Text* small = Make("Hi", {1000, 1000});
    small->SetAutoSize(true);
    small->SetFontSizeRange(10, 72);
    // When even the largest size fits, the upper limit is returned exactly.
    EXPECT_EQ(small->ComputedFontSize(), 72);
}

TEST_F(TextTest, TruncatedLinesAreHidden) {
    // Newlines take indices 1 and 3, so index 4 is C on the third line, which a height of 70
    // cannot hold at size 50.
    Text* t = Make("A\nB\nC", {300, 70});
    t->SetOverflow(TextOverflow::Truncate);
    const auto& ch = t->Characters();
    EXPECT_TRUE(ch[0].isVisible);
    EXPECT_FALSE(ch[4].isVisible);
    t->SetOverflow(TextOverflow::Overflow);
    EXPECT_TRUE(t->Characters()[4].isVisible);
}

TEST_F(TextTest, MissingFontIsLoggedOnceAndFallsBack) {
    // Set up before the texts so that it is already capturing when the missing font is first
    // looked up.
    LogCapture log;
    Text* a = Make("CAT");
    a->SetFont("NoSuchFont");
    Text* b = Make("CAT");
    b->SetFont("NoSuchFont");
    EXPECT_TRUE(a->Characters()[0].isVisible);
    b->Characters();
    int errors = 0;
    // Each match adds 1. Two texts ask for the same missing font, but only one error may result.
    for (auto& e : log.Errors()) errors += e.find("Fonts/NoSuchFont") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(TextTest, BoldStyleUsesTheBoldFace) {
    Text* t = Make("C");
    t->SetBold(true);
    EXPECT_NEAR(t->Characters()[0].advance, Advance('C', 50, "Roboto-Bold"), 1e-3f);
    EXPECT_TRUE(t->Characters()[0].bold);
}

TEST_F(TextTest, TabsAndControlCharactersDrawNothing) {
    Text* t = Make("a\tb\rc");
    const auto& ch = t->Characters();
    ASSERT_EQ(ch.size(), 5u);
    EXPECT_FALSE(ch[1].isVisible);
    // A tab is a fixed advance of four spaces, not a jump to a tab stop.
    EXPECT_NEAR(ch[1].advance, 4 * Advance(' ', 50), 1e-3f);
    EXPECT_FALSE(ch[3].isVisible);
    // A carriage return keeps its index but takes no width, so indices still match the text.
    EXPECT_EQ(ch[3].advance, 0);
    EXPECT_TRUE(ch[4].isVisible);
}

TEST_F(TextTest, Utf8AndInvalidBytes) {
    EXPECT_EQ(Make("Ä€")->VisibleText(), U"Ä€");
    // The literal is split because the b would otherwise be read as another digit of the \xff
    // escape.
    EXPECT_EQ(Make(std::string("a\xff") + "b")->VisibleText(), U"a\uFFFDb");
    // These are the first two bytes of a three-byte sequence; each becomes its own replacement
    // character.
    EXPECT_EQ(Make(std::string("a\xe2\x82"))->VisibleText(), U"a\uFFFD\uFFFD");
}

}  // namespace
}  // namespace gf
