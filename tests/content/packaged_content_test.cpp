/*
 * Runs the shipped assets through the content loaders and expects usable records and a log without
 * errors. One test walks the level list and loads every level in it; the other covers the
 * configuration, the gem sprites and the free gift tables. Both open their LogCapture before the
 * first load, so the closing check covers everything read.
 */
#include <gtest/gtest.h>

#include "config/remote_config.h"
#include "content/configuration_data.h"
#include "content/image_collection_data.h"
#include "content/level.h"
#include "content/level_list.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// The content the game ships with, read the way the game reads it.
Resources Packaged() {
    return Resources(test::SourceDir() / "assets");
}

TEST(PackagedContentTest, EveryListedLevelReadsAndKeepsTheContentRules) {
    LogCapture log;
    auto list = LevelList::Load(Packaged());
    ASSERT_TRUE(list) << list.error;
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(list->empty());
    for (const auto& entry : *list) {
        auto level = Level::Load(Packaged(), entry.Level());
        EXPECT_TRUE(level) << level.error;
        EXPECT_NE(entry.Color(), Color::Clear()) << entry.Level();
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST(PackagedContentTest, RecordsReadWithoutErrors) {
    LogCapture log;
    auto config = ConfigurationData::Load(Packaged());
    EXPECT_FALSE(config->highlight.colors.empty());
    EXPECT_FALSE(config->shine.shineSprites.empty());
    EXPECT_FALSE(config->sound.buttonPress.empty());
    auto gems = ImageCollectionData::Load(Packaged());
    EXPECT_FALSE(gems->_sprites.empty());

    RemoteConfig remote;
    remote.LoadPackagedTables(Packaged());
    const auto bundles = remote.FreeGiftBundles();
    const auto chances = remote.FreeGiftChances();
    EXPECT_FALSE(chances.entries.empty());
    for (const auto& entry : chances.entries)
        EXPECT_NE(bundles.Find(entry.bundleId), nullptr) << entry.bundleId;
    // The message is evaluated only when the check fails, and then there is a first error to
    // print.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

}  // namespace
}  // namespace gf
