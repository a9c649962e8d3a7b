#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/remote_config.h"
#include "content/booster_table.h"
#include "engine/store/key_value_store.h"

namespace gf {
namespace {

const RemoteKeyDescriptor* KeyRow(RemoteKey key) {
    for (const RemoteKeyDescriptor& row : RemoteConfig::KeyTable())
        if (row.id == key) return &row;
    return nullptr;
}

// Every reader finds a booster by its row; a row naming the wrong key or member would price,
// stock or store another booster.
TEST(BoosterTableTest, EachRowIsFoundByItsIdsAndNamesWholeNumberRemoteKeys) {
    std::set<std::string_view> items, keys, triggers, sprites;
    for (const BoosterRow& row : kBoosterTable) {
        SCOPED_TRACE(std::string(row.itemId));
        EXPECT_EQ(BoosterOfItem(row.itemId), &row);
        EXPECT_EQ(BoosterOfTutorialKey(row.tutorialKey), &row);
        EXPECT_EQ(&kBoosterTable[BoosterIndex(row)], &row);
        EXPECT_TRUE(items.insert(row.itemId).second);
        EXPECT_TRUE(keys.insert(row.tutorialKey).second);
        EXPECT_TRUE(triggers.insert(row.giftTrigger).second);
        EXPECT_TRUE(sprites.insert(row.sprite).second);
        for (RemoteKey key : {row.priceKey, row.initialQuantityKey}) {
            const RemoteKeyDescriptor* remote = KeyRow(key);
            ASSERT_NE(remote, nullptr);
            EXPECT_EQ(remote->type, RemoteKeyType::Int32) << remote->key;
        }
        // A broken remote price falls back to the price the game ships with.
        EXPECT_EQ(row.fallbackPrice, KeyRow(row.priceKey)->numberDefault);
    }
}

TEST(BoosterTableTest, OtherTextsNameNoBooster) {
    for (std::string_view text : {"coins", "Wind", "reveal ", "", "booster_hint"}) {
        EXPECT_EQ(BoosterOfItem(text), nullptr) << text;
    }
    EXPECT_EQ(BoosterOfTutorialKey("hint"), nullptr) << "the reveal booster's tutorial key is \"reveal\"";
    EXPECT_EQ(BoosterOfItem("reveal"), nullptr) << "its item id is \"hint\"";
}

// Each booster's count is stored under its item id, after the coins, in the table's order.
TEST(BoosterTableTest, TheInventoryStoresEachBoosterUnderItsItemId) {
    auto store = KeyValueStore::InMemory();
    InventoryPlayerProfile inventory(*store);
    inventory.coins = 5;
    std::int32_t count = 1;
    for (const BoosterRow& row : kBoosterTable) inventory.SetCount(row.itemId, count++);
    inventory.Save();
    EXPECT_EQ(store->GetString("Pelmora.Glyphfield.InventoryPlayerProfileModel"),
              std::optional<std::string>(R"({"coins":5,"hint":1,"wind":2,"lightning":3})"));
    InventoryPlayerProfile loaded(*store);
    loaded.Load();
    count = 1;
    for (const BoosterRow& row : kBoosterTable) {
        EXPECT_EQ(loaded.GetCount(row.itemId), count) << row.itemId;
        EXPECT_EQ(loaded.*row.inventoryCount, count++) << row.itemId;
    }
}

}  // namespace
}  // namespace gf
