#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "local_services/local_advertising_service.h"
#include "support/engine_fixture.h"

namespace gf::test {
namespace {

class LocalAdvertisingServiceTest : public EngineTest {
protected:
    // The service gets only the path here. Tests write the file afterwards and may rewrite it
    // between loads, and the next load follows the new content.
    void SetUp() override {
        Object* object = engine->PersistentScene().CreateObject("Advertising");
        service = object->AddComponent<LocalAdvertisingService>(folder.Path() / "ads.json");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // service can read it. Opening it again replaces the earlier content.
    void WriteSettings(const std::string& json) { std::ofstream(folder.Path() / "ads.json") << json; }

    // done tells a reply without an advertisement apart from no reply at all.
    struct Load {
        std::shared_ptr<RewardedAd> ad;
        std::optional<LoadAdError> error;
        bool done = false;
    };
    Load LoadOne() {
        Load result;
        // The callback writes to a local variable, so the reply must come within the steps below.
        // 1.2 seconds covers the default latency of 1 second; a test with a longer latency would
        // need a longer wait.
        service->LoadRewardedAd(
            "unit", [&result](std::shared_ptr<RewardedAd> ad, const std::optional<LoadAdError>& e) {
                result = {std::move(ad), e, true};
            });
        StepSeconds(1.2);
        return result;
    }
    TempDir folder;
    LocalAdvertisingService* service = nullptr;
};

TEST_F(LocalAdvertisingServiceTest, ReportsItsAdaptersAfterAShortDelay) {
    WriteSettings(R"({"adapters_not_ready": ["com.glyphfield.ads.house.HouseAdapter"]})");
    std::vector<AdapterStatus> adapters;
    service->Initialize([&](const std::vector<AdapterStatus>& a) { adapters = a; });
    // One frame is not enough for the reply: callers must cope with adapters that are not known
    // yet.
    Step();
    EXPECT_TRUE(adapters.empty());
    StepSeconds(0.6);
    ASSERT_EQ(adapters.size(), 3u);
    // Only the adapter named in the settings is not ready; the other two keep the default.
    for (const AdapterStatus& a : adapters)
        EXPECT_EQ(a.ready, a.name != LocalAdvertisingService::kHouseAdapter) << a.name;
}

TEST_F(LocalAdvertisingServiceTest, ADefaultLoadGivesAnAdvertisementWithItsResponseInformation) {
    Load load = LoadOne();
    ASSERT_TRUE(load.done);
    ASSERT_TRUE(load.ad);
    EXPECT_FALSE(load.error);
    EXPECT_TRUE(load.ad->CanShowAd());
    const AdResponseInfo& info = load.ad->GetResponseInfo();
    EXPECT_EQ(info.responseId.size(), 16u);
    EXPECT_EQ(info.mediationAdapterClassName, LocalAdvertisingService::kMediationAdapter);
    ASSERT_TRUE(info.loadedAdapterResponseInfo);
    // The default latency of 1 second, in milliseconds.
    EXPECT_EQ(info.loadedAdapterResponseInfo->latencyMillis, 1000);
    EXPECT_FALSE(info.loadedAdapterResponseInfo->adError);
}

TEST_F(LocalAdvertisingServiceTest, SettingsForceTheFailuresTheyName) {
    struct Case {
        const char* settings;
        int code;
        bool hasCause;
    };
    // Both failures arrive through the same callback with no advertisement. They differ in the
    // code, and only the network failure carries a cause.
    for (const Case& c : {Case{R"({"fill_rate": 0})", LocalAdvertisingService::kNoFillErrorCode, false},
                          Case{R"({"fail_load": true})", LocalAdvertisingService::kNetworkErrorCode, true}}) {
        WriteSettings(c.settings);
        Load load = LoadOne();
        ASSERT_TRUE(load.done) << c.settings;
        EXPECT_FALSE(load.ad);
        ASSERT_TRUE(load.error);
        EXPECT_EQ(load.error->error.code, c.code);
        EXPECT_EQ(load.error->error.cause.has_value(), c.hasCause);
    }
}

TEST_F(LocalAdvertisingServiceTest, BadSettingsAreLoggedAndTheDefaultsStandIn) {
    // Created before parsing, so that it sees the errors parsing logs.
    LogCapture log;
    // Each of the five values is wrong in its own way: above 1, negative, text for a number, a
    // number for a flag, and text for a list. Each logs one error and falls back alone, which
    // makes five.
    LocalAdSettings s = LocalAdSettings::Parse(
        R"({"fill_rate": 2, "load_latency": -1, "ad_duration": "long", "fail_show": 1, "adapters_not_ready": "x"})",
        "ads.json");
    EXPECT_EQ(s.fillRate, 1.0);
    EXPECT_EQ(s.loadLatency, 1.0);
    EXPECT_EQ(s.adDuration, 15.0);
    EXPECT_FALSE(s.failShow);
    EXPECT_TRUE(s.adaptersNotReady.empty());
    EXPECT_EQ(log.Errors().size(), 5u);
    // Text that is not JSON at all also gives usable defaults.
    LocalAdSettings broken = LocalAdSettings::Parse("{ not json", "ads.json");
    EXPECT_EQ(broken.adDuration, 15.0);
}

TEST_F(LocalAdvertisingServiceTest, TheCardPausesTheGamePaysAtTheEndOfTheCountdownAndClosesOnRequest) {
    // The timeline is skip from 1 second and reward at 3, so the checks at about 1.5 and 3.5
    // seconds fall clearly between the changes.
    WriteSettings(R"({"ad_duration": 3, "skip_after": 1})");
    Load load = LoadOne();
    std::vector<std::string> events;
    load.ad->OnAdFullScreenContentOpened.AddPermanent([&] { events.push_back("opened"); });
    load.ad->OnAdFullScreenContentClosed.AddPermanent([&] { events.push_back("closed"); });
    load.ad->Show([&] { events.push_back("reward"); });
    // An advertisement can be shown once; it stops being available as soon as Show is called.
    EXPECT_FALSE(load.ad->CanShowAd());
    LocalAdCard* card = service->ShownCard();
    ASSERT_TRUE(card);
    Step(2);
    // Game time stands still while the card is up, yet the countdown below goes on, so the card
    // cannot depend on scaled time.
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});

