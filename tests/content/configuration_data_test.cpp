/*
 * Checks how the game's configuration record and its sprite lists are read from JSON. One record
 * is loaded in full from the fixtures; the other texts are short and leave members out or get them
 * wrong. Results are compared with a default-constructed ConfigurationData: a bad member is logged
 * by its path and its default stands. The caller gets an object back in each of these cases, even
 * when the resource is absent.
 */
#include <gtest/gtest.h>

#include "content/configuration_data.h"
#include "content/image_collection_data.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

std::filesystem::path Fixtures() {
    return test::SourceDir() / "tests/content/fixtures";
}

TEST(ConfigurationDataTest, ReadsEveryGroup) {
    LogCapture log;
    auto data = ConfigurationData::Load(Resources(Fixtures()));
    // The text after << is evaluated when the check fails, so Errors()[0] is not read from an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    const auto& h = data->highlight;
    ASSERT_EQ(h.colors.size(), 3u);
    // Compared as bytes, so the rounding of a channel such as 0xD9 / 255 does not matter; the next
    // two colours are compared as floats.
    EXPECT_EQ(ToColor32(h.colors[0]), (Color32{0xFF, 0x6F, 0x61, 0xD9}));
    EXPECT_EQ(h.colors[1], (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(h.colors[2], (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_FLOAT_EQ(h.wordFoundPuffInDelay, 0.05f);
    EXPECT_FLOAT_EQ(h.wordFoundPuffInDuration, 0.2f);
    EXPECT_FLOAT_EQ(h.wordFoundPuffOutDelay, 0.1f);
    EXPECT_FLOAT_EQ(h.wordFoundPuffOutDuration, 0.3f);
    EXPECT_EQ(data->cell.selectedColor, Color::White());
    EXPECT_EQ(ToColor32(data->cell.deselectedColor), (Color32{0x2D, 0x30, 0x47, 0xFF}));
    EXPECT_FLOAT_EQ(data->board.wordFoundDuration, 0.45f);
    const auto& s = data->selectedCharacters;
    EXPECT_FLOAT_EQ(s.wrongShakeDuration, 0.5f);
    EXPECT_EQ(s.wrongShakeStrength, (Vec3{30, 5, 0}));
    EXPECT_EQ(s.wrongShakeVibrato, 12);
    EXPECT_FLOAT_EQ(s.fadeDuration, 0.2f);
    EXPECT_FLOAT_EQ(s.wordFoundFadeDelay, 0.35f);
    EXPECT_FLOAT_EQ(data->wordlist.wordFoundAlpha, 0.4f);
    EXPECT_FLOAT_EQ(data->wordlist.wordFoundScaleSize, 1.5f);
    EXPECT_FLOAT_EQ(data->wordlist.wordFoundScaleDuration, 0.25f);
    EXPECT_FLOAT_EQ(data->wordlist.wordFoundFadeDuration, 0.2f);
    EXPECT_FLOAT_EQ(data->intro.duration, 0.5f);
    EXPECT_FLOAT_EQ(data->outro.duration, 0.55f);
    EXPECT_EQ(data->shine.shineSprites,
              (std::vector<std::string>{"Sprites/shine_star", "Sprites/shine_dot"}));
    EXPECT_EQ(data->sound.boardPuff, "Sounds/board_puff");
    EXPECT_EQ(data->sound.buttonPress, "Sounds/button_press");
    EXPECT_EQ(data->sound.gemEFlashDisappear, "Sounds/gem_flash_disappear");
    EXPECT_EQ(data->booster.revealLevel, 4);
    EXPECT_EQ(data->booster.windLevel, 9);
    EXPECT_EQ(data->booster.lightningLevel, 14);
    EXPECT_EQ(data->adsAndroid.rewardedAdUnitId, "unit-coins");
    EXPECT_EQ(data->adsAndroid.rewardedPostGameAdUnitId, "unit-post-game");
}

// Groups absent from the text keep the values of a default-constructed record, so a configuration
// need hold just what it changes.
TEST(ConfigurationDataTest, MissingMembersKeepTheDefaults) {
    auto data = ConfigurationData::Parse(R"({"intro":{"duration":0.9},"shine":{"shineSprites":["a"]}})",
                                         "Test/config");
    const ConfigurationData defaults;
    EXPECT_FLOAT_EQ(data->intro.duration, 0.9f);
    EXPECT_FLOAT_EQ(data->outro.duration, defaults.outro.duration);
    EXPECT_EQ(data->highlight.colors, defaults.highlight.colors);
    // Without this check and the next, the comparison above could pass with defaults that are
    // themselves empty or zero.
    EXPECT_FALSE(defaults.highlight.colors.empty());
    EXPECT_GT(defaults.highlight.wordFoundPuffInDuration, 0.0f);
    EXPECT_EQ(data->booster.windLevel, defaults.booster.windLevel);
}

// Type, range and shape are checked per member. Zero is refused for a duration as well as a
// negative number, text such as "9" is not turned into a number, and one bad colour discards the
// whole list: ["#FF0000", "sky"] leaves the default colours, not a list with one red.
TEST(ConfigurationDataTest, BadContentIsLoggedByMemberAndTheDefaultStands) {
    struct Case {
        std::string text;
        std::string fragment;
    };
    const Case cases[] = {
        {"{\"intro\": ", "not valid JSON"},
        {"[1]", "not an object"},
        {R"({"intro":5})", "member \"intro\" must be an object"},
        {R"({"intro":{"duration":"fast"}})", "\"intro.duration\" must be a number"},
        {R"({"intro":{"duration":0}})", "\"intro.duration\" must be a positive duration"},
        {R"({"outro":{"duration":-1}})", "\"outro.duration\" must be a positive duration"},
        {R"({"highlight":{"wordFoundPuffInDuration":0}})",
         "\"highlight.wordFoundPuffInDuration\" must be a positive"},
        {R"({"highlight":{"colors":[]}})", "\"highlight.colors\" is empty"},
        {R"({"highlight":{"colors":["#FF0000","sky"]}})", "\"highlight.colors\" must be an array of colours"},
        {R"({"cell":{"selectedColor":[1,2]}})", "\"cell.selectedColor\" must be a colour"},
        {R"({"selectedCharacters":{"wrongShakeStrength":{"x":1}}})",
         "\"selectedCharacters.wrongShakeStrength\""},
        {R"({"selectedCharacters":{"wrongShakeVibrato":2.5}})", "\"selectedCharacters.wrongShakeVibrato\""},
        {R"({"sound":{"coins":true}})", "\"sound.coins\" must be a string"},
        {R"({"booster":{"windLevel":"9"}})", "\"booster.windLevel\""},
    };
    // The same members are compared after every case, whichever one was broken, so a fault in one
    // group must not leak into another.
    const ConfigurationData defaults;
    for (const auto& c : cases) {
        LogCapture log;
        auto data = ConfigurationData::Parse(c.text, "Configuration/broken");
        ASSERT_FALSE(log.Errors().empty()) << c.text;
        EXPECT_NE(log.Errors()[0].find("Configuration/broken"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.fragment), std::string::npos) << log.Errors()[0];
        EXPECT_FLOAT_EQ(data->intro.duration, defaults.intro.duration);
        EXPECT_FLOAT_EQ(data->outro.duration, defaults.outro.duration);
        EXPECT_EQ(data->highlight.colors, defaults.highlight.colors);
        EXPECT_EQ(data->cell.selectedColor, defaults.cell.selectedColor);
        EXPECT_EQ(data->selectedCharacters.wrongShakeStrength,
                  defaults.selectedCharacters.wrongShakeStrength);
        EXPECT_EQ(data->booster.windLevel, defaults.booster.windLevel);
    }
}

TEST(ConfigurationDataTest, AMissingRecordIsLoggedAndGivesTheDefaults) {
    LogCapture log;
    auto data = ConfigurationData::Load(Resources(Fixtures()), "Configuration/nowhere");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(log.Contains("Configuration/nowhere"));
    EXPECT_FLOAT_EQ(data->intro.duration, ConfigurationData{}.intro.duration);
}

// The index wraps round the five sprites in both directions: 7 gives 7 - 5 = 2, and -1 gives 4. A
// plain % would leave -1 negative, so the wrap has to correct for it.
TEST(ImageCollectionDataTest, SpritesRepeat) {
    auto gems = ImageCollectionData::Load(Resources(Fixtures()));
    ASSERT_EQ(gems->_sprites.size(), 5u);
    EXPECT_EQ(gems->GetSprite(0), "Gems/gem_0");
    EXPECT_EQ(gems->GetSprite(7), "Gems/gem_2");
    EXPECT_EQ(gems->GetSprite(-1), "Gems/gem_4");
}

// Broken JSON, a missing list, a list of the wrong type and entries that are not text all end in
// an empty list. An index into it must give empty text, since wrapping by a size of zero is
// undefined.
TEST(ImageCollectionDataTest, BadListsAreLoggedAndEmpty) {
    for (const char* text : {"{", "{}", R"({"_sprites":"gem"})", R"({"_sprites":[1,2]})"}) {
        LogCapture log;
        auto list = ImageCollectionData::Parse(text, "Configuration/bad_gems");
        EXPECT_TRUE(list->_sprites.empty()) << text;
        EXPECT_EQ(list->GetSprite(3), "");
        EXPECT_TRUE(log.Contains("Configuration/bad_gems")) << text;
    }
}

}  // namespace
}  // namespace gf
