/*
 * Checks how a catalogue of level collections becomes one flat list of entries in play order. Load
 * reads the catalogue through Resources and refuses a faulty one with an error that it also logs,
 * while Build turns a catalogue already in memory into entries and has no error to return. Tests
 * of faulty input write a catalogue into a temporary directory and load from there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/level_list.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// The stream is a temporary, closed at the end of its statement, so the file is complete when this
// returns.
void WriteCatalogue(const std::filesystem::path& root, const std::string& text) {
    std::filesystem::create_directories(root / "LevelCollections");
    std::ofstream(root / "LevelCollections/level_collections.json") << text;
}

TEST(LevelListTest, CollectionsOfThreeAndTwoGiveFiveEntriesInPlayOrder) {
    Resources resources(test::SourceDir() / "tests/content/fixtures");
    auto list = LevelList::Load(resources);
    ASSERT_TRUE(list) << list.error;
    const std::vector<std::string> levels = {
        "LevelCollections/Level_Fruit_1", "LevelCollections/Level_Fruit_2", "LevelCollections/Level_Fruit_3",
        "LevelCollections/Level_Sky_1",   "LevelCollections/Level_Sky_2",
    };
    ASSERT_EQ(list->size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ((*list)[i].Level(), levels[i]);
        // The background belongs to the collection, not the level: entries 0 to 2 share Fruit, 3
        // and 4 share Sky.
        EXPECT_EQ((*list)[i].Background(),
                  i < 3 ? "LevelCollections/background_Fruit" : "LevelCollections/background_Sky");
    }
    // Channels are bytes divided by 255: 0x88 is 136, and 136 / 255 is about 0.533.
    EXPECT_EQ((*list)[0].Color(), (Color{1.0f, 0x88 / 255.0f, 0.0f, 1.0f}));
    EXPECT_NEAR((*list)[0].Color().g, 0.533f, 0.001f);
    EXPECT_EQ((*list)[3].Color(), (Color{0x44 / 255.0f, 0xAA / 255.0f, 1.0f, 1.0f}));
}

TEST(LevelListTest, CountsAndColoursThatGiveNothing) {
    LevelCollectionsMetaData catalogue;
    // Build passes over counts of zero and below, so Odd becomes entry 0. Load refuses a negative
    // count instead. An unreadable colour does not cost the entry; it becomes clear.
    catalogue.levelCollections = {{"Empty", 0, "#FFF"}, {"Negative", -3, "#FFF"}, {"Odd", 1, "not a colour"}};
    auto list = LevelList::Build(catalogue);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Level(), "LevelCollections/Level_Odd_1");
    EXPECT_EQ(list[0].Color(), Color::Clear());
    EXPECT_TRUE(LevelList::Build(LevelCollectionsMetaData{}).empty());
}

TEST(LevelListTest, AnEmptyCatalogueIsAnEmptyList) {
    test::TempDir dir;
    WriteCatalogue(dir.Path(), R"({"levelCollections":[]})");
    auto list = LevelList::Load(Resources(dir.Path()));
    ASSERT_TRUE(list) << list.error;
    EXPECT_TRUE(list->empty());
}

TEST(LevelListTest, BadCataloguesAreLoggedWithTheResourceAndTheFault) {
    struct Case {
        std::string text;  // empty: no catalogue at all
        std::string fragment;
    };
    // The limit of 100000 levels holds for the running total: 60000 + 0 + 50000 is 110000, so the
    // fault is laid on collection 2, counted from 0, where the total passes it. A theme of 129
    // letters is one byte over its own limit.
    const Case cases[] = {
        {"", "resource not found"},
        {"{\"levelCollections\": [", "not valid JSON"},
        {"\"levels\"", "not an object"},
        {R"({"collections":[]})", "\"levelCollections\" must be an array"},
        {R"({"levelCollections":[5]})", "collection 0 must be an object"},
        {R"({"levelCollections":[{"levelCount":3}]})", "\"theme\""},
        {R"({"levelCollections":[{"theme":"A","levelCount":"3"}]})", "\"levelCount\""},
        {R"({"levelCollections":[{"theme":"A","levelCount":99999999}]})", "more than 100000 levels"},
        {R"({"levelCollections":[{"theme":"A","levelCount":2},{"theme":"B","levelCount":-1}]})",
         "collection 1 \"B\": member \"levelCount\" is -1, below zero"},
        // Many collections, each within bounds, still add up.
        {R"({"levelCollections":[{"theme":"A","levelCount":60000},{"theme":"B","levelCount":0},)"
         R"({"theme":"C","levelCount":50000}]})",
         "collection 2 \"C\": the catalogue would hold more than 100000 levels"},
        {R"({"levelCollections":[{"theme":")" + std::string(129, 'T') + R"(","levelCount":1}]})",
         "longer than 128 bytes"},
        {R"({"levelCollections":[{"theme":"A","levelCount":3,"color":255}]})", "\"color\""},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps an earlier catalogue from being found by the case
        // that writes none.
        test::TempDir dir;
        if (!c.text.empty()) WriteCatalogue(dir.Path(), c.text);
        LogCapture log;
        auto list = LevelList::Load(Resources(dir.Path()));
        EXPECT_FALSE(list) << c.text;
        EXPECT_NE(list.error.find("LevelCollections/level_collections"), std::string::npos) << list.error;
        EXPECT_NE(list.error.find(c.fragment), std::string::npos) << list.error;
        // A failed load logs one error with the very text it returns, so a caller that logs it
        // again would double it.
        ASSERT_EQ(log.Errors().size(), 1u) << c.text;
        EXPECT_EQ(log.Errors()[0], list.error);
    }
}

}  // namespace
}  // namespace gf
