#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

TEST(KeyValueStoreTest, RoundTripAndPersistenceAcrossReopening) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    {
        KeyValueStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        store.SetString("a", "{\"levelIndex\":12}");
        store.SetString("b", "");
        store.SetString("a", "{\"levelIndex\":13}");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        EXPECT_EQ(store.GetString("a"), "{\"levelIndex\":13}");
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetString("a"), "{\"levelIndex\":13}");
    EXPECT_EQ(reopened.GetString("b"), "");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetString("missing", "fallback"), "fallback");
}

TEST(KeyValueStoreTest, KeysAreDataNotSql) {
    auto store = KeyValueStore::InMemory();
    const std::string key = "x'); DROP TABLE kv; --";
    store->SetString(key, "v");
    store->SetString("other", "w");
    EXPECT_EQ(store->GetString(key), "v");
    EXPECT_EQ(store->GetString("other"), "w");
}

TEST(KeyValueStoreTest, UnusableFileIsReportedWithPathAndLeftUntouched) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    const std::string garbage = "this is not a database, but it is the player's file";
    std::ofstream(path) << garbage;
    try {
        KeyValueStore store(path);
        FAIL() << "opening a foreign file must fail";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
    }
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, garbage);

    // The engine goes on without saving rather than failing the game.
    LogCapture log;
    Engine::Options options;
    options.dataDirectory = dir.Path();
    options.assetsDirectory = test::AssetsDir();
    Engine engine(options);
    engine.Store().SetString("k", "v");
    EXPECT_EQ(engine.Store().GetString("k"), "v");
    EXPECT_TRUE(log.Contains(path.string()));
}

}  // namespace
}  // namespace gf
