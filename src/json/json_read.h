#pragma once

// Checked reads of JSON values shared by the content and config readers; include from .cpp files only.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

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

inline const char* TypeName(const nlohmann::json& value) {
    return value.type_name();
}

}  // namespace gf::json_read
