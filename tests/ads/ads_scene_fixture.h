#pragma once

#include <string>

#include "ads/ads.h"
#include "ads/rewarded_ad_controller.h"
#include "content/configuration_data.h"
#include "engine/core/scene.h"
#include "game/flow/game_flow_fixture.h"
#include "support/fake_advertising_service.h"

namespace gf::test {

// The main scene on the small test catalogue, with the advertising controller on a fake network.
class AdsSceneTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        Object* object = engine->PersistentScene().CreateObject("Advertising");
        ads = object->AddComponent<Ads>(service, &crashes);
        auto config = ConfigurationData::Load(engine->GetResources());
        boosterUnit = config->adsAndroid.rewardedAdUnitId;
        postGameUnit = config->adsAndroid.rewardedPostGameAdUnitId;
    }
    RewardedAdController* Controller(const char* name) {
        Object* object = engine->ActiveScene().Find(std::string("MainCanvas/RewardedAds/") + name);
        return object ? object->GetComponent<RewardedAdController>() : nullptr;
    }
    RewardedAdController* BoosterAd() { return Controller("BoosterRewardedAd"); }
    RewardedAdController* PostGameAd() { return Controller("PostGameRewardedAd"); }
    // Starts the game with the service initialised and both placements loaded.
    void StartWithAds() {
        StartGame();
        service.FinishInitialization();
        game->LevelStarted.Raise(0);
        ads_ = service.FillAll();
    }
    std::shared_ptr<FakeRewardedAd> BoosterLoaded() { return ads_.at(boosterUnit); }

    FakeAdvertisingService service;
    FakeCrashReporter crashes;
    Ads* ads = nullptr;
    std::string boosterUnit, postGameUnit;
    std::map<std::string, std::shared_ptr<FakeRewardedAd>> ads_;
};

}  // namespace gf::test
