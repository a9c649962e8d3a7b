/*
 * Sends the game's reports and the advertisement reports to the analytics service as named events
 * with parameter lists. The reporting methods each build a list and end in Send, directly or
 * through SendLevelEvent or SendOwned. Plain events pass views of texts that live until the call
 * returns; the advertisement events with response or error details build owning lists first,
 * because their length varies. The object's only own state is its scene references, so the
 * advertisement methods can be static and take the engine as an argument. Awake and Start register
 * the listener, and OnDestroy undoes both.
 */
#include "services/analytics.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "game/game.h"
#include "platform/ad_types.h"
#include "platform/analytics_service.h"
#include "ui/game_object_stack_controller.h"

namespace gf {

namespace names = analytics_names;

namespace {

// The views point at string literals, so they stay valid however long a parameter list keeps them.
constexpr std::string_view Flag(bool value) {
    return value ? "True" : "False";
}

// The parameters and the texts they view belong to the caller and are good only until this
// returns. The service is looked up for each event, so no pointer to it is kept here.
void Send(Engine& engine, std::string_view event, std::span<const AnalyticsParameter> parameters) {
    if (auto* service = engine.FindSystem<IAnalyticsService>()) service->LogEvent(event, parameters);
}

// Sends parameters that own their texts (the advertisement events, which are rare).
void SendOwned(Engine& engine, std::string_view event, const std::vector<OwnedAnalyticsParameter>& owned) {
    // The views made here point into `owned`, so the strings are not copied again; `owned`
    // outlives the Send below.
    std::vector<AnalyticsParameter> parameters;
    parameters.reserve(owned.size());
    for (const auto& p : owned) {
        // The variant has just two alternatives: when get_if finds no string, the value is the
        // integer and std::get matches it.
        if (auto* text = std::get_if<std::string>(&p.value))
            parameters.push_back({p.name, std::string_view(*text)});
        else
            parameters.push_back({p.name, std::get<std::int64_t>(p.value)});
    }
    Send(engine, event, parameters);
}

// Shared by level start, end and idle. The index goes out as text, so level 12 is sent as "12"
// under the level name key.
void SendLevelEvent(Engine& engine, std::string_view event, int levelIndex) {
    // Short decimal texts stay in the string's own buffer: no allocation.
    const std::string level = std::to_string(levelIndex);
    // The parameter only views `level`. A temporary from to_string placed here directly would be
    // gone before Send reads it.
    const std::array<AnalyticsParameter, 1> parameters{{{names::kLevelName, std::string_view(level)}}};
    Send(engine, event, parameters);
}

// Takes the second list by value so that a returned temporary is moved in, and its strings with
// it. The order is kept and an empty list changes nothing.
void Append(std::vector<OwnedAnalyticsParameter>& to, std::vector<OwnedAnalyticsParameter> more) {
    for (auto& p : more) to.push_back(std::move(p));
}

}  // namespace

void Analytics::Awake() {
    // Before the game starts its first level, whichever of the two starts first.
    if (_refs.game) _refs.game->AddListener(this);
    if (_refs.tutorial) _refs.tutorial->AddListener(this);
}

void Analytics::Start() {
    // After the stack has pushed its first screens: the game reports the first screen view itself.
    if (_refs.gameObjectStack) _refs.gameObjectStack->AddListener(this);
}

// Mirrors Awake and Start with the same null checks, as each reference is optional.
void Analytics::OnDestroy() {
    if (_refs.game) _refs.game->RemoveListener(this);
    if (_refs.tutorial) _refs.tutorial->RemoveListener(this);
    // The stack keeps a plain pointer: leave it too, should the reporter go first.
    if (_refs.gameObjectStack) _refs.gameObjectStack->RemoveListener(this);
}

void Analytics::LevelStart(int levelIndex) {
    SendLevelEvent(GetEngine(), names::kLevelStart, levelIndex);
}

void Analytics::LevelEnd(int levelIndex) {
    SendLevelEvent(GetEngine(), names::kLevelEnd, levelIndex);
}

// All five values go out as texts: a correct, unreversed move on word 3 sends "True", "False" and
// "3" for the last three keys.
void Analytics::LevelMove(int levelIndex, const std::string& values, bool correct, bool reverse,
                          int wordIndex) {
    // Both number texts are named locals because the array below only views them until Send
    // returns.
    const std::string level = std::to_string(levelIndex);
    const std::string word = std::to_string(wordIndex);
    const std::array<AnalyticsParameter, 5> parameters{{
        {names::kLevelName, std::string_view(level)},
        {"values", std::string_view(values)},
        {"correct", Flag(correct)},
        {"reverse", Flag(reverse)},
        {"word_index", std::string_view(word)},
    }};
    Send(GetEngine(), "level_move", parameters);
}

void Analytics::LevelIdle(int levelIndex) {
    SendLevelEvent(GetEngine(), "level_idle", levelIndex);
}

// Unlike a level index, the amount is sent as a number; the widening from int to 64 bits loses
// nothing.
void Analytics::EarnVirtualCurrency(const std::string& name, int value) {
    const std::array<AnalyticsParameter, 2> parameters{{
        {names::kVirtualCurrencyName, std::string_view(name)},
        {names::kValue, std::int64_t{value}},
    }};
    Send(GetEngine(), names::kEarnVirtualCurrency, parameters);
}

// The amount goes out with the sign the caller gave it; only the event name tells spending from
// earning.
void Analytics::SpendVirtualCurrency(const std::string& name, int value, const std::string& itemName) {
    const std::array<AnalyticsParameter, 3> parameters{{
        {names::kVirtualCurrencyName, std::string_view(name)},
        {names::kValue, std::int64_t{value}},
        {names::kItemName, std::string_view(itemName)},
    }};
    Send(GetEngine(), names::kSpendVirtualCurrency, parameters);
}

void Analytics::TutorialBegin() {
    // The empty braces make an empty span: the event carries no parameters.
    Send(GetEngine(), names::kTutorialBegin, {});
}

void Analytics::TutorialComplete() {
    Send(GetEngine(), names::kTutorialComplete, {});
}

// The listener's overload forwards to the static one with this component's engine, so both routes
// give the same event and log line.
void Analytics::ScreenView(const std::string& screenId) {
    ScreenView(GetEngine(), screenId);
}

void Analytics::ScreenView(Engine& engine, std::string_view screenName) {
    const std::array<AnalyticsParameter, 2> parameters{{
        {names::kScreenName, screenName},
        {names::kScreenClass, kScreenClass},
    }};
    Send(engine, names::kScreenView, parameters);
    // The views are copied into strings because + does not join a std::string and a string_view
    // here. For "BootCanvas" the line reads "ScreenView: BootCanvas GlyphfieldScreen".
    LogInfo("ScreenView: " + std::string(screenName) + " " + std::string(kScreenClass));
}

void Analytics::AdRequest(Engine& engine, std::string_view adUnitId) {
    const std::array<AnalyticsParameter, 1> parameters{{{"ad_unit_id", adUnitId}}};
    Send(engine, "ad_request", parameters);
}

// Flattens the response and the adapter that loaded into one list: nine parameters, plus four more
// when that adapter carries an error.
void Analytics::AdResponse(Engine& engine, std::string_view adUnitId, const AdResponseInfo& responseInfo) {
    // Stands in when no adapter loaded, so the nine keys are still sent, with default values. It
    // is static, so the reference below stays valid.
    static const AdapterResponseInfo kNoAdapter;
    const AdapterResponseInfo& loaded =
        responseInfo.loadedAdapterResponseInfo ? *responseInfo.loadedAdapterResponseInfo : kNoAdapter;
    std::vector<OwnedAnalyticsParameter> parameters{
        {"ad_unit_id", std::string(adUnitId)},
        {"ad_response_id", responseInfo.responseId},
        {"ad_mediation_adapter", responseInfo.mediationAdapterClassName},
        {"ad_loaded_adapter", loaded.adapterClassName},
        {"ad_adapter_latency", loaded.latencyMillis},
        {"ad_source_id", loaded.adSourceId},
        {"ad_source_instance_id", loaded.adSourceInstanceId},
        {"ad_source", loaded.adSourceName},
        {"ad_source_instance", loaded.adSourceInstanceName},
    };
    // Turns the optional error into a pointer; null appends nothing.
    Append(parameters, AdErrorToParameters(loaded.adError ? &*loaded.adError : nullptr));
    SendOwned(engine, "ad_response", parameters);
}

// Sends three parameters and then the four of the error, which is a reference and so is present on
// this path. The response keys have no "ad_" prefix here, unlike those in AdResponse.
void Analytics::AdLoadError(Engine& engine, std::string_view adUnitId, const LoadAdError& error) {
    std::vector<OwnedAnalyticsParameter> parameters{
        {"ad_unit_id", std::string(adUnitId)},
        {"response_id", error.responseInfo.responseId},
        {"mediation_adapter", error.responseInfo.mediationAdapterClassName},
    };
    Append(parameters, AdErrorToParameters(&error.error));
    SendOwned(engine, "ad_load_error", parameters);
}

void Analytics::AdOpen(Engine& engine, std::string_view adUnitId) {
    const std::array<AnalyticsParameter, 1> parameters{{{"ad_unit_id", adUnitId}}};
    Send(engine, "ad_open", parameters);
}

void Analytics::AdClose(Engine& engine, std::string_view adUnitId) {
    const std::array<AnalyticsParameter, 1> parameters{{{"ad_unit_id", adUnitId}}};
    Send(engine, "ad_close", parameters);
}

// Sends the ad unit and the four error parameters, five in all.
void Analytics::AdShowError(Engine& engine, std::string_view adUnitId, const AdError& error) {
    std::vector<OwnedAnalyticsParameter> parameters{{"ad_unit_id", std::string(adUnitId)}};
    Append(parameters, AdErrorToParameters(&error));
    SendOwned(engine, "ad_show_error", parameters);
}

std::vector<OwnedAnalyticsParameter> Analytics::AdErrorToParameters(const AdError* error) {
    if (!error) return {};
    // With an error the four keys are all sent: a missing cause becomes the text "null" instead of
    // dropping its parameter, so the list length depends only on whether there is an error.
    return {
        {"ad_error_code", error->code},
        {"ad_error_domain", error->domain},
        {"ad_error_message", error->message},
        {"ad_error_cause", error->cause ? *error->cause : std::string("null")},
    };
}

}  // namespace gf
