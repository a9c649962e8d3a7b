#pragma once

// Reads members of a designer-set record into fields, logging each bad member and leaving its
// default. Include from .cpp files only.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace gf {

class ConfigurationJsonReader {
public:
    // `label` says what the record is in log lines ("Configuration record", "Picture list").
    ConfigurationJsonReader(std::string_view label, std::string_view resource)
        : _label(label), _resource(resource) {}

    // The root as an object; logs and gives nothing when the text is no JSON object.
    const nlohmann::json* Root(const nlohmann::json& root);
    // A member that must be an object; nothing (and a logged error if present but wrong) otherwise.
    const nlohmann::json* Group(const nlohmann::json* parent, std::string_view name);

    void Read(const nlohmann::json* group, std::string_view groupName, std::string_view name, float& field);
    void Read(const nlohmann::json* group, std::string_view groupName, std::string_view name,
              std::int32_t& field);
    void Read(const nlohmann::json* group, std::string_view groupName, std::string_view name,
              std::string& field);
    void Read(const nlohmann::json* group, std::string_view groupName, std::string_view name, Color& field);
    void Read(const nlohmann::json* group, std::string_view groupName, std::string_view name, Vec3& field);
    void Read(const nlohmann::json* group, std::string_view groupName, std::string_view name,
              std::vector<Color>& field);
    void Read(const nlohmann::json* group, std::string_view groupName, std::string_view name,
              std::vector<std::string>& field);

    // Logs a member whose value the game cannot use.
    void Reject(std::string_view groupName, std::string_view name, std::string_view why);

private:
    const nlohmann::json* Member(const nlohmann::json* group, std::string_view name) const;
    void Bad(std::string_view groupName, std::string_view name, std::string_view expected);
    std::string _label;
    std::string _resource;
};

}  // namespace gf
