#include "app/start_scene.h"

#include <atomic>

#include "ads/ads.h"
#include "content/configuration_data.h"
#include "content/player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/render/demo_scene.h"
#include "local_services/ad_promotion.h"
#include "local_services/local_advertising_service.h"
#include "local_services/local_crash_reporter.h"
#include "scenes/boot_scene.h"
#include "scenes/main_scene.h"
#include "services/in_app_update_controller.h"
#include "services/messaging_controller.h"

namespace gf::app {

namespace {

// The long-lived advertising controller and the local network it talks to, kept across scenes.
void StartAdvertising(Engine& engine) {
    Object* object = engine.PersistentScene().CreateObject("Advertising");
    std::filesystem::path settings =
        engine.DataDirectory().empty() ? std::filesystem::path{} : engine.DataDirectory() / "ads.json";
    auto* service = object->AddComponent<LocalAdvertisingService>(settings);
    // Each advertisement promotes the next collection in turn.
    service->SetPromotionSource([&engine, shown = 0]() mutable { return MakeAdPromotion(engine, shown++); });
    service->SetPoster([&engine](std::function<void()> call) { engine.MainThread().Post(std::move(call)); });
    object->AddComponent<Ads>(*service, LocalCrashReporter::Installed());
}

// Both live across scene loads: the store check starts at once, messaging once the remote values
// are ready.
void StartUpdatesAndMessaging(Engine& engine) {
    engine.PersistentScene().CreateObject("InAppUpdate")->AddComponent<InAppUpdateController>();
    engine.PersistentScene().CreateObject("Messaging")->AddComponent<MessagingController>();
}

// The level the main scene's preparation reads with the level list: the stored one, read on the
// main thread before each preparation starts. Only a hint: the game reads its level itself when
// the stored one turns out to be another.
std::atomic<int> g_levelToPrepare{-1};

void NoteLevelToPrepare(Engine& engine) {
    PlayerProfile profile(engine.Store());
    profile.Load();
    g_levelToPrepare.store(profile.levelIndex);
}

}  // namespace

void BuildStartScene(Engine& engine) {
    SceneLoader& scenes = engine.Scenes();
    scenes.Register(0, {"Boot", nullptr, [&engine](Scene& scene, std::shared_ptr<const void>) {
                            BuildBootScene(scene);
                            StartAdvertising(engine);
                            StartUpdatesAndMessaging(engine);
                        }});
    // The configuration record, the sounds, the level list and the stored level are read off the
    // main thread while the boot screen shows.
    const Resources* resources = &engine.GetResources();
    scenes.Register(1, {"Main",
                        [resources]() -> std::shared_ptr<const void> {
                            return PrepareMainScene(*resources, g_levelToPrepare.load());
                        },
                        [](Scene& scene, std::shared_ptr<const void> prepared) {
                            BuildMainSceneInSteps(
                                scene, std::static_pointer_cast<const MainScenePreparation>(prepared));
                        }});
    // Reading them starts before the boot screen is built, so it is done by the time the boot screen
    // asks for the main scene, and the frame that builds it never waits for the files.
    NoteLevelToPrepare(engine);
    scenes.Prepare(1);
    scenes.LoadNow(0);
}

void RestartMainScene(Engine& engine) {
    NoteLevelToPrepare(engine);
    engine.Scenes().LoadAsync(1);
}

void BuildDemoStartScene(Engine& engine) {
    auto scene = engine.CreateScene("Demo");
    BuildDemoScene(*scene);
    engine.SwitchToScene(std::move(scene));
}

}  // namespace gf::app
