/*
 * Builds the main scene and drives the update bar through the game's UpdateProgress and UpdateEnd,
 * checking visibility, text and button after each call. The steps build on one another: progress
 * shows the bar without its button, a successful end brings the button, and a failed end after new
 * progress hides the bar.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "scenes/main_scene.h"
#include "services/in_app_update_bar.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// The update service's reports reach the bar through the game's entry points, as in the real scene.
TEST(InAppUpdateBarTest, ShowsProgressThenReadyWithItsButtonAndHidesOnAFailedDownload) {
    auto engine = test::MakeTestEngine();
    // A level without a tutorial, whose controls take presses.
    engine->Store().SetString("Pelmora.Glyphfield.PlayerProfileModel", "{\"levelIndex\":2}");
    Game* game = BuildMainScene(engine->ActiveScene());
    engine->Frame(1.0 / 60);
    auto* bar = dynamic_cast<InAppUpdateBar*>(game->BoundSeams().inAppUpdateView);
    ASSERT_NE(bar, nullptr);
    Object& view = bar->GetObject();
    Object& button = bar->GetRefs().button->GetObject();
    EXPECT_FALSE(view.ActiveSelf()) << "hidden until the service reports";

    game->UpdateProgress(12);
    EXPECT_TRUE(view.ActiveSelf());
    EXPECT_EQ(bar->GetRefs().text->GetText(), "Downloading update 12%...");
    EXPECT_FALSE(button.ActiveSelf());

    game->UpdateEnd(true);
    EXPECT_EQ(bar->GetRefs().text->GetText(), "Update ready");
    EXPECT_TRUE(button.ActiveSelf());
    int clicks = 0;
    auto c = bar->UpdateClicked.Add([&] { ++clicks; });
    bar->GetRefs().button->Press();
    EXPECT_EQ(clicks, 1);

    // Progress is reported again so that the bar is back in its downloading state; the hidden view
    // then comes from UpdateEnd(false) and not from the press above.
    game->UpdateProgress(40);
    game->UpdateEnd(false);
    EXPECT_FALSE(view.ActiveSelf());
}

}  // namespace
}  // namespace gf
