/*
 * Looks up members of a parsed JSON object, converts them to the field's type and logs the ones
 * that do not fit. A caller passes the parsed value through Root, optionally steps into a Group,
 * and then calls the Read overload chosen by the field's type. Absent members are silent, while
 * unusable ones go through Bad and Reject, which build the log line from the label, the resource
 * and the member's name. In both cases the field keeps what it held before, so callers fill in
 * defaults first.
 */
#include "content/configuration_json_reader.h"

#include <cmath>

#include "content/html_color.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "json/json_read.h"

namespace gf {

using nlohmann::json;

namespace {

// Refuses booleans, strings and null, and also numbers beyond the range of a float: 1e39 turns
// into infinity in the conversion and is dropped, so infinity never reaches a field.
std::optional<float> AsFloat(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const float f = v.get<float>();
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<Color> AsColor(const json& v) {
    if (v.is_string()) return TryParseHtmlColor(v.get_ref<const std::string&>());
    // Alpha starts at 1, so [1, 0.5, 0] or an object without "a" gives an opaque colour. Numbers
    // are taken as given, on the 0..1 scale.
    float c[4] = {0, 0, 0, 1};
    if (v.is_array()) {
        if (v.size() != 3 && v.size() != 4) return std::nullopt;
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto f = AsFloat(v[i]);
            if (!f) return std::nullopt;
            c[i] = *f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (v.is_object()) {
        const char* names[4] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = v.find(names[i]);
            if (it == v.end()) {
                // Index 3, alpha, may be absent; without r, g or b there is no colour.
                if (i < 3) return std::nullopt;
                continue;
            }
            auto f = AsFloat(*it);
            if (!f) return std::nullopt;
            c[i] = *f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

// Unlike a colour, a vector has no optional component: {"x": 20, "y": 0} gives nothing, and Read
// then keeps the whole default rather than a half-filled vector.
std::optional<Vec3> AsVec3(const json& v) {
    float c[3] = {0, 0, 0};
    if (v.is_array()) {
        if (v.size() != 3) return std::nullopt;
        for (std::size_t i = 0; i < 3; ++i) {
            auto f = AsFloat(v[i]);
            if (!f) return std::nullopt;
            c[i] = *f;
        }
        return Vec3{c[0], c[1], c[2]};
    }
    if (v.is_object()) {
        const char* names[3] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            auto it = v.find(names[i]);
            if (it == v.end()) return std::nullopt;
            auto f = AsFloat(*it);
            if (!f) return std::nullopt;
            c[i] = *f;
        }
        return Vec3{c[0], c[1], c[2]};
    }
    return std::nullopt;
}

}  // namespace

const json* ConfigurationJsonReader::Root(const json& root) {
    // Tested before is_object, because a discarded value is no object either and would get the
    // less helpful message below.
    if (root.is_discarded()) {
        LogError(Format("{0} \"{1}\": not valid JSON; using the defaults", _label, _resource));
        return nullptr;
    }
    if (!root.is_object()) {
        LogError(Format("{0} \"{1}\": the file is a JSON {2}, not an object; using the defaults", _label,
                        _resource, root.type_name()));
        return nullptr;
    }
    // This points into the caller's value, as do the results of Group and Member, so the parsed
    // root must outlive all reads from it.
    return &root;
}

const json* ConfigurationJsonReader::Member(const json* group, std::string_view name) const {
    // A null group counts as having no members, so reading from an absent group changes nothing
    // and logs nothing.
    if (!group) return nullptr;
    auto it = group->find(name);
    return it == group->end() ? nullptr : &*it;
}

const json* ConfigurationJsonReader::Group(const json* parent, std::string_view name) {
    const json* member = Member(parent, name);
    // Null here means an absent group, which is legal and silent. A JSON null counts as present,
    // so "cell": null is logged as not being an object.
    if (!member || member->is_object()) return member;
    Bad("", name, "an object");
    return nullptr;
}

void ConfigurationJsonReader::Reject(std::string_view groupName, std::string_view name,
                                     std::string_view why) {
    // Group "cell" and name "selectedColor" give cell.selectedColor; a top-level member has an
    // empty group name and appears without a dot.
    const std::string full =
        groupName.empty() ? std::string(name) : std::string(groupName) + "." + std::string(name);
    LogError(Format("{0} \"{1}\": member \"{2}\" {3}; using the default", _label, _resource, full, why));
}

void ConfigurationJsonReader::Bad(std::string_view groupName, std::string_view name,
                                  std::string_view expected) {
    Reject(groupName, name, Format("must be {0}", expected));
}

// All Read overloads follow this pattern: return silently when the member is absent, assign only
// after the whole value has converted, and otherwise report what was expected.
void ConfigurationJsonReader::Read(const json* group, std::string_view groupName, std::string_view name,
                                   float& field) {
    const json* m = Member(group, name);
    if (!m) return;
    if (auto f = AsFloat(*m))
        field = *f;
    else
        Bad(groupName, name, "a number");
}

void ConfigurationJsonReader::Read(const json* group, std::string_view groupName, std::string_view name,
                                   std::int32_t& field) {
    const json* m = Member(group, name);
    if (!m) return;
    if (auto i = json_read::AsInt32(*m))
        field = *i;
    else
        Bad(groupName, name, "a 32-bit integer");
}

void ConfigurationJsonReader::Read(const json* group, std::string_view groupName, std::string_view name,
                                   std::string& field) {
    const json* m = Member(group, name);
    if (!m) return;
    if (m->is_string())
        field = m->get<std::string>();
    else
        Bad(groupName, name, "a string");
}

void ConfigurationJsonReader::Read(const json* group, std::string_view groupName, std::string_view name,
                                   Color& field) {
    const json* m = Member(group, name);
    if (!m) return;
    if (auto c = AsColor(*m))
        field = *c;
    else
        Bad(groupName, name, "a colour");
}

void ConfigurationJsonReader::Read(const json* group, std::string_view groupName, std::string_view name,
                                   Vec3& field) {
    const json* m = Member(group, name);
    if (!m) return;
    if (auto v = AsVec3(*m))
        field = *v;
    else
        Bad(groupName, name, "three numbers");
}

void ConfigurationJsonReader::Read(const json* group, std::string_view groupName, std::string_view name,
                                   std::vector<Color>& field) {
    const json* m = Member(group, name);
    if (!m) return;
    // Collected aside so that one bad entry drops the whole list: with ["red", 5] the loop stops
    // at index 1 and field keeps its previous colours.
    std::vector<Color> colors;
    bool ok = m->is_array();
    // Testing ok first also keeps the loop away from a value that is not an array, where indexing
    // by number would throw.
    for (std::size_t i = 0; ok && i < m->size(); ++i) {
        auto c = AsColor((*m)[i]);
        ok = c.has_value();
        if (ok) colors.push_back(*c);
    }
    // An empty array leaves ok true and replaces field with an empty list; callers that need
    // entries check for that themselves.
    if (ok)
        field = std::move(colors);
    else
        Bad(groupName, name, "an array of colours");
}

void ConfigurationJsonReader::Read(const json* group, std::string_view groupName, std::string_view name,
                                   std::vector<std::string>& field) {
    const json* m = Member(group, name);
    if (!m) return;
    std::vector<std::string> texts;
    bool ok = m->is_array();
    for (std::size_t i = 0; ok && i < m->size(); ++i) {
        // Numbers are not turned into text, so ["a", 1] is refused as a whole.
        ok = (*m)[i].is_string();
        if (ok) texts.push_back((*m)[i].get<std::string>());
    }
    if (ok)
        field = std::move(texts);
    else
        Bad(groupName, name, "an array of strings");
}

}  // namespace gf
