/*
 * Checks which events reach an analytics service when the game reports levels, currency, screens
 * and advertisements. A recording fake is registered on a test engine, an Analytics component or
 * one of its static functions is called, and the recorded name and parameters are compared with
 * literals. Parameters are a vector of pairs, so their order counts as well as their values. The
 * fake keeps adding to its list, so a test that makes several calls clears it before it asks for a
 * single event. The last test needs no fake service: it checks that the component joins and leaves
 * its event sources.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/game.h"
#include "platform/ad_types.h"
#include "services/analytics.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics_service.h"

namespace gf {
namespace {

using Params = std::vector<std::pair<std::string, test::FakeAnalyticsService::Value>>;
using V = test::FakeAnalyticsService::Value;

class AnalyticsTest : public test::EngineTest {
protected:
    AnalyticsTest()
        : service(engine->AddSystemAs<IAnalyticsService>(std::make_unique<test::FakeAnalyticsService>())),
          analytics(Create("Analytics")->AddComponent<Analytics>()) {}

    // Expects exactly one recorded event, but a wrong count only marks the test as failed and lets
    // it go on. With no event the caller gets a static empty one, so the reference stays valid;
    // with several it gets the latest. Otherwise the reference points into the fake's list and
    // must not be used after that list is cleared.
    const test::FakeAnalyticsService::Event& Only() {
        auto& events = Fake().events;
        EXPECT_EQ(events.size(), 1u);
        static const test::FakeAnalyticsService::Event none;
        return events.empty() ? none : events.back();
    }
    test::FakeAnalyticsService& Fake() { return static_cast<test::FakeAnalyticsService&>(service); }

    // Declared before `analytics`, and members are initialised in that order, so the service is
    // registered before the component is added.
    IAnalyticsService& service;
    Analytics* analytics;
};

TEST_F(AnalyticsTest, ListenerCallsBecomeTheirEventsWithTextAndIntegerParameters) {
    struct Case {
        std::function<void(Analytics&)> call;
        std::string event;
        Params params;
    };
    // Level indexes, word indexes and booleans are expected as text, such as 3 as "3" and false as
    // "False", while currency amounts are expected as 64-bit integers. The tutorial events carry
    // no parameters.
    const std::vector<Case> cases = {
        {[](Analytics& a) { a.LevelStart(3); }, "level_start", {{"level_name", V("3")}}},
        {[](Analytics& a) { a.LevelEnd(12); }, "level_end", {{"level_name", V("12")}}},
        // A wrong move and the third word dragged from its end.
        {[](Analytics& a) { a.LevelMove(0, "ABC", false, false, -1); },
         "level_move",
         {{"level_name", V("0")},
          {"values", V("ABC")},
          {"correct", V("False")},
          {"reverse", V("False")},
          {"word_index", V("-1")}}},
        {[](Analytics& a) { a.LevelMove(4, "PEAR", true, true, 2); },
         "level_move",
         {{"level_name", V("4")},
          {"values", V("PEAR")},
          {"correct", V("True")},
          {"reverse", V("True")},
          {"word_index", V("2")}}},
        {[](Analytics& a) { a.LevelIdle(7); }, "level_idle", {{"level_name", V("7")}}},
        {[](Analytics& a) { a.TutorialBegin(); }, "tutorial_begin", {}},
        {[](Analytics& a) { a.TutorialComplete(); }, "tutorial_complete", {}},
        {[](Analytics& a) { a.EarnVirtualCurrency("coins", 250); },
         "earn_virtual_currency",
         {{"virtual_currency_name", V("coins")}, {"value", V(std::int64_t{250})}}},
        {[](Analytics& a) { a.SpendVirtualCurrency("coins", 100, "booster_hint"); },
         "spend_virtual_currency",
         {{"virtual_currency_name", V("coins")},
          {"value", V(std::int64_t{100})},
          {"item_name", V("booster_hint")}}},
        {[](Analytics& a) { a.ScreenView(std::string("LevelCompleteDialog")); },
         "screen_view",
         {{"screen_name", V("LevelCompleteDialog")}, {"screen_class", V("GlyphfieldScreen")}}},
    };
    for (const auto& c : cases) {
        // Without this the second case would already find two events and fail the count in Only().
        Fake().events.clear();
        c.call(*analytics);
        const auto& e = Only();
        EXPECT_EQ(e.name, c.event);
        EXPECT_EQ(e.parameters, c.params) << c.event;
    }
}

TEST_F(AnalyticsTest, AScreenViewIsAlsoWrittenToTheLog) {
    // The capture has to exist before the call. Comparing the complete list of lines also shows
    // that the call logs nothing else.
    LogCapture log;
    Analytics::ScreenView(*engine, "BootCanvas");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ScreenView: BootCanvas GlyphfieldScreen"}));
    EXPECT_EQ(Only().name, "screen_view");
}

TEST_F(AnalyticsTest, AdvertisementEventsCarryTheResponseAndErrorParameters) {
    // The last member, the adapter's own error, starts out absent, so the first event has nine
    // parameters and no error entries.
    AdapterResponseInfo adapter{"LocalAdapter", 340, "src-1", "inst-1", "Local", "Local #1", std::nullopt};
    AdResponseInfo response{"resp-9", "LocalMediation", adapter};

    Analytics::AdResponse(*engine, "unit-a", response);
    EXPECT_EQ(Only().parameters, (Params{{"ad_unit_id", V("unit-a")},
                                         {"ad_response_id", V("resp-9")},
                                         {"ad_mediation_adapter", V("LocalMediation")},
                                         {"ad_loaded_adapter", V("LocalAdapter")},
                                         {"ad_adapter_latency", V(std::int64_t{340})},
                                         {"ad_source_id", V("src-1")},
                                         {"ad_source_instance_id", V("inst-1")},
                                         {"ad_source", V("Local")},
                                         {"ad_source_instance", V("Local #1")}}));

    // The loaded adapter's own error follows the nine, and a missing cause reads "null".
    Fake().events.clear();
    response.loadedAdapterResponseInfo->adError = AdError{3, "local.ads", "No fill", std::nullopt};
    Analytics::AdResponse(*engine, "unit-a", response);
    // Refers into the fake's list, so it is valid only until the next clear.
    const Params& withError = Only().parameters;
    // This stops the test on a wrong size, because `begin() + 9` would run past the end of a
    // shorter list. The count is the nine from before plus four for the error.
    ASSERT_EQ(withError.size(), 13u);
    EXPECT_EQ(Params(withError.begin() + 9, withError.end()), (Params{{"ad_error_code", V(std::int64_t{3})},
                                                                      {"ad_error_domain", V("local.ads")},
                                                                      {"ad_error_message", V("No fill")},
                                                                      {"ad_error_cause", V("null")}}));

    Fake().events.clear();
    // The response has no loaded adapter here, and its keys are `response_id` and
    // `mediation_adapter`, without the `ad_` prefix that the AdResponse event uses. A cause that
    // is present is passed on as it is.
    Analytics::AdLoadError(
        *engine, "unit-b",
        LoadAdError{{2, "net", "Timed out", "socket closed"}, {"resp-1", "Med", std::nullopt}});
    EXPECT_EQ(Only().name, "ad_load_error");
    EXPECT_EQ(Only().parameters, (Params{{"ad_unit_id", V("unit-b")},
                                         {"response_id", V("resp-1")},
                                         {"mediation_adapter", V("Med")},
                                         {"ad_error_code", V(std::int64_t{2})},
                                         {"ad_error_domain", V("net")},
                                         {"ad_error_message", V("Timed out")},
                                         {"ad_error_cause", V("socket closed")}}));

    Fake().events.clear();
    Analytics::AdRequest(*engine, "unit-c");
    Analytics::AdOpen(*engine, "unit-c");
    Analytics::AdClose(*engine, "unit-c");
    // Its five parameters are the unit id followed by code, domain, message and cause.
    Analytics::AdShowError(*engine, "unit-c", AdError{1, "d", "m", std::nullopt});
    EXPECT_EQ(Fake().Names(),
              (std::vector<std::string>{"ad_request", "ad_open", "ad_close", "ad_show_error"}));
    for (const auto& e : Fake().events)
        EXPECT_EQ(e.parameters[0], (std::pair<std::string, V>{"ad_unit_id", V("unit-c")}));
    EXPECT_EQ(Fake().events.back().parameters.size(), 5u);
    // A null error gives an empty list, not four entries with placeholder values.
    EXPECT_TRUE(Analytics::AdErrorToParameters(nullptr).empty());
}

// Records the registered pointers without owning them. Removal erases each matching entry, so an
// empty list after the component is destroyed means that it took itself out.
class FakeTutorial : public ITutorialListenerRegistry {
public:
    void AddListener(ITutorialListener* l) override { listeners.push_back(l); }
    void RemoveListener(ITutorialListener* l) override { std::erase(listeners, l); }
    std::vector<ITutorialListener*> listeners;
};

TEST(AnalyticsLifetimeTest, TheReporterJoinsTheGameAndTheTutorialWhenStartedAndLeavesWhenDestroyed) {
    auto engine = test::MakeTestEngine();
    Object* gameObject = engine->ActiveScene().CreateObject("Game");
    auto* game = gameObject->AddComponent<Game>(Game::Refs{});
    gameObject->SetActive(false);  // a bare game that never starts a level
    // Declared after the engine and so destroyed before it. The reporter has to be gone by then,
    // since it calls RemoveListener on this object when it is destroyed.
    FakeTutorial tutorial;
    Object* reporter = engine->ActiveScene().CreateObject("Analytics");
    reporter->AddComponent<Analytics>(Analytics::Refs{game, &tutorial, nullptr});
    EXPECT_EQ(game->ListenerCount(), 1u);
    EXPECT_EQ(tutorial.listeners.size(), 1u);
    reporter->DestroyNow();
    // Counts the listeners that the game really visits, so a leftover entry would show up here as
    // a call.
    int left = 0;
    game->ForEachListener([&](IGameListener&) { ++left; });
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(tutorial.listeners.empty());
}

}  // namespace
}  // namespace gf
