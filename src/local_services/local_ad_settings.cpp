/*
 * Turns the JSON settings file into a LocalAdSettings. Load reads the file and hands its text to
 * Parse, which starts from the defaults and checks each key on its own, so one bad value does not
 * cost the others. The helpers overwrite a field only once its value has passed, and problems are
 * logged instead of thrown.
 */
#include "local_services/local_ad_settings.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/files/data_files.h"
#include "engine/log/log.h"
#include "json/json_read.h"

namespace gf {

namespace {

using Json = nlohmann::json;

void ReadSeconds(const Json& json, const char* key, double& out, std::string_view source) {
    auto it = json.find(key);
    if (it == json.end()) return;
    // There is no upper limit, yet AsNumberIn still refuses a value that is not finite, so an
    // endless wait cannot be set.
    auto seconds = json_read::AsNumberIn(*it, 0, std::numeric_limits<double>::infinity());
    if (!seconds) {
        // `out` still holds the default at this point, so it is the value to report.
        LogError("Ads settings " + std::string(source) + ": \"" + key +
                 "\" must be a number of seconds, 0 or more; using " + std::to_string(out));
        return;
    }
    out = *seconds;
}

void ReadBool(const Json& json, const char* key, bool& out, std::string_view source) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_boolean()) {
        LogError("Ads settings " + std::string(source) + ": \"" + key + "\" must be true or false");
        return;
    }
    out = it->get<bool>();
}

}  // namespace

LocalAdSettings LocalAdSettings::Parse(std::string_view text, std::string_view source) {
    LocalAdSettings settings;
    // The null means no parser callback and false turns exceptions off: malformed or empty text
    // comes back as a discarded value.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        LogError("Ads settings " + std::string(source) + " is not a JSON object; using the defaults");
        return settings;
    }
    if (auto it = json.find("fill_rate"); it != json.end()) {
        // A rate outside the range is refused, not clamped: 1.5 leaves the default of 1.
        if (auto rate = json_read::AsNumberIn(*it, 0, 1))
            settings.fillRate = *rate;
        else
            LogError("Ads settings " + std::string(source) + ": \"fill_rate\" must be a number from 0 to 1");
    }
    ReadSeconds(json, "initialization_latency", settings.initializationLatency, source);
    ReadSeconds(json, "load_latency", settings.loadLatency, source);
    ReadSeconds(json, "ad_duration", settings.adDuration, source);
    ReadSeconds(json, "skip_after", settings.skipAfter, source);
    ReadBool(json, "fail_load", settings.failLoad, source);
    ReadBool(json, "fail_show", settings.failShow, source);
    if (auto it = json.find("adapters_not_ready"); it != json.end()) {
        // The list is taken whole or not at all; a single entry that is not a string leaves it
        // empty.
        if (auto names = json_read::AsStringList(*it))
            settings.adaptersNotReady = std::move(*names);
        else
            LogError("Ads settings " + std::string(source) +
                     ": \"adapters_not_ready\" must be a list of names");
    }
    return settings;
}

LocalAdSettings LocalAdSettings::Load(const std::filesystem::path& file) {
    if (file.empty()) return {};
    FileRead read = ReadRegularFile(file, kMaxFileBytes);
    if (read.status == FileRead::Status::Missing) return {};
    if (!read.Ok()) {
        LogError("Ads settings " + file.string() + " cannot be read (it " + read.error + "); using the defaults");
        return {};
    }
    return Parse(read.text, file.string());
}

}  // namespace gf
