#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "config/remote_config.h"
#include "engine/core/scene_loader.h"
#include "engine/log/log.h"
#include "local_services/local_analytics_service.h"
#include "local_services/local_performance_telemetry_service.h"
#include "services/boot_controller.h"
#include "services/performance_telemetry_controller.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics_service.h"

namespace gf {
namespace {

// A scene list of a boot scene with the long-lived controllers and a main scene with one object.
// The main scene's prepare step waits for the test's go-ahead, so a test decides when loading ends.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeTestEngine();
        analytics = &static_cast<test::FakeAnalyticsService&>(
            engine->AddSystemAs<IAnalyticsService>(std::make_unique<test::FakeAnalyticsService>()));
        LocalPerformanceTelemetryService::Settings telemetrySettings{dir.Path() / "telemetry.jsonl"};
        telemetrySettings.failStart = failTelemetry;
        engine->AddSystemAs<IPerformanceTelemetryService>(
            std::make_unique<LocalPerformanceTelemetryService>(telemetrySettings));
        engine->Scenes().Register(
            0,
            {"Boot", nullptr, [this](Scene& scene, std::shared_ptr<const void>) {
                 scene.CreateObject("PerformanceTelemetry")->AddComponent<PerformanceTelemetryController>();
                 scene.CreateObject("Boot")->AddComponent<BootController>();
             }});
        engine->Scenes().Register(1, {"Main",
                                      [this]() -> std::shared_ptr<const void> {
                                          while (!loadMayEnd) std::this_thread::yield();
                                          return std::make_shared<int>(7);
                                      },
                                      [this](Scene& scene, std::shared_ptr<const void> prepared) {
                                          builtWith = prepared ? *static_cast<const int*>(prepared.get()) : 0;
                                          scene.CreateObject("MainThing");
                                      }});
        loaded = engine->SceneLoaded.Add([this](Scene& scene) { switchedIn.push_back(scene.Name()); });
    }
    void TearDown() override {
        loadMayEnd = true;
        engine.reset();
    }
    // The remote configuration holder, started by hand so the test decides when it is ready.
    void MakeRemoteConfig() { config = std::make_shared<RemoteConfig>(); }
    void Step() { engine->Frame(1.0 / 60); }
    // Steps until the main scene's load holds at 0.9; the limit only keeps a broken build from hanging.
    void StepUntilHeld() {
        for (int i = 0; i < 5000 && BootController::Instance()->LoadProgress() < 0.9f; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    test::TempDir dir;
    bool failTelemetry = false;
    std::unique_ptr<Engine> engine;
    test::FakeAnalyticsService* analytics = nullptr;
    std::shared_ptr<RemoteConfig> config;
    std::atomic<bool> loadMayEnd{false};
    int builtWith = -1;
    std::vector<std::string> switchedIn;
    Connection loaded;
};

TEST_F(BootTest, RemoteConfigurationSlowerThanLoadingHoldsTheSceneAtNineTenthsThenSwitchesWithinAFrame) {
    MakeRemoteConfig();
    ASSERT_TRUE(engine->Scenes().LoadNow(0));
    EXPECT_EQ(switchedIn, (std::vector<std::string>{"Boot"}));
    loadMayEnd = true;
    StepUntilHeld();
    ASSERT_FLOAT_EQ(BootController::Instance()->LoadProgress(), 0.9f);
    EXPECT_EQ(builtWith, 7);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(engine->ActiveScene().Name(), "Boot");
    EXPECT_FLOAT_EQ(BootController::Instance()->LoadProgress(), 0.9f);

    config->SetReady();
    Step();
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");
    EXPECT_EQ(switchedIn, (std::vector<std::string>{"Boot", "Main"}));
    // The controllers kept themselves; the boot screen went with its scene.
    EXPECT_NE(BootController::Instance(), nullptr);
    Step();
    // The loading time was recorded for the main scene, as an inter-level load.
    const auto lines = LocalAnalyticsService::ReadLines(dir.Path() / "telemetry.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"state\":5,\"annotation\":{\"scene\":2}"), std::string::npos) << lines[0];
    // "BootCanvas" came first and once.
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"screen_view"}));
}

TEST_F(BootTest, RemoteConfigurationReadyFirstLetsTheSceneInAsSoonAsItHolds) {
    MakeRemoteConfig();
    config->SetReady();
    ASSERT_TRUE(engine->Scenes().LoadNow(0));
    Step();
    Step();
    EXPECT_EQ(engine->ActiveScene().Name(), "Boot");  // the prepare step has not ended yet
    loadMayEnd = true;
    for (int i = 0; i < 5000 && engine->ActiveScene().Name() == "Boot"; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");
}

class BootWithoutTelemetryTest : public BootTest {
protected:
    void SetUp() override {
        failTelemetry = true;
        BootTest::SetUp();
    }
};

TEST_F(BootWithoutTelemetryTest, AFailedTelemetryStartIsLoggedAndTheBootGoesOn) {
    MakeRemoteConfig();
    config->SetReady();
    LogCapture log;
    ASSERT_TRUE(engine->Scenes().LoadNow(0));
    loadMayEnd = true;
    for (int i = 0; i < 5000 && engine->ActiveScene().Name() == "Boot"; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");
    EXPECT_TRUE(log.Contains("Performance telemetry failed to start: TELEMETRY_START_FAILED"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "telemetry.jsonl"));
}

}  // namespace
}  // namespace gf
