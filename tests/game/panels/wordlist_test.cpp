/*
 * Exercises a word list panel and its title: how the words become one text, which character
 * indexes each word owns, and how letters are recoloured, highlighted and animated. Tests that
 * need words put them into the shared map with AddWords and pass that map to Initialize first,
 * because the later calls find a word's letters through its FirstCharacterIndex. Animations
 * advance only as the engine is stepped, so the tests sample them at known moments such as half
 * time and just past the end. Expected sizes and distances are worked out from the text's own
 * character boxes or from the config, not written as fixed pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/tween/tweens.h"
#include "game/panels/panel_fixture.h"

namespace gf {
namespace {

using test::WordlistTest;

// A word starts where the previous one ended plus one separator: "CAT " takes four characters, so
// DOG starts at 4 and EMU at 8.
TEST_F(WordlistTest, TextJoinsTheWordsWithSingleSpacesInMapOrder) {
    struct Case {
        std::vector<std::string> words;
        std::string text;
    } cases[] = {
        {{"CAT", "DOG", "EMU"}, "CAT DOG EMU"},
        {{"SOLO"}, "SOLO"},
        {{}, ""},
        // An empty word still takes its separator, or every later word's index would be one off.
        {{"", "DOG"}, " DOG"},
        {{"CAT", "", "EMU"}, "CAT  EMU"},
    };
    for (const Case& c : cases) {
        // The map is shared by all the cases, so without clearing it a case would also join the
        // words of the cases before it.
        words.Clear();
        AddWords(c.words);
        EXPECT_EQ(Wordlist::GenerateText(words), c.text);
    }

    words.Clear();
    AddWords({"CAT", "DOG", "EMU"});
    wordlist->Initialize("Animals", {0.2f, 0.4f, 0.8f, 1}, words);
    EXPECT_EQ(text->GetText(), "CAT DOG EMU");
    EXPECT_EQ(titleText->GetText(), "Animals");
    EXPECT_EQ(title->GetRefs().panelImage->GetColor(), Color(0.2f, 0.4f, 0.8f, 1));
    const struct {
        const char* word;
        int first;
        char32_t letter;
    } firsts[] = {{"CAT", 0, U'C'}, {"DOG", 4, U'D'}, {"EMU", 8, U'E'}};
    // Reading the letter at the index ties FirstCharacterIndex to the text as laid out, not just
    // to the arithmetic of the joined string.
    for (const auto& f : firsts) {
        EXPECT_EQ(W(f.word).FirstCharacterIndex, f.first);
        EXPECT_EQ(text->VisibleText()[f.first], f.letter);
    }

    wordlist->Terminate();
    EXPECT_EQ(text->GetText(), "");
}

TEST_F(WordlistTest, WordAlphaAndColourAreWrittenAsBytesOnTheWordsCharactersOnly) {
    AddWords({"CAT", "DOG", "EMU"});
    wordlist->Initialize("Animals", Color::White(), words);
    // Alpha is clamped to 0..1 and then rounded to the nearest byte: 0.35 * 255 = 89.25 gives 89,
    // 0.5 * 255 = 127.5 gives 128, while 1.4 and -0.2 end at 255 and 0.
    const struct {
        float alpha;
        std::uint8_t byte;
    } cases[] = {{0.35f, 89}, {0.5f, 128}, {1.0f, 255}, {0.0f, 0}, {1.4f, 255}, {-0.2f, 0}};
    for (const auto& c : cases) {
        wordlist->SetWordAlpha(W("DOG"), c.alpha);
        // DOG owns characters 4 to 6. The separators at 3 and 7 are checked below, so a write that
        // runs one too far on either side shows.
        for (int i = 4; i < 7; ++i)
            EXPECT_EQ(text->GetCharacterColor(i), (Color32{0, 0, 0, c.byte})) << c.alpha;
        EXPECT_EQ(text->GetCharacterColor(3).a, 255);
        EXPECT_EQ(text->GetCharacterColor(7).a, 255);
    }

    // A found word turns black, then takes the found alpha, keeping its colour.
    wordlist->SetWordColor(W("EMU"), {1, 0.5f, 0, 1});
    // Colour channels round as alpha does, so 0.5 becomes 128 here too.
    EXPECT_EQ(text->GetCharacterColor(8), (Color32{255, 128, 0, 255}));
    wordlist->SetWordColor(W("EMU"), Color::Black());
    wordlist->SetWordAlpha(W("EMU"), config.wordlist.wordFoundAlpha);
    EXPECT_EQ(text->GetCharacterColor(10), (Color32{0, 0, 0, ToByte(config.wordlist.wordFoundAlpha)}));
    // Character 2 is the T of CAT, a word no call here has touched.
    EXPECT_EQ(text->GetCharacterColor(2), (Color32{0, 0, 0, 255}));
}

TEST_F(WordlistTest, CharacterWorldPositionIsTheCentreOfItsBoxEvenAcrossWrappedLines) {
    listObject->Rect().SetSizeDelta({300, 300});  // narrow: the words wrap onto several lines
    AddWords({"CAT", "DOG", "EMU", "OWL"});
    wordlist->Initialize("Animals", Color::White(), words);
    // The premise of the test: on a single line, the checks below would say nothing about wrapped
    // words.
    ASSERT_GT(text->LineCount(), 1);
    for (const Word* word : words.ConstWords()) {
        for (int i = 0; i < 3; ++i) {
            int index = word->FirstCharacterIndex + i;
            const CharacterInfo& info = text->Characters()[index];
            // Makes sure the index belongs to the expected letter before boxes are compared; a
            // shifted index would otherwise pass, as both sides of the comparison use it.
            ASSERT_EQ(info.character, static_cast<char32_t>(word->Value.value[i]));
            // The centre in the text's own space: a box from 10 to 30 across and 0 to 40 up has
            // its centre at (20, 20).
            Vec3 local{(info.bottomLeft.x + info.bottomRight.x) / 2, (info.bottomLeft.y + info.topLeft.y) / 2,
                       0};
            Vec3 world = wordlist->GetCharacterWorldPosition(index);
            EXPECT_EQ(world, text->Rect().TransformPoint(local));
        }
    }
    Vec3 before = wordlist->GetCharacterWorldPosition(0);
    listObject->Rect().SetAnchoredPosition({0, 600});
    // The position is worked out at each call, so it follows the list when the list moves after
    // Initialize.
    EXPECT_FLOAT_EQ(wordlist->GetCharacterWorldPosition(0).y, before.y + 100);
}

TEST_F(WordlistTest, HighlightWordPutsABarBehindTheWordAndWhitensIt) {
    AddWords({"CAT", "DOG", "EMU"});
    wordlist->Initialize("Animals", Color::White(), words);
    // A deep blue: white letters read on it (a pastel one would keep the slate).
    Color sky{0.05f, 0.46f, 0.75f, 1.0f};
    Highlight* bar = wordlist->HighlightWord(W("DOG"), sky);
    ASSERT_NE(bar, nullptr);

    // The limits start far outside any letter, so the first box replaces them all and the loop
    // leaves the bounds of the whole word.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 4; i < 7; ++i) {
        const CharacterInfo& info = text->Characters()[i];
        minX = std::min(minX, info.bottomLeft.x);
        minY = std::min(minY, info.bottomLeft.y);
        maxX = std::max(maxX, info.topRight.x);
        maxY = std::max(maxY, info.topRight.y);
        EXPECT_EQ(text->GetCharacterColor(i), (Color32{255, 255, 255, 255}));
    }
    // The bar is 32 wider and 24 taller than the letters' bounds.
    float width = maxX - minX + 32, height = maxY - minY + 24;
    EXPECT_EQ(bar->GetObject().Parent(), listObject);
    // Siblings are drawn in order, so index 0 keeps the bar beneath the list's other children.
    EXPECT_EQ(bar->GetObject().SiblingIndex(), 0u);
    EXPECT_EQ(bar->Rect().Size(), Vec2(width, height));
    Vec3 p = bar->Rect().LocalPosition();
    // Half the padded width less half the padding is the letters' own middle: for letters from 100
    // to 200 the width is 132, and 100 + 66 - 16 = 150.
    EXPECT_FLOAT_EQ(p.x, minX + 0.5f * width - 16);
    // Vertically a quarter of the height is used: for letters from 0 to 40 the height is 64, and 0
    // + 16 - 12 = 4.
    EXPECT_FLOAT_EQ(p.y, minY + 0.25f * height - 12);
    EXPECT_EQ(bar->GetColor(), sky);
    EXPECT_EQ(text->GetCharacterColor(0), (Color32{0, 0, 0, 255}));
}

TEST_F(WordlistTest, OffsetsFromTheMiddleAreSymmetricAndAnEvenMiddleFails) {
    // The offset is index - (count - 1) / 2: for four letters the first gets 0 - 1.5 = -1.5 and
    // the last 3 - 1.5 = 1.5. Odd counts have a letter at exactly 0, even ones do not.
    const struct {
        int count;
        std::vector<float> offsets;
    } cases[] = {
        {1, {0}},
        {2, {-0.5f, 0.5f}},
        {4, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {5, {-2, -1, 0, 1, 2}},
        {7, {-3, -2, -1, 0, 1, 2, 3}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_FLOAT_EQ(Wordlist::OffsetFromMiddle(i, c.count), c.offsets[i]) << c.count;
    EXPECT_EQ(Wordlist::GetMiddleIndex(5), 2);
    // Caught by hand because the message is checked as well as the type. ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        Wordlist::GetMiddleIndex(4);
        ADD_FAILURE() << "an even count has no middle index";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "4 is even");
    }
}

// The punch hides the word behind loose copies that swell out from its middle and settle back.
// The copies are hidden, not destroyed, when it ends, and the next punch shows them again.
TEST_F(WordlistTest, PunchWordSwellsLooseCopiesFromTheMiddleThenRestoresTheWord) {
    AddWords({"CAT", "A", "EMU"});
    wordlist->Initialize("Animals", Color::White(), words);
    Step();
    // Only active children count, so copies that were hidden for reuse are not taken for shown
    // ones.
    auto shownCopies = [&] {
        std::vector<Object*> shown;
        for (const auto& child : listObject->Children())
            if (child->Name() == "Character" && child->ActiveSelf()) shown.push_back(child.get());
        return shown;
    };
    // Taken before the first punch, so the totals below measure just the copies that punches add.
    const std::size_t childrenBefore = listObject->ChildCount();
    for (const char* name : {"CAT", "A", "EMU"}) {
        SCOPED_TRACE(name);
        const Word& word = W(name);
        int n = Wordlist::CharacterLength(word);
        auto punch = wordlist->PunchWord(word);
        std::vector<Object*> copies = shownCopies();
        ASSERT_EQ(copies.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The last children of the list, in the word's order: drawn above all the list holds.
            EXPECT_EQ(copies[i], listObject->Child(listObject->ChildCount() - n + i));
            EXPECT_EQ(copies[i]->GetComponent<Text>()->GetText(), word.Value.value.substr(i, 1));
            // Each copy starts exactly over the letter it stands for, and that letter has alpha 0,
            // so the swap does not show as a jump or a doubled letter.
            EXPECT_EQ(copies[i]->Rect().WorldPosition(),
                      wordlist->GetCharacterWorldPosition(word.FirstCharacterIndex + i));
            EXPECT_EQ(copies[i]->Rect().LocalScale(), Vec3(1, 1, 1));
            EXPECT_EQ(text->GetCharacterColor(word.FirstCharacterIndex + i).a, 0);
        }
        // Recorded before time moves on, because the spread is judged against each copy's own
        // starting place.
        std::vector<float> startX;
        for (Object* copy : copies) startX.push_back(copy->Rect().LocalPosition().x);

        // Half the duration is the top of the swell, where the scale reaches wordFoundScaleSize.
        StepSeconds(config.wordlist.wordFoundScaleDuration * 0.5);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(copies[i]->Rect().LocalScale().x, config.wordlist.wordFoundScaleSize, 0.02f);
            float moved = copies[i]->Rect().LocalPosition().x - startX[i];
            // For CAT the offsets are -1, 0 and 1: C moves left, A stays and T moves right. The
            // one-letter word has offset 0 and only grows.
            float offset = Wordlist::OffsetFromMiddle(i, n);
            if (offset == 0)
                EXPECT_FLOAT_EQ(moved, 0) << i;
            else
                EXPECT_EQ(moved > 0, offset > 0) << i;
        }
        // The extra 0.05 seconds carries the punch past its end even if the steps do not land on
        // it exactly.
        StepSeconds(config.wordlist.wordFoundScaleDuration * 0.5 + 0.05);
        EXPECT_FALSE(punch.IsActive());
        // The word comes back on the frame after the punch is over, so one more step is needed
        // before looking.
        Step();
        EXPECT_TRUE(shownCopies().empty());
        for (int i = 0; i < n; ++i) EXPECT_EQ(text->GetCharacterColor(word.FirstCharacterIndex + i).a, 255);
    }
    // Copies for the longest word (three letters) are made at the first punch and serve every punch.
    EXPECT_EQ(listObject->ChildCount(), childrenBefore + 3);

    // A punch killed halfway takes its copies away on the next frame, as one that ends does.
    auto punch = wordlist->PunchWord(W("CAT"));
    StepSeconds(config.wordlist.wordFoundScaleDuration * 0.25);
    punch.Kill();
    Step();
    EXPECT_TRUE(shownCopies().empty());
    // Two punches at once each get their own copies.
    wordlist->PunchWord(W("CAT"));
    wordlist->PunchWord(W("EMU"));
    EXPECT_EQ(shownCopies().size(), 6u);
    // CAT takes the three hidden copies, and EMU needs three new ones because those are in use: 3
    // + 3 = 6.
    EXPECT_EQ(listObject->ChildCount(), childrenBefore + 6);
}

// Each loose letter spreads by d = s * 0.5 * (0.15 * width) * offset at the swell and returns to
// where it started, at scale 1, when it settles.
TEST_F(WordlistTest, ScaleAnimationSpreadsByItsOffsetAndSettlesWhereItStarted) {
    const float s = config.wordlist.wordFoundScaleSize;
    const float half = config.wordlist.wordFoundScaleDuration * 0.5f;
    // Covers both ends of an odd and of an even word, an exact middle, and a letter alone; the
    // last two must not move sideways.
    const struct { int index, count; } cases[] = {{0, 5}, {4, 5}, {2, 5}, {0, 4}, {3, 4}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        Text* letter = wordlist->GenerateCharacter({0, 0, 0}, "A");
        Vec3 start = letter->Rect().LocalPosition();
        // With s at 1.5 and a letter 40 wide, the first of five has offset -2 and moves 1.5 * 0.5
        // * 6 * -2 = -9.
        float d = s * 0.5f * (letter->Rect().Size().x * 0.15f) * Wordlist::OffsetFromMiddle(c.index, c.count);
        auto animation = wordlist->GetScaleAnimation(*letter, c.index, c.count);
        StepSeconds(half);
        EXPECT_NEAR(letter->Rect().LocalPosition().x - start.x, d, 0.05f);
        EXPECT_NEAR(letter->Rect().LocalScale().z, s, 0.02f);
        StepSeconds(half + 0.05);
        EXPECT_FALSE(animation.IsActive());
        // The way back is a movement too, so it is compared with a small tolerance, while the
        // scale must be exactly 1 again.
        EXPECT_NEAR(letter->Rect().LocalPosition().x, start.x, 1e-3f);
        EXPECT_EQ(letter->Rect().LocalScale(), Vec3(1, 1, 1));
        letter->GetObject().Destroy();
        Step();
    }
}

TEST_F(WordlistTest, IntroGrowsListAndTitleAndOutroSlidesThemApart) {
    Step();
    EXPECT_EQ(listObject->Rect().LocalScale(), Vec3(0, 0, 0));
    EXPECT_EQ(title->Rect().LocalScale(), Vec3(0, 0, 0));
    // Both are put off to the sides, as the outro leaves them, so the intro has something to bring
    // back.
    listObject->Rect().SetLocalPosition({1500, 500, 0});
    title->Rect().SetLocalPosition({-1500, 700, 0});

    // As the game plays it: a sequence scaled so one unit lasts intro.duration seconds.
    auto intro = Tweens::NewSequence(*engine);
    intro->Insert(0, wordlist->GetIntroAnimation());
    intro->SetTimeScale(1.0f / config.intro.duration);
    // Checked before any step: adding the intro already centres both in x and leaves y alone, and
    // only the scale is left to animate.
    EXPECT_EQ(listObject->Rect().LocalPosition(), Vec3(0, 500, 0));
    EXPECT_EQ(title->Rect().LocalPosition(), Vec3(0, 700, 0));
    StepSeconds(config.intro.duration * 0.5);
    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75.
    EXPECT_GT(listObject->Rect().LocalScale().x, 0.5f);  // out-quad is past half at half time
    EXPECT_LT(listObject->Rect().LocalScale().x, 1.0f);
    StepSeconds(config.intro.duration * 0.5 + 0.02);
    EXPECT_TRUE(intro.IsComplete());
    EXPECT_EQ(listObject->Rect().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(title->Rect().LocalScale(), Vec3(1, 1, 1));

    auto outro = Tweens::NewSequence(*engine);
    outro->Insert(0, wordlist->GetOutroAnimation());
    outro->SetTimeScale(1.0f / config.outro.duration);
    // Stops 0.05 seconds short of the end, and the next 0.07 goes 0.02 past it, so the outro can
    // be neither much shorter nor longer than configured.
    StepSeconds(config.outro.duration - 0.05);
    EXPECT_FALSE(outro.IsComplete());
    StepSeconds(0.07);
    EXPECT_TRUE(outro.IsComplete());
    EXPECT_FLOAT_EQ(listObject->Rect().LocalPosition().x, 1500);
    EXPECT_FLOAT_EQ(title->Rect().LocalPosition().x, -1500);
    EXPECT_FLOAT_EQ(listObject->Rect().LocalPosition().y, 500);
}

TEST_F(WordlistTest, BoardResizeCopiesOnlyTheHorizontalOffsets) {
    RectTransform& own = listObject->Rect();
    // Anchored to the parent's top edge, so the y offsets count down from there: -580 to -280 is a
    // band 300 high.
    own.SetAnchors({0, 1}, {1, 1});
    own.SetOffsetMin({10, -580});
    own.SetOffsetMax({-10, -280});
    Object* boardObject = canvas->CreateChild("Board");
    RectTransform& board = boardObject->Rect();
    board.Stretch();
    board.SetOffsetMin({45, 300});
    board.SetOffsetMax({-45, 0});

    // The board's x offsets of 45 and -45 replace 10 and -10, while its y offsets of 300 and 0
    // must not reach the list, which would lose its height.
    wordlist->OnBoardResize(board);
    EXPECT_EQ(own.OffsetMin(), Vec2(45, -580));
    EXPECT_EQ(own.OffsetMax(), Vec2(-45, -280));
}

TEST_F(WordlistTest, TitlePillFollowsTheTextsPreferredSizeOnlyWhenTheTextChanges) {
    title->SetText("Ocean life");
    Vec2 preferred = titleText->PreferredSize();
    ASSERT_GT(preferred.x, 0);
    EXPECT_EQ(title->Rect().Size(), Vec2(preferred.x + 80, preferred.y + 24));

    // A deliberately wrong size serves as a marker: it survives setting the same text again, and a
    // new text replaces it.
    title->Rect().SetSizeDelta({10, 10});
    title->SetText("Ocean life");
    EXPECT_EQ(title->Rect().Size(), Vec2(10, 10));
    title->SetText("Space");
    EXPECT_EQ(title->Rect().Size(),
              Vec2(titleText->PreferredWidth() + 80, titleText->PreferredHeight() + 24));
}

}  // namespace
}  // namespace gf