    Object& root = card->GetObject();
    StepSeconds(1.5);
    EXPECT_TRUE(root.Find("Skip")->ActiveSelf());
    EXPECT_FALSE(root.Find("Close")->ActiveSelf());
    StepSeconds(2);
    // The reward is paid when the countdown ends, before any press. From then on Close takes the
    // place of Skip, as there is nothing left to forfeit.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward"}));
    EXPECT_FALSE(root.Find("Skip")->ActiveSelf());
    ASSERT_TRUE(root.Find("Close")->ActiveSelf());

    Press(*root.Find("Close"));
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward", "closed"}));
    EXPECT_FALSE(service->ShownCard());
    // Closing must give the time scale back, or the game would stay frozen.
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

TEST_F(LocalAdvertisingServiceTest, TheCardTakesEveryPressWhileItIsShown) {
    Object* canvas = Create("Screen");
    canvas->Rect().Stretch();
    canvas->AddComponent<Canvas>();
    // A corner the card's own panels leave free.
    Object* under = Create("Beneath", canvas);
    under->Rect().SetAnchors({0, 0}, {0, 0});
    under->Rect().SetSizeDelta({100, 100});
    under->Rect().SetAnchoredPosition({80, 80});
    under->AddComponent<Image>()->SetRaycastTarget(true);
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddPermanent([&] { ++clicks; });
    Load load = LoadOne();
    load.ad->Show(nullptr);
    Step();
    Press(*under);
    EXPECT_EQ(clicks, 0);
    service->ShownCard()->Close();
    Step(2);
    // The same press now arrives, which proves that the button works and that the card was what
    // held back the first one.
    Press(*under);
    EXPECT_EQ(clicks, 1);
}

// Laid out for a portrait screen, the card shrinks in a short, wide window: whole, and clear of the
// countdown above it and the skip button below it.
TEST_F(LocalAdvertisingServiceTest, TheCardStaysWholeAndClearOfItsControlsAtEveryWindowShape) {
    WriteSettings(R"({"ad_duration": 10, "skip_after": 1})");
    Load load = LoadOne();
    load.ad->Show(nullptr);
    StepSeconds(1.5);  // the skip button shows
    Object& root = service->ShownCard()->GetObject();
    struct Box {
        float left, bottom, right, top;
    };
    auto boxOf = [](Object& object) {
        // Corners 0 and 2 are the bottom left and the top right, enough to describe an upright
        // box.
        auto c = object.Rect().GetWorldCorners();
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    for (Vec2 size : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{800, 600}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // The window changes while the card is shown, and the step after it lets the layout
        // follow, so one card has to fit all the shapes in turn.
        Screen::Of(*engine).SetSize(size);
        Step();
        Box card = boxOf(*root.Find("CardArea/Card"));
        Box countdown = boxOf(*root.Find("Countdown"));
        Box skip = boxOf(*root.Find("Skip"));
        EXPECT_GE(card.left, 0.0f);
        EXPECT_LE(card.right, size.x);
        // Half a pixel of tolerance lets the edges touch after scaling without counting as an
        // overlap.
        EXPECT_GE(card.bottom, skip.top - 0.5f);
        EXPECT_LE(card.top, countdown.bottom + 0.5f);
    }
}

TEST_F(LocalAdvertisingServiceTest, SkippingBeforeTheEndPaysNothing) {
    WriteSettings(R"({"ad_duration": 10, "skip_after": 1})");
    Load load = LoadOne();
    std::vector<std::string> events;
    load.ad->OnAdFullScreenContentClosed.AddPermanent([&] { events.push_back("closed"); });
    load.ad->Show([&] { events.push_back("reward"); });
    // Past skip_after at 1 second, but well before the reward at 10.
    StepSeconds(1.5);
    Press(*service->ShownCard()->GetObject().Find("Skip"));
    // Runs beyond the full 10 seconds, so a countdown that survived the skip would still pay and
    // be noticed.
    StepSeconds(12);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// The load itself succeeds; the failure comes only from Show, through the failure event and not
// through the reward callback.
TEST_F(LocalAdvertisingServiceTest, AForcedShowFailureIsReportedAndShowsNoCard) {
    WriteSettings(R"({"fail_show": true})");
    Load load = LoadOne();
    std::optional<AdError> failure;
    load.ad->OnAdFullScreenContentFailed.AddPermanent([&](const AdError& e) { failure = e; });
    load.ad->Show([] { FAIL() << "no reward without an advertisement"; });
    Step(2);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, LocalAdvertisingService::kShowErrorCode);
    EXPECT_FALSE(service->ShownCard());
    // A show that fails must not leave the game paused, since there is no card whose closing would
    // resume it.
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace gf::test
