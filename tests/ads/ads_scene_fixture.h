/*
 * Runs the advertising code in the game's scene against a fake network that the test moves forward
 * by hand. SetUp attaches the controller component to the fakes, and StartWithAds then starts the
 * game and loads both placements, leaving the loaded fakes in a map keyed by ad unit id. Tests
 * drive those fakes and read the outcome from the recorded analytics events, the service's
 * requests and the controllers found in the scene.
 */
#pragma once

#include <string>

#include "ads/ads.h"
#include "ads/rewarded_ad_controller.h"
#include "content/configuration_data.h"
#include "engine/core/scene.h"
#include "game/flow/game_flow_fixture.h"
#include "support/fake_advertising_service.h"
#include "support/fake_analytics_service.h"

namespace gf::test {

// The main scene on the small test catalogue, with the advertising controller on a fake network.
class AdsSceneTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        // The engine takes ownership and the fixture keeps a plain pointer; the cast holds because
        // the returned interface is the fake just handed over.
        analytics = &static_cast<FakeAnalyticsService&>(
            engine->AddSystemAs<IAnalyticsService>(std::make_unique<FakeAnalyticsService>()));
        Object* object = engine->PersistentScene().CreateObject("Advertising");
        ads = object->AddComponent<Ads>(service, &crashes);
        auto config = ConfigurationData::Load(engine->GetResources());
        boosterUnit = config->adsAndroid.rewardedAdUnitId;
        postGameUnit = config->adsAndroid.rewardedPostGameAdUnitId;
    }
    // Searches the active scene at every call, so it finds nothing until the game's scene is
    // built; null if the object or its component is missing.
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
        // The level start inside StartGame came before the service was ready and requested
        // nothing, so another one is raised here to get the two requests that FillAll answers.
        game->LevelStarted.Raise(0);
        ads_ = service.FillAll();
    }
    // Throws unless StartWithAds ran first. Advertisements filled later by a test are not in the
    // map.
    std::shared_ptr<FakeRewardedAd> BoosterLoaded() { return ads_.at(boosterUnit); }

    // The advertisement events analytics received, as "name unit" lines.
    std::vector<std::string> AdEvents() {
        std::vector<std::string> out;
        for (const auto& e : analytics->events) {
            // rfind from position 0 can only match at the start, which makes this a prefix test.
            if (e.name.rfind("ad_", 0) != 0) continue;
            std::string line = e.name;
            for (const auto& [name, value] : e.parameters)
                if (name == "ad_unit_id") line += " " + std::get<std::string>(value);
            out.push_back(line);
        }
        return out;
    }

    FakeAnalyticsService* analytics = nullptr;
    FakeAdvertisingService service;
    FakeCrashReporter crashes;
    Ads* ads = nullptr;
    std::string boosterUnit, postGameUnit;
    std::map<std::string, std::shared_ptr<FakeRewardedAd>> ads_;
};

}  // namespace gf::test
