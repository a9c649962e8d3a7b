#include <gtest/gtest.h>

#include "boosters/booster_fixture.h"
#include "content/configuration_data.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/game_object_stack_controller.h"

namespace gf::test {
namespace {

// Seven words on 5 x 5:  C A T B Y / D O G E E / T O T E S / P I G Q K / C O W Q R
// CAT, DOG, TOT, PIG, COW across; BEE and YES down.
class LightningBoosterTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        // Written after the base set-up and before StartGame, so the game loads this level. The
        // grid is listed by column: its first entry C, D, T, P, C is the left edge from top to
        // bottom.
        Write("LevelCollections/Level_Test_1.json", R"({"theme":"Seven","words":[
            {"value":"CAT","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":2,"y":0}},
            {"value":"DOG","firstCoordinates":{"x":0,"y":1},"lastCoordinates":{"x":2,"y":1}},
            {"value":"TOT","firstCoordinates":{"x":0,"y":2},"lastCoordinates":{"x":2,"y":2}},
            {"value":"PIG","firstCoordinates":{"x":0,"y":3},"lastCoordinates":{"x":2,"y":3}},
            {"value":"COW","firstCoordinates":{"x":0,"y":4},"lastCoordinates":{"x":2,"y":4}},
            {"value":"BEE","firstCoordinates":{"x":3,"y":0},"lastCoordinates":{"x":3,"y":2}},
            {"value":"YES","firstCoordinates":{"x":4,"y":0},"lastCoordinates":{"x":4,"y":2}}],
            "grid":[["C","D","T","P","C"],["A","O","O","I","O"],["T","G","T","G","W"],
                    ["B","E","E","Q","Q"],["Y","E","S","K","R"]]})");
        // Two uses in stock and no coins, so both clicks are paid from stock.
        SetInventory(0, 0, 0, 2);
    }
    // The most bolts in the air at once over the next frames.
    std::size_t BoltsInTheAir(int frames) {
        Object* bolts = engine->ActiveScene().Find("MainCanvas/LightningCanvas/Bolts");
        // Bolts come and go within the period, so the peak is kept; the count in the last frame
        // could already be lower.
        std::size_t most = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            most = std::max(most, bolts->ChildCount());
        }
        return most;
    }
};

TEST_F(LightningBoosterTest, OneUseRevealsFiveWordsAndASecondTheRest) {
    StartGame();
    auto config = ConfigurationData::Load(engine->GetResources());
    // The level's bar colours: the palette without those of the collection's hue.
    const std::vector<Color> palette = GetBoard().Palette();
    std::size_t colors = palette.size();
    int first = GetBoard().HighlightColorIndex();
    std::size_t depth = game->GetRefs().gameObjectStack->Count();

    Click("LightningButton", 0);
    EXPECT_EQ(BoltsInTheAir(20), 3u);
    EXPECT_EQ(game->GetRefs().gameObjectStack->Count(), depth + 1);
    EXPECT_FALSE(GetBoard().InputEnabled());
    ASSERT_TRUE(StepUntil([&] { return game->GetRefs().gameObjectStack->Count() == depth; }))
        << "the lightning's layer never left the stack";
    EXPECT_EQ(Reveal()->UnrevealedWords().size(), 2u);
    EXPECT_EQ(GetBoard().HighlightColorIndex(), first + 5);  // five consecutive palette colours
    std::vector<Color> markers;
    for (const auto& word : game->GetWordMap()) {
        CoordinatesInt f = word->Value.firstCoordinates;
        CoordinatesInt layout = GetBoard().FlipY(f);
        if (Reveal()->IsCellRevealed(layout)) markers.push_back(Reveal()->GetHighlightColor(layout));
    }
    ASSERT_EQ(markers.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(std::find(markers.begin(), markers.end(), palette[(first + i) % colors]),
                  markers.end());
    EXPECT_TRUE(Interactable("LightningButton"));
    EXPECT_EQ(game->GetRefs().gameObjectStack->Count(), depth);
    EXPECT_TRUE(GetBoard().InputEnabled());
    EXPECT_EQ(Inventory().lightning, 1);
    EXPECT_EQ(Inventory().hint, 0);

    Click("LightningButton", 0);
    EXPECT_EQ(BoltsInTheAir(20), 3u);  // two words left, and still three bolts
    ASSERT_TRUE(StepUntil([&] { return game->GetRefs().gameObjectStack->Count() == depth; }))
        << "the lightning's layer never left the stack";
    EXPECT_TRUE(Reveal()->UnrevealedWords().empty());
    EXPECT_FALSE(Interactable("LightningButton"));
    EXPECT_FALSE(Interactable("RevealButton"));
    EXPECT_EQ(game->GetRefs().gameObjectStack->Count(), depth);
}

TEST_F(LightningBoosterTest, TheFlashesSwellOnceAndStayFaint) {
    StartGame();
    Object* flashes = engine->ActiveScene().Find("MainCanvas/LightningCanvas/Flashes");
    ASSERT_NE(flashes, nullptr);
    float strength = flashes->GetComponent<CanvasGroup>()->Alpha();
    // How much white the flashes lay over the screen in this frame, composed as they are drawn.
    auto whiteness = [&] {
        float clear = 1;
        for (const auto& flash : flashes->Children())
            if (flash->ActiveInHierarchy())
                clear *= 1 - strength * flash->GetComponent<Image>()->GetColor().a;
        return 1 - clear;
    };
    Click("LightningButton", 0);
    std::vector<float> curve;
    for (int i = 0; i < 45; ++i) {
        curve.push_back(whiteness());
        Step();
    }
    auto peak = std::max_element(curve.begin(), curve.end());
    // On the play screen (a mean grey about 205) a fifth of white lifts the mean by under 5 %; on a
    // darker one of 150 by under 13 %.
    EXPECT_GT(*peak, 0.1f) << "a flash that cannot be seen";
    EXPECT_LE(*peak, 0.2f);
    // One swell: up to the peak it only grows, after it only shrinks, but for the ripple where one
    // strike's flash takes over from the last (a hundredth of white, under one grey level).
    for (auto it = curve.begin() + 1; it != curve.end(); ++it) {
        if (it <= peak)
            EXPECT_GE(*it, *(it - 1) - 0.012f) << "frame " << (it - curve.begin());
        else
            EXPECT_LE(*it, *(it - 1) + 0.012f) << "frame " << (it - curve.begin());
    }
    EXPECT_FLOAT_EQ(curve.back(), 0.0f) << "gone before the reveals";
}

TEST_F(LightningBoosterTest, FindingTheLastUnrevealedWordMakesTheButtonInactiveAtOnce) {
    StartGame();
    Click("LightningButton", 240);
    ASSERT_EQ(Reveal()->UnrevealedWords().size(), 2u);
    std::vector<const Word*> open;
    // Which five words get revealed is not known beforehand, so the two others are found by their
    // unmarked first letter.
    for (const auto& word : game->GetWordMap())
        if (!Reveal()->IsCellRevealed(GetBoard().FlipY(word->Value.firstCoordinates)))
            open.push_back(word.get());
    ASSERT_EQ(open.size(), 2u);
    DragCells(open[0]->Value.firstCoordinates, open[0]->Value.lastCoordinates);
    EXPECT_TRUE(Interactable("LightningButton"));
    // Dragged backwards, which counts as finding the word too. The button is checked without a
    // Settle, since it must not wait for the word's flight to finish.
    DragCells(open[1]->Value.lastCoordinates, open[1]->Value.firstCoordinates);
    EXPECT_FALSE(Interactable("LightningButton"));
}

}  // namespace
}  // namespace gf::test
