#include "app/start_scene.h"

#include "ads/ads.h"
#include "config/remote_config_controller.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/demo_scene.h"
#include "platform/local_advertising_service.h"
#include "platform/local_crash_reporter.h"
#include "scenes/ad_promotion.h"
#include "scenes/main_scene.h"

namespace gf::app {

namespace {

// The long-lived advertising controller and the local network it talks to, kept across scenes.
void StartAdvertising(Engine& engine) {
    Object* object = engine.PersistentScene().CreateObject("Advertising");
    std::filesystem::path settings =
        engine.DataDirectory().empty() ? std::filesystem::path{} : engine.DataDirectory() / "ads.json";
    auto* service = object->AddComponent<LocalAdvertisingService>(settings);
    service->SetPromotionSource([&engine] { return MakeAdPromotion(engine); });
    service->SetPoster([&engine](std::function<void()> call) { engine.MainThread().Post(std::move(call)); });
    object->AddComponent<Ads>(*service, LocalCrashReporter::Installed());
}

}  // namespace

void BuildStartScene(Engine& engine) {
    // Lives across scene loads; starts fetching the remote values at once.
    engine.PersistentScene().CreateObject("RemoteConfig")->AddComponent<RemoteConfigController>();
    StartAdvertising(engine);
    auto scene = engine.CreateScene("Main");
    BuildMainScene(*scene);
    engine.SwitchToScene(std::move(scene));
}

void BuildDemoStartScene(Engine& engine) {
    auto scene = engine.CreateScene("Demo");
    BuildDemoScene(*scene);
    engine.SwitchToScene(std::move(scene));
}

}  // namespace gf::app
