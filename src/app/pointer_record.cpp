/*
 * Turns pointer events into JSON lines and back. On loading, a file is read whole, cut into lines,
 * and each line is parsed and checked on its own before the good ones are sorted by time. The line
 * parser reports problems through its error string, and the text parser logs them with source and
 * line number. One bad line therefore costs only itself, while a file that cannot be opened gives
 * no list at all.
 */
#include "app/pointer_record.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"

namespace gf::app {

namespace {

// These words must match the ones ParsePointerRecord accepts, or recordings could not be replayed.
const char* KindName(PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Down:
            return "down";
        case PointerEventKind::Drag:
            return "drag";
        case PointerEventKind::Up:
            return "up";
    }
    // Reached only when the value is none of the listed kinds.
    return "down";
}

// Returns the value, or nothing with the key named in the error, so callers just pass the failure
// on.
std::optional<double> Number(const nlohmann::json& object, const char* key, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        error = std::string("missing \"") + key + "\"";
        return std::nullopt;
    }
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return std::nullopt;
    }
    double v = it->get<double>();
    // A NaN time would compare false with everything and break the ordering that the sort of the
    // records relies on.
    if (!std::isfinite(v)) {
        error = std::string("\"") + key + "\" is not finite";
        return std::nullopt;
    }
    return v;
}

}  // namespace

// The ordered JSON type keeps the keys in the order set here, as in
// {"t":1.5,"kind":"drag","x":540.0,"y":960.0,"id":0}.
std::string FormatPointerRecord(const PointerRecord& r) {
    nlohmann::ordered_json j;
    j["t"] = r.t;
    j["kind"] = KindName(r.kind);
    j["x"] = r.position.x;
    j["y"] = r.position.y;
    j["id"] = r.id;
    return j.dump();
}

std::optional<PointerRecord> ParsePointerRecord(std::string_view line, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    PointerRecord r;
    auto t = Number(j, "t", error);
    if (!t) return std::nullopt;
    if (*t < 0) {
        error = "\"t\" is negative";
        return std::nullopt;
    }
    r.t = *t;
    auto kind = j.find("kind");
    if (kind == j.end() || !kind->is_string()) {
        error = "missing \"kind\"";
        return std::nullopt;
    }
    const auto& k = kind->get_ref<const std::string&>();
    if (k == "down")
        r.kind = PointerEventKind::Down;
    else if (k == "drag")
        r.kind = PointerEventKind::Drag;
    else if (k == "up")
        r.kind = PointerEventKind::Up;
    else {
        error = "unknown kind \"" + k + "\"";
        return std::nullopt;
    }
    auto x = Number(j, "x", error);
    if (!x) return std::nullopt;
    auto y = Number(j, "y", error);
    if (!y) return std::nullopt;
    // Far off the canvas is still a place a finger can drag to; past this a float would be infinite.
    constexpr double kFarthest = 1e6;
    if (std::abs(*x) > kFarthest || std::abs(*y) > kFarthest) {
        error = "\"x\" or \"y\" is more than a million units off the canvas";
        return std::nullopt;
    }
    r.position = {static_cast<float>(*x), static_cast<float>(*y)};
    // The id may be left out; the record then keeps its default of 0.
    if (auto id = j.find("id"); id != j.end()) {
        // The type is tested first, so 1.0 is refused, and the range is tested in a wide type
        // before the value is narrowed to int.
        if (!id->is_number_integer() || id->get<long long>() < 0 || id->get<long long>() > 1000) {
            error = "\"id\" is not a pointer id (0 to 1000)";
            return std::nullopt;
        }
        r.id = id->get<int>();
    }
    return r;
}

std::vector<PointerRecord> ParsePointerRecords(std::string_view text, std::string_view sourceName) {
    std::vector<PointerRecord> records;
    std::size_t start = 0;
    int lineNumber = 0;
    // A text ending in a newline leaves one empty last line, which ends the loop; one without it
    // ends after its last record.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        // Counting \r as blank lets files with Windows line ends have empty lines.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        std::string error;
        if (auto r = ParsePointerRecord(line, error))
            records.push_back(*r);
        else
            LogError("Replay " + std::string(sourceName) + ":" + std::to_string(lineNumber) +
                     ": line skipped: " + error);
        if (end == text.size()) break;
    }
    // ReplayDriver stops at the first record still in the future, so the order matters; stability
    // keeps a down ahead of an up written after it with the same time.
    std::stable_sort(records.begin(), records.end(),
                     [](const PointerRecord& a, const PointerRecord& b) { return a.t < b.t; });
    return records;
}

std::optional<std::vector<PointerRecord>> LoadPointerRecords(const std::filesystem::path& path) {
    std::error_code ec;
    // On some platforms a folder opens as a stream without an error, so it is ruled out first. A
    // missing path is not a folder and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        LogError("Replay: " + path.string() + " is a folder, not a file of pointer events");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("Replay: cannot open " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file ends up as an empty list, not as a failure.
    text << in.rdbuf();
    if (in.bad()) {
        LogError("Replay: cannot read " + path.string());
        return std::nullopt;
    }
    return ParsePointerRecords(text.str(), path.string());
}

}  // namespace gf::app
