/*
 * Records logged events in memory, in order, so that a test can compare the sequence of names or
 * look into single parameters. Names and texts arrive as views that may end with the call, which
 * is why they become strings before an event is stored.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/analytics_service.h"

namespace gf::test {

// Keeps every event it is given, with owned copies of the parameters.
class FakeAnalyticsService final : public IAnalyticsService {
public:
    using Value = std::variant<std::string, std::int64_t>;
    struct Event {
        std::string name;
        // A list rather than a map, so order and repeated names survive.
        std::vector<std::pair<std::string, Value>> parameters;
    };

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
        Event e{std::string(name), {}};
        for (const auto& p : parameters) {
            // Text is tried first; std::get would throw for a value that is neither text nor a
            // 64-bit integer.
            if (auto* text = std::get_if<std::string_view>(&p.value))
                e.parameters.emplace_back(std::string(p.name), std::string(*text));
            else
                e.parameters.emplace_back(std::string(p.name), std::get<std::int64_t>(p.value));
        }
        events.push_back(std::move(e));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }

    std::vector<Event> events;
};

}  // namespace gf::test
