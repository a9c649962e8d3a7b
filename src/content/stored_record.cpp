/*
 * Moves player records between the key-value store and their fields as JSON text. Load parses the
 * stored text and hands a Reader to the record's callback, which asks for each member by name; the
 * Reader notes the names of bad members instead of stopping. Load then decides from those notes
 * and the text's length whether to back up, log and save again. Writing goes the other way: calls
 * on a Writer collect members in an object, and Text turns it into a string.
 */
#include "content/stored_record.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "json/json_read.h"

namespace gf {

using nlohmann::json;

// Refers to the parsed object without owning it, so the Reader is only usable inside Load, where
// the object lives.
struct StoredRecord::Reader::Impl {
    const json& object;
    std::vector<std::string> wrongMembers;

    const json* Find(std::string_view name) const {
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }
};

struct StoredRecord::Writer::Impl {
    // An ordered object keeps members as they were added; the plain json type would sort them by
    // name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
};

namespace {

// A JSON number with a whole value that fits: 27, 27.0 and 2.7e1 alike.
std::optional<std::int32_t> WholeInt32(const json& value) {
    if (value.is_number_integer()) return json_read::AsInt32(value);
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    // The cast below is undefined for a double outside the target range, so the range is tested
    // first. 27.5 fails because its truncation is 27; infinity and NaN fail at the first test.
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(d);
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : std::string(separator)) + part;
    return out;
}

}  // namespace

void StoredRecord::Reader::Int(std::string_view name, std::int32_t& field, std::int32_t minimum,
                              std::int32_t maximum) {
    const json* member = _impl.Find(name);
    if (!member) return;
    auto value = WholeInt32(*member);
    // A value out of range is not moved to the nearest limit: the field stays as it was and the
    // name is noted.
    if (value && *value >= minimum && *value <= maximum)
        field = *value;
    else
        _impl.wrongMembers.emplace_back(name);
}

void StoredRecord::Reader::Bool(std::string_view name, bool& field) {
    const json* member = _impl.Find(name);
    if (!member) return;
    if (member->is_boolean())
        field = member->get<bool>();
    else
        _impl.wrongMembers.emplace_back(name);
}

void StoredRecord::Reader::OptionalString(std::string_view name, std::optional<std::string>& field) {
    const json* member = _impl.Find(name);
    if (!member) return;
    // A stored null is a valid value and empties the field, whereas a missing member leaves it
    // alone.
    if (member->is_null())
        field.reset();
    else if (member->is_string())
        field = member->get<std::string>();
    else
        _impl.wrongMembers.emplace_back(name);
}

void StoredRecord::Reader::Time(std::string_view name, UtcTime& field, std::string* beyondClock) {
    // Cleared before the lookup, so a missing or bad member leaves no text from an earlier read.
    if (beyondClock) beyondClock->clear();
    const json* member = _impl.Find(name);
    if (!member) return;
    std::optional<UtcTime> time;
    bool clamped = false;
    if (member->is_string()) time = ParseIsoUtcClamped(member->get_ref<const std::string&>(), &clamped);
    if (!time) {
        _impl.wrongMembers.emplace_back(name);
        return;
    }
    field = *time;
    if (clamped && beyondClock) *beyondClock = member->get<std::string>();
}

StoredRecord::Writer::Writer() : _impl(std::make_unique<Impl>()) {}
StoredRecord::Writer::~Writer() = default;

// The limits go unused here; they are accepted so that one field visitor can call Reader and
// Writer alike.
void StoredRecord::Writer::Int(std::string_view name, std::int32_t value, std::int32_t, std::int32_t) {
    _impl->object[std::string(name)] = value;
}
void StoredRecord::Writer::Bool(std::string_view name, bool value) {
    _impl->object[std::string(name)] = value;
}
void StoredRecord::Writer::OptionalString(std::string_view name, const std::optional<std::string>& value) {
    if (value)
        _impl->object[std::string(name)] = *value;
    else
        _impl->object[std::string(name)] = nullptr;
}
void StoredRecord::Writer::Time(std::string_view name, UtcTime value, const std::string* beyondClock) {
    // With "9999-01-01T00:00:00Z" stored, the field holds 2262-01-01. While it still does, the
    // text parses to the same time and is written back; once the field changes, the new time is
    // written.
    if (beyondClock && !beyondClock->empty() && ParseIsoUtcClamped(*beyondClock) == value)
        _impl->object[std::string(name)] = *beyondClock;
    else
        _impl->object[std::string(name)] = FormatIsoUtc(value);
}
std::string StoredRecord::Writer::Text() const {
    // Invalid UTF-8 in a string is replaced by a substitute character; the default handler would
    // throw.
    return _impl->object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void StoredRecord::Load(KeyValueStore& store, std::string_view key, const std::function<void(Reader&)>& read,
                        const std::function<void()>& save) {
    std::optional<std::string> text = store.GetString(key);
    if (!text) {
        save();
        return;
    }
    const std::string backupKey = BackupKey(key);
    // With exceptions turned off, malformed text gives a discarded value, tested next.
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        store.SetString(backupKey, *text);
        LogError(
            Format("Stored record \"{0}\" is not a JSON object; kept its text under \"{1}\" and went on "
                   "with the defaults",
                   key, backupKey));
        save();
        return;
    }
    Reader::Impl impl{root, {}};
    Reader reader(impl);
    read(reader);
    std::vector<std::string> problems;
    if (text->size() > kMaxRecordBytes)
        problems.push_back(
            Format("is {0} bytes long, more than the {1} a record may hold", text->size(), kMaxRecordBytes));
    if (!impl.wrongMembers.empty())
        problems.push_back(
            Format("has members of the wrong type or out of range ({0})", Join(impl.wrongMembers, ", ")));
    if (problems.empty()) return;
    // The backup must come before save, which replaces the text under the main key.
    store.SetString(backupKey, *text);
    LogError(
        Format("Stored record \"{0}\" {1}; kept its text under \"{2}\" and went on with its other "
               "members and the defaults for the bad ones",
               key, Join(problems, " and "), backupKey));
    save();
}

}  // namespace gf
