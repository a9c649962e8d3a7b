#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace gf::app {

// One line of a replay or recording: {"t":seconds,"kind":"down"|"drag"|"up","x":..,"y":..,"id":0}
// with x, y in reference units of the 1080 x 1920 canvas, origin bottom-left.
struct PointerRecord {
    double t = 0;
    PointerEventKind kind = PointerEventKind::Down;
    Vec2 position;
    int id = 0;
    bool operator==(const PointerRecord&) const = default;
};

// One JSON line for the record (no newline).
std::string FormatPointerRecord(const PointerRecord& record);
// Parses one line; on failure returns nothing and says why.
std::optional<PointerRecord> ParsePointerRecord(std::string_view line, std::string& error);
// Every good line of a replay text in time order (stable for equal times); bad lines are logged
// with their line number and skipped, blank lines are ignored.
std::vector<PointerRecord> ParsePointerRecords(std::string_view text, std::string_view sourceName);
// The same from a file; nothing (and the reason logged) when it cannot be read: missing, a
// folder, unreadable.
std::optional<std::vector<PointerRecord>> LoadPointerRecords(const std::filesystem::path& path);

}  // namespace gf::app
