/*
 * Checks the coin counter's text: how a number is capped, how the shown value runs to its target
 * frame by frame, and what a negative stored balance looks like.
 */
#include <gtest/gtest.h>

#include "content/inventory_player_profile.h"
#include "engine/ui/text.h"
#include "game/coins_text.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

using CoinsTextTest = test::EngineTest;

TEST(CoinsTextFormat, CapsAtSevenNines) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // 9999999 is the largest value shown in full; the plus starts one above it.
    for (auto c : {Case{12345678, "9999999+"}, Case{10000000, "9999999+"}, Case{9999999, "9999999"},
                   Case{0, "0"}, Case{1234, "1234"}})
        EXPECT_EQ(CoinsText::FormatValue(c.value), c.text);
}

TEST_F(CoinsTextTest, RunsTowardsTargetClosingAFifteenthPerFrame) {
    Object* o = Create("Coins");
    auto* text = o->AddComponent<Text>();
    auto* coins = o->AddComponent<CoinsText>(text);
    Step(1, 1.0 / 60);
    EXPECT_EQ(text->GetText(), "0");
    coins->SetValue(100);
    Step(1, 1.0 / 60);
    // The first frame closes 100 / 15 = 6.67, shown as 7, so the text is not cut down to 6.
    EXPECT_EQ(text->GetText(), "7");
    Step(1, 1.0 / 60);
    // Each frame leaves 14/15 of the gap, so after two the value is about 12.89.
    EXPECT_NEAR(coins->CurrentValue(), 100 - 100 * (14.0f / 15) * (14.0f / 15), 1e-3);
    Step(300, 1.0 / 60);
    EXPECT_EQ(text->GetText(), "100");
}

TEST_F(CoinsTextTest, StoredNegativeBalanceShowsZero) {
    InventoryPlayerProfile inventory(engine->Store());
    inventory.Load();
    // Saved before the counter is made, so its first frame already finds -40 in the store.
    inventory.coins = -40;
    inventory.Save();
    Object* o = Create("Coins");
    auto* text = o->AddComponent<Text>();
    o->AddComponent<CoinsText>(text);
    Step();
    EXPECT_EQ(text->GetText(), "0");
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST_F(CoinsTextTest, ArrivesExactlyAtItsTarget) {
    Object* o = Create("Coins");
    auto* text = o->AddComponent<Text>();
    auto* coins = o->AddComponent<CoinsText>(text);
    Step();
    coins->SetValue(100);
    Step(600, 1.0 / 60);
    // Compared exactly on purpose: closing a fifteenth of the gap each time never ends by itself,
    // so the counter has to land on the target.
    EXPECT_EQ(coins->CurrentValue(), 100.0f) << "not forever a hair short, redrawing every frame";
}

}  // namespace
}  // namespace gf
