/*
 * Reads the level catalogue into a list of themed collections, kept in file order, or gives one
 * error text for the first thing it cannot accept. Load fetches the text, Parse turns it into
 * JSON, and Read checks each collection before adding it. Colours are stored as text and
 * interpreted only when GetColor is called, so an unreadable colour does not make the catalogue
 * fail.
 */
#include "content/level_collections_meta_data.h"

#include "content/content_limits.h"
#include "content/html_color.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "json/json_read.h"

namespace gf {

namespace {

using nlohmann::json;

// Returns what is wrong, or an empty text on success. After an error `data` may already hold the
// earlier collections, and Parse drops them. An empty array is accepted and gives a catalogue
// without collections.
std::string Read(const json& root, LevelCollectionsMetaData& data) {
    if (!root.is_object()) return Format("the file is a JSON {0}, not an object", json_read::TypeName(root));
    auto list = root.find("levelCollections");
    if (list == root.end() || !list->is_array()) return "member \"levelCollections\" must be an array";
    // Kept in 64 bits: a single count can be as large as a 32-bit integer allows, and the sum must
    // stay correct until it is compared with the limit.
    std::int64_t levels = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        if (!item.is_object()) return Format("collection {0} must be an object", i);
        LevelCollectionsMetaData::LevelCollection collection;
        auto theme = item.find("theme");
        if (theme == item.end() || !theme->is_string() || theme->get_ref<const std::string&>().empty())
            return Format("collection {0}: member \"theme\" must be a non-empty string", i);
        collection.theme = theme->get<std::string>();
        // Counts bytes, so a letter outside ASCII uses up more than one.
        if (collection.theme.size() > content_limits::kMaxThemeBytes)
            return Format("collection {0}: member \"theme\" is longer than {1} bytes", i,
                          content_limits::kMaxThemeBytes);
        auto count = item.find("levelCount");
        // A missing member and one that is no 32-bit integer both come out empty and share one
        // message.
        std::optional<std::int32_t> levelCount =
            count == item.end() ? std::nullopt : json_read::AsInt32(*count);
        if (!levelCount)
            return Format("collection {0} \"{1}\": member \"levelCount\" must be a 32-bit integer", i,
                          collection.theme);
        // A count below zero is a typing slip, not an empty collection: played on, a catalogue of
        // such counts would greet a new player with the end of the game.
        if (*levelCount < 0)
            return Format("collection {0} \"{1}\": member \"levelCount\" is {2}, below zero", i,
                          collection.theme, *levelCount);
        // Counts add up to the level list built at every start: a typing error must not make billions.
        levels += *levelCount;
        // Checked after each addition, so the message names the collection that crosses the limit:
        // 60000 and then 50000 fails at the second. Exactly kMaxLevels is still accepted.
        if (levels > content_limits::kMaxLevels)
            return Format("collection {0} \"{1}\": the catalogue would hold more than {2} levels", i,
                          collection.theme, content_limits::kMaxLevels);
        collection.levelCount = *levelCount;
        // The colour is optional, and only its type is checked here.
        if (auto color = item.find("color"); color != item.end()) {
            if (!color->is_string())
                return Format("collection {0} \"{1}\": member \"color\" must be a string", i,
                              collection.theme);
            collection.color = color->get<std::string>();
        }
        data.levelCollections.push_back(std::move(collection));
    }
    return {};
}

}  // namespace

// Parses the text anew on each call. The fallback cannot be told apart from a colour written as
// "#00000000".
Color LevelCollectionsMetaData::LevelCollection::GetColor() const {
    return TryParseHtmlColor(color).value_or(Color::Clear());
}

ContentResult<LevelCollectionsMetaData> LevelCollectionsMetaData::Parse(std::string_view text,
                                                                        std::string_view resource) {
    using Result = ContentResult<LevelCollectionsMetaData>;
    // Parses without exceptions; malformed text is recognised by the discarded value.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return Result::Fail(Format("Level catalogue \"{0}\": not valid JSON", resource));
    LevelCollectionsMetaData data;
    std::string why = Read(root, data);
    if (!why.empty()) return Result::Fail(Format("Level catalogue \"{0}\": {1}", resource, why));
    return Result::Ok(std::move(data));
}

// A missing resource and a bad catalogue come back as the same kind of failed result, differing
// only in the error text. Parse leaves logging to this method.
ContentResult<LevelCollectionsMetaData> LevelCollectionsMetaData::Load(const Resources& resources,
                                                                       std::string_view path) {
    auto text = resources.LoadText(path);
    auto result = text ? Parse(*text, path)
                       : ContentResult<LevelCollectionsMetaData>::Fail(
                             Format("Level catalogue \"{0}\": resource not found", path));
    if (!result) LogError(result.error);
    return result;
}

}  // namespace gf
