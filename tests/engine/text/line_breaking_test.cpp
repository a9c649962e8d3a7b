#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/text/font_face.h"
#include "engine/text/font_library.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Line breaking of lists of single words: wide spaces, whole words and even lines.
class LineBreakingTest : public test::EngineTest {
protected:
    Text* Make(const std::string& s, float width, float fontSize = 50) {
        Object* o = Create("Text");
        o->Rect().SetSizeDelta({width, 2000});
        auto* t = o->AddComponent<Text>();
        t->SetFont("Roboto-Bold");
        t->SetFontSize(fontSize);
        t->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        t->SetText(s);
        return t;
    }
    float Advance(char32_t c, float size) {
        FontFace& f = *FontLibrary::Of(*engine).Find("Roboto-Bold");
        return f.Metrics(c).advance * size / f.UnitsPerEm();
    }
    float WordWidth(const std::string& word, float size = 50) {
        float w = 0;
        for (char c : word) w += Advance(static_cast<unsigned char>(c), size);
        return w;
    }

    struct Word {
        int first = 0, length = 0;
    };
    static std::vector<Word> Words(const std::string& s) {
        std::vector<Word> out;
        for (int i = 0, n = static_cast<int>(s.size()); i < n;) {
            if (s[i] == ' ') {
                ++i;
                continue;
            }
            int j = i;
            while (j < n && s[j] != ' ') ++j;
            out.push_back({i, j - i});
            i = j;
        }
        return out;
    }
    // Left and right ends of each line's words (trailing spaces left out).
    static std::vector<std::pair<float, float>> LineExtents(Text& t) {
        std::map<int, std::pair<float, float>> lines;
        for (const CharacterInfo& c : t.Characters()) {
            if (c.character == ' ') continue;
            auto [it, fresh] = lines.try_emplace(c.line, c.origin.x, c.origin.x + c.advance);
            if (!fresh) {
                it->second.first = std::min(it->second.first, c.origin.x);
                it->second.second = std::max(it->second.second, c.origin.x + c.advance);
            }
        }
        std::vector<std::pair<float, float>> out;
        for (auto& [line, extent] : lines) out.push_back(extent);
        return out;
    }
    static float Widest(Text& t) {
        float w = 0;
        for (auto [l, r] : LineExtents(t)) w = std::max(w, r - l);
        return w;
    }
    static std::vector<int> WordsPerLine(Text& t, const std::vector<Word>& words) {
        std::vector<int> out(t.LineCount(), 0);
        for (const Word& w : words) ++out.at(t.Characters()[w.first].line);
        return out;
    }
};

std::string Join(const std::vector<std::string>& words) {
    std::ostringstream out;
    for (std::size_t i = 0; i < words.size(); ++i) out << (i ? " " : "") << words[i];
    return out.str();
}

TEST_F(LineBreakingTest, WordSpacingWidensOnlyTheSpaces) {
    const struct {
        float ems;
    } cases[] = {{0}, {0.5f}, {1}, {-5}};  // a negative spacing can shrink a space to nothing, no further
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ems);
        Text* t = Make("CAT DOG\u00A0EMU", 5000);
        t->SetWordSpacing(c.ems);
        const auto& ch = t->Characters();
        float space = std::max(0.0f, Advance(' ', 50) + c.ems * 50.0f);
        EXPECT_NEAR(ch[3].advance, space, 1e-3f);
        EXPECT_NEAR(ch[7].advance, std::max(0.0f, Advance(0xA0, 50) + c.ems * 50.0f), 1e-3f);
        EXPECT_NEAR(ch[0].advance, Advance('C', 50), 1e-3f);
        EXPECT_NEAR(ch[4].origin.x - ch[2].origin.x, Advance('T', 50) + space, 1e-3f);
    }
    // The spacing scales with the size the text is drawn at.
    Text* big = Make("A B", 5000, 100);
    big->SetWordSpacing(0.5f);
    EXPECT_NEAR(big->Characters()[1].advance, Advance(' ', 100) + 50, 1e-3f);
}

