/*
 * Turns tutorial JSON into a read-only collection of keyed step lists and looks the steps up by
 * key. Load fetches the text and hands it to Parse, which walks the pairs and has ReadStep read
 * each step through one reader for texts and one for vectors. These readers log nothing: they fail
 * with a reason in `why`, and Parse adds the resource, the key and the step index. Callers get a
 * non-null collection on every path, so a bad or missing file shows up as an empty one.
 */
#include "tutorial/tutorial_collection_data.h"

#include <cmath>
#include <optional>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "json/json_read.h"

namespace gf {

namespace {

using nlohmann::json;

// A text member: absent or null reads as empty.
bool ReadText(const json& step, const char* name, std::string& out, std::string& why) {
    auto it = step.find(name);
    if (it == step.end() || it->is_null()) return true;
    if (!it->is_string()) {
        why = Format("member \"{0}\" must be a string, not a {1}", name, json_read::TypeName(*it));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Absent or null leaves `out` as it was. A bad y can leave x already written, which does not
// matter because ReadStep drops the whole step on a failure.
bool ReadVector(const json& step, const char* name, Vec2& out, std::string& why) {
    auto it = step.find(name);
    if (it == step.end() || it->is_null()) return true;
    auto number = [&](const char* axis, float& value) {
        auto v = it->find(axis);
        if (v == it->end() || !v->is_number()) return false;
        value = v->get<float>();
        // A number too large for a float, such as 1e39, turns infinite and is refused here.
        return std::isfinite(value);
    };
    if (!it->is_object() || !number("x", out.x) || !number("y", out.y)) {
        why = Format("member \"{0}\" must be an object with finite numbers x and y", name);
        return false;
    }
    return true;
}

// Stops at the first member that does not read, so `why` describes one problem at a time.
std::optional<TutorialStepData> ReadStep(const json& item, std::string& why) {
    if (!item.is_object()) {
        why = Format("the step is a JSON {0}, not an object", json_read::TypeName(item));
        return std::nullopt;
    }
    TutorialStepData step;
    if (!ReadText(item, "_word", step._word, why) || !ReadText(item, "_button", step._button, why) ||
        !ReadText(item, "_titleText", step._titleText, why) || !ReadText(item, "_text", step._text, why) ||
        !ReadVector(item, "_position", step._position, why) || !ReadVector(item, "_size", step._size, why) ||
        !ReadText(item, "_buttonText", step._buttonText, why))
        return std::nullopt;
    return step;
}

}  // namespace

// The pointer leads into this collection and is good only while the collection lives. A key whose
// pair has no steps gives an empty list, not null.
const std::vector<TutorialStepData>* TutorialCollectionData::GetSteps(std::string_view key) const {
    for (const Pair& pair : _data)
        if (pair.key == key) return &pair.value._steps;
    return nullptr;
}

std::shared_ptr<const TutorialCollectionData> TutorialCollectionData::Parse(std::string_view text,
                                                                            std::string_view resource) {
    std::vector<Pair> pairs;
    // With exceptions turned off, the parser reports a syntax error as a discarded value, so that
    // is tested before anything else.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        LogError(Format("Tutorials \"{0}\": not valid JSON; no tutorials from it", resource));
        return std::make_shared<const TutorialCollectionData>();
    }
    if (!root.is_object()) {
        LogError(Format("Tutorials \"{0}\": the file is a JSON {1}, not an object; no tutorials from it",
                        resource, json_read::TypeName(root)));
        return std::make_shared<const TutorialCollectionData>();
    }
    // A collection without pairs may leave "_data" out or null.
    auto data = root.find("_data");
    if (data == root.end() || data->is_null()) return std::make_shared<const TutorialCollectionData>();
    if (!data->is_array()) {
        LogError(
            Format("Tutorials \"{0}\": member \"_data\" must be an array; no tutorials from it", resource));
        return std::make_shared<const TutorialCollectionData>();
    }
    for (std::size_t i = 0; i < data->size(); ++i) {
        const json& item = (*data)[i];
        // An item that is not an object gets the end iterator; the test below looks at is_object
        // first and never reads through it.
        auto key = item.is_object() ? item.find("key") : item.end();
        if (!item.is_object() || key == item.end() || !key->is_string()) {
            LogError(Format("Tutorials \"{0}\": pair {1} has no text \"key\"; it is left out", resource, i));
            continue;
        }
        Pair pair;
        pair.key = key->get<std::string>();
        auto value = item.find("value");
        // Stays null when "value" or "_steps" is absent or null; the pair is then kept with an
        // empty list. A wrong type drops the pair instead.
        const json* steps = nullptr;
        if (value != item.end() && value->is_object()) {
            auto s = value->find("_steps");
            if (s != value->end() && !s->is_null()) steps = &*s;
        } else if (value != item.end() && !value->is_null()) {
            LogError(Format("Tutorials \"{0}\" key \"{1}\": \"value\" must be an object; it is left out",
                            resource, pair.key));
            continue;
        }
        if (steps && !steps->is_array()) {
            LogError(Format("Tutorials \"{0}\" key \"{1}\": \"_steps\" must be an array; it is left out",
                            resource, pair.key));
            continue;
        }
        if (steps) {
            // The steps after a dropped one move up: if step 1 of 0, 1, 2 is bad, step 2 is stored
            // at index 1, while the log names the index in the file.
            for (std::size_t s = 0; s < steps->size(); ++s) {
                std::string why;
                auto step = ReadStep((*steps)[s], why);
                if (step)
                    pair.value._steps.push_back(std::move(*step));
                else
                    LogError(Format("Tutorials \"{0}\" key \"{1}\" step {2}: {3}; the step is left out",
                                    resource, pair.key, s, why));
            }
        }
        // Pairs with a repeated key are stored too, so CheckCollections can still report them.
        pairs.push_back(std::move(pair));
    }
    return std::make_shared<const TutorialCollectionData>(std::move(pairs));
}

std::shared_ptr<const TutorialCollectionData> TutorialCollectionData::Load(const Resources& resources,
                                                                           std::string_view path) {
    auto text = resources.LoadText(path);
    if (!text) {
        LogError(Format("Tutorials \"{0}\": resource not found; no tutorials from it", path));
        return std::make_shared<const TutorialCollectionData>();
    }
    return Parse(*text, path);
}

}  // namespace gf
