#pragma once

// Checked reads of JSON values shared by every reader of a record (content, configuration, the local
// services' settings files); include from .cpp files only.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace gf::json_read {

template <class Json>
std::optional<std::int32_t> AsInt32(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        auto u = value.template get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    auto i = value.template get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(i);
}

// A finite number from `lo` to `hi`, or nothing.
template <class Json>
std::optional<double> AsNumberIn(const Json& value, double lo, double hi) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.template get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
    return d;
}

// A whole number from `lo` to `hi`, written as an integer or with a zero fraction (3.0), or nothing.
template <class Json>
std::optional<int> AsWholeNumberIn(const Json& value, int lo, int hi) {
    auto d = AsNumberIn(value, lo, hi);
    if (!d || *d != std::floor(*d)) return std::nullopt;
    return static_cast<int>(*d);
}

// A list whose every entry is a string, or nothing.
template <class Json>
std::optional<std::vector<std::string>> AsStringList(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> list;
    for (const auto& entry : value) {
        if (!entry.is_string()) return std::nullopt;
        list.push_back(entry.template get<std::string>());
    }
    return list;
}

inline const char* TypeName(const nlohmann::json& value) {
    return value.type_name();
}

}  // namespace gf::json_read
