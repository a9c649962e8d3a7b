/*
 * Feeds small JSON texts to the tutorial collection parser and checks which key and step entries
 * come out and what is logged. The string helpers nest: a step object goes into a pair, and the
 * pairs go into the "_data" array that each test writes around them. The tests cover lookup by
 * key, empty collections, malformed input and null texts. Bad input is expected to give a smaller
 * collection and a log entry, so every test can use the returned pointer directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "tutorial/tutorial_collection_data.h"

namespace gf {
namespace {

std::shared_ptr<const TutorialCollectionData> Read(const std::string& text) {
    return TutorialCollectionData::Parse(text, "Tutorials/test");
}

// Both arguments are pasted in unescaped. Steps must already be JSON objects joined by commas, and
// an empty string gives an empty "_steps" array.
std::string Pair(const std::string& key, const std::string& steps) {
    return R"({"key":")" + key + R"(","value":{"_steps":[)" + steps + "]}}";
}

// With "_button" empty and a word given, the result counts as a word step. The numbers 1 to 4 all
// differ, so a mix-up of x with y or of position with size would show.
std::string Step(const std::string& word) {
    return R"({"_word":")" + word +
           R"(","_button":"","_titleText":"","_text":"t","_position":{"x":1,"y":2},)"
           R"("_size":{"x":3,"y":4},"_buttonText":""})";
}

TEST(TutorialCollectionDataTest, LooksKeysUpExactlyAndTheFirstPairOfAKeyWins) {
    // Key "3" occurs twice with different words, so the lookup of "3" below returns THREE only if
    // the later pair does not replace the first.
    auto c = Read(R"({"_data":[)" + Pair("3", Step("THREE")) + "," + Pair("03", Step("ZERO THREE")) + "," +
                  Pair("wind", Step("WIND")) + "," + Pair("3", Step("AGAIN")) + "," + Pair("12", "") + "]}");
    ASSERT_FALSE(c->IsEmpty());
    EXPECT_EQ(c->First().key, "3");
    EXPECT_EQ(c->Last().key, "12");
    struct Case {
        const char* key;
        const char* word;  // null: no pair
    };
    // Keys compare as text, not as numbers: "3" and "03" are separate entries, and "Wind" does not
    // match "wind".
    const Case cases[] = {{"3", "THREE"},    {"03", "ZERO THREE"}, {"wind", "WIND"},
                          {"Wind", nullptr}, {"4", nullptr},       {"", nullptr}};
    for (const Case& k : cases) {
        auto* steps = c->GetSteps(k.key);
        if (!k.word) {
            EXPECT_EQ(steps, nullptr) << k.key;
            continue;
        }
        ASSERT_NE(steps, nullptr) << k.key;
        ASSERT_EQ(steps->size(), 1u);
        EXPECT_EQ(steps->front()._word, k.word);
    }
    // A tutorial without steps is found, and has none.
    ASSERT_NE(c->GetSteps("12"), nullptr);
    EXPECT_TRUE(c->GetSteps("12")->empty());

    const TutorialStepData& s = c->GetSteps("3")->front();
    EXPECT_EQ(s._position, Vec2(1, 2));
    EXPECT_EQ(s._size, Vec2(3, 4));
    EXPECT_TRUE(s.IsWordStep());
}

TEST(TutorialCollectionDataTest, AnEmptyCollectionFindsNothing) {
    // An empty array, a null and a missing "_data" all mean no tutorials, which is valid input and
    // must log no error.
    for (const char* text : {R"({"_data":[]})", R"({"_data":null})", "{}"}) {
        LogCapture log;
        auto c = Read(text);
        EXPECT_TRUE(c->IsEmpty()) << text;
        EXPECT_EQ(c->GetSteps("0"), nullptr);
        EXPECT_TRUE(log.Errors().empty()) << text;
    }
}

TEST(TutorialCollectionDataTest, BadInputIsLoggedAndLeftOutWithoutLosingTheRest) {
    struct Case {
        std::string text;
        std::size_t pairs;
        std::string logged;
    };
    // The order matters, because the check after the loop picks the bad-step case by its index, 5.
    const Case cases[] = {
        {"not json", 0, "not valid JSON"},
        {"[1, 2]", 0, "not an object"},
        {R"({"_data":{"key":"0"}})", 0, "\"_data\" must be an array"},
        {R"({"_data":[{"value":{"_steps":[]}}, )" + Pair("1", Step("A")) + "]}", 1,
         "pair 0 has no text \"key\""},
        {R"({"_data":[{"key":"0","value":{"_steps":{}}}, )" + Pair("1", Step("A")) + "]}", 1,
         "key \"0\": \"_steps\" must be an array"},
        // A bad step goes; its neighbours stay.
        {R"({"_data":[)" + Pair("0", Step("A") + R"(,{"_word":7},)" + Step("C")) + "]}", 1,
         "Tutorials \"Tutorials/test\" key \"0\" step 1: member \"_word\" must be a string"},
        {R"({"_data":[)" + Pair("0", R"({"_text":"x","_size":{"x":"wide","y":1}})") + "]}", 1,
         "key \"0\" step 0: member \"_size\" must be an object with finite numbers x and y"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto collection = Read(c.text);
        EXPECT_EQ(collection->Pairs().size(), c.pairs) << c.text;
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
    }
    // Of the steps A, the bad one and C, two remain, and C moves up from index 2 to 1.
    auto kept = Read(cases[5].text);
    ASSERT_EQ(kept->GetSteps("0")->size(), 2u);
    EXPECT_EQ(kept->GetSteps("0")->back()._word, "C");
}

TEST(TutorialCollectionDataTest, NullTextsReadAsEmpty) {
    auto c = Read(R"({"_data":[{"key":"0","value":{"_steps":[{"_word":null,"_button":null,"_titleText":null,)"
                  R"("_text":"Hi","_buttonText":"OK"}]}}]})");
    const TutorialStepData& s = c->GetSteps("0")->front();
    EXPECT_TRUE(s.IsTextStep());
    EXPECT_EQ(s._text, "Hi");
    EXPECT_EQ(s._buttonText, "OK");
}

}  // namespace
}  // namespace gf