// Greedy lines fill up from the top and may leave one word alone at the bottom; balanced lines keep
// the same number of lines and spread the words over them. Words are never cut.
TEST_F(LineBreakingTest, BalancedLinesKeepTheLineCountNarrowTheBlockAndNeverCutAWord) {
    const std::vector<std::string> twelve{"VENUS",   "MERCURY", "GIANT", "PLUTO", "AXIS",   "EARTH",
                                          "JUPITER", "GAS",     "SKY",   "DWARF", "URANUS", "RING"};
    std::vector<std::string> thirteen = twelve;
    thirteen.push_back("STAR");
    const std::vector<std::string> fourteen{"DAFFODIL", "BLUEBELL", "SUNFLOWER", "POPPY", "VIOLET",
                                            "TULIP",    "GATE",     "SPADE",     "LAWN",  "LILY",
                                            "POND",     "LAVENDER", "ROSE",      "FENCE"};
    const std::vector<std::string> long_words{"ACCORDION", "TRUMPET",   "CLARINET",
                                              "XYLOPHONE", "HARMONICA", "OBOE"};
    const struct Case {
        const char* name;
        std::vector<std::string> words;
        float width;
    } cases[] = {
        {"twelve", twelve, 900},
        {"thirteen", thirteen, 900},
        {"fourteen", fourteen, 900},
        {"fourteen narrow", fourteen, 420},
        {"long words", long_words, 700},
        {"long words narrow", long_words, 0},  // barely wider than the longest word
        {"one word", {"HELICOPTER"}, 900},
        {"two words", {"CAT", "DOG"}, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = Join(c.words);
        auto words = Words(s);
        float longest = 0;
        for (const std::string& w : c.words) longest = std::max(longest, WordWidth(w));
        float width = c.width == 0 ? longest + 10 : c.width;
        Text* greedy = Make(s, width);
        greedy->SetWordSpacing(0.6f);
        greedy->SetKeepWordsWhole(true);
        Text* balanced = Make(s, width);
        balanced->SetWordSpacing(0.6f);
        balanced->SetKeepWordsWhole(true);
        balanced->SetBalancedLines(true);

        ASSERT_EQ(balanced->LineCount(), greedy->LineCount());
        EXPECT_LE(Widest(*balanced), Widest(*greedy) + 1e-3f);
        EXPECT_LE(Widest(*balanced), width + 1e-3f);
        // No layout with as few lines is narrower: greedy wrapping a unit narrower needs another line
        // (unless that is narrower than a word, which then overflows on a line of its own).
        if (balanced->LineCount() > 1 && Widest(*balanced) - 1 >= longest) {
            Text* tighter = Make(s, Widest(*balanced) - 1);
            tighter->SetWordSpacing(0.6f);
            tighter->SetKeepWordsWhole(true);
            EXPECT_GT(tighter->LineCount(), balanced->LineCount());
        }
        for (const Word& w : words) {
            const auto& ch = balanced->Characters();
            for (int k = 1; k < w.length; ++k) EXPECT_EQ(ch[w.first + k].line, ch[w.first].line) << w.first;
        }
        // Lines stay centred in the rectangle.
        float centre = balanced->GetObject().Rect().GetRect().x + width / 2;
        for (auto [l, r] : LineExtents(*balanced)) EXPECT_NEAR((l + r) / 2, centre, 1e-2f);
        // Nothing is left alone at the bottom when there are words enough to share it.
        auto perLine = WordsPerLine(*balanced, words);
        if (perLine.size() > 1 && words.size() >= 2 * perLine.size()) {
            EXPECT_GE(perLine.back(), 2);
        }
    }
}

// Each paragraph is balanced on its own: a long first line (a dialog's title) keeps its line, and
// the body below it does not end on a lone word because the title is wide.
TEST_F(LineBreakingTest, BalancedLinesBalanceEachParagraphOnItsOwn) {
    const std::string title = "NEW BOOSTER LIGHTNING";
    const std::string body = "LIGHTNING STRIKES THE BOARD AND SHOWS THE FIRST LETTERS OF FIVE WORDS";
    const float width = WordWidth(title) + 20;
    Text* text = Make(title + "\n" + body, width);
    text->SetKeepWordsWhole(true);
    text->SetBalancedLines(true);
    const auto& ch = text->Characters();
    for (std::size_t i = 0; i < title.size(); ++i) EXPECT_EQ(ch[i].line, 0) << i;
    // The body alone, balanced in the same width, breaks the same way.
    Text* alone = Make(body, width);
    alone->SetKeepWordsWhole(true);
    alone->SetBalancedLines(true);
    ASSERT_EQ(text->LineCount(), alone->LineCount() + 1);
    const auto& a = alone->Characters();
    for (std::size_t i = 0; i < body.size(); ++i)
        EXPECT_EQ(ch[title.size() + 1 + i].line, a[i].line + 1) << i;
    auto perLine = WordsPerLine(*alone, Words(body));
    EXPECT_GE(perLine.back(), 2);
}

TEST_F(LineBreakingTest, WholeWordsOverflowANarrowLineInsteadOfBreaking) {
    std::string s = "CAT HELICOPTER DOG";
    float helicopter = WordWidth("HELICOPTER");
    Text* cut = Make(s, helicopter / 2);
    EXPECT_NE(cut->Characters()[4].line, cut->Characters()[13].line);  // the default cuts a long word

    for (bool balance : {false, true}) {
        SCOPED_TRACE(balance);
        Text* t = Make(s, helicopter / 2);
        t->SetKeepWordsWhole(true);
        t->SetBalancedLines(balance);
        const auto& ch = t->Characters();
        EXPECT_EQ(t->LineCount(), 3);
        EXPECT_EQ(ch[4].line, 1);
        EXPECT_EQ(ch[13].line, 1);
        EXPECT_NEAR(Widest(*t), helicopter, 1e-3f);
    }

    // Best fit shrinks the text until the long word fits its line.
    Text* fit = Make(s, helicopter / 2);
    fit->SetKeepWordsWhole(true);
    fit->SetAutoSize(true);
    fit->SetFontSizeRange(10, 50);
    EXPECT_LT(fit->ComputedFontSize(), 26);
    EXPECT_LE(Widest(*fit), helicopter / 2 + 1e-2f);
    EXPECT_EQ(fit->Characters()[4].line, fit->Characters()[13].line);
}

TEST_F(LineBreakingTest, ChangingTheBreakingSettingsLaysTheTextOutAgain) {
    Text* t = Make("ONE TWO THREE FOUR FIVE SIX SEVEN", 600);
    float pen = t->Characters()[4].origin.x;
    int version = t->LayoutVersion();
    t->SetWordSpacing(1);
    EXPECT_NE(t->Characters()[4].origin.x, pen);
    t->SetKeepWordsWhole(true);
    t->SetBalancedLines(true);
    t->Characters();
    EXPECT_EQ(t->LayoutVersion(), version + 2);
    t->SetBalancedLines(true);  // unchanged: no new layout
    t->Characters();
    EXPECT_EQ(t->LayoutVersion(), version + 2);
}

TEST_F(LineBreakingTest, ParagraphSpacingOpensOnlyTheLineBreaksOfTheText) {
    // "TITLE" ends in a line break; the body wraps onto a second line by itself.
    const std::string text = "TITLE\nONE TWO THREE FOUR FIVE SIX SEVEN EIGHT";
    auto baselines = [](Text& t) {
        std::map<int, float> lines;
        for (const CharacterInfo& c : t.Characters())
            if (c.isVisible) lines[c.line] = c.origin.y;
        std::vector<float> out;
        for (auto& [line, y] : lines) out.push_back(y);
        return out;
    };
    Text* plain = Make(text, 600);
    Text* spaced = Make(text, 600);
    spaced->SetParagraphSpacing(0.5f);
    std::vector<float> a = baselines(*plain), b = baselines(*spaced);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NEAR((a[0] - a[1]) + 25, b[0] - b[1], 0.01f) << "half an em more after the title";
    EXPECT_NEAR(a[1] - a[2], b[1] - b[2], 0.01f) << "a wrapped line keeps its spacing";
    EXPECT_NEAR(spaced->PreferredHeight(), plain->PreferredHeight() + 25, 0.01f);
}

}  // namespace
}  // namespace gf
