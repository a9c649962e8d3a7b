#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "engine/core/engine.h"

namespace gf {

// One parameter of an analytics event: a text or a 64-bit integer.
struct AnalyticsParameter {
    std::string_view name;
    std::variant<std::string_view, std::int64_t> value;
};

// The names of the service's predefined events and parameters.
namespace analytics_names {
inline constexpr std::string_view kLevelStart = "level_start";
inline constexpr std::string_view kLevelEnd = "level_end";
inline constexpr std::string_view kTutorialBegin = "tutorial_begin";
inline constexpr std::string_view kTutorialComplete = "tutorial_complete";
inline constexpr std::string_view kEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr std::string_view kSpendVirtualCurrency = "spend_virtual_currency";
inline constexpr std::string_view kScreenView = "screen_view";

inline constexpr std::string_view kLevelName = "level_name";
inline constexpr std::string_view kVirtualCurrencyName = "virtual_currency_name";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kItemName = "item_name";
inline constexpr std::string_view kScreenName = "screen_name";
inline constexpr std::string_view kScreenClass = "screen_class";
}  // namespace analytics_names

// The analytics service. Called on the main thread; it copies the event and sends it on its own
// time, so logging never waits for a file or the network.
class IAnalyticsService : public EngineSystem {
public:
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
};

}  // namespace gf
