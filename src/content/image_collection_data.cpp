/*
 * Loads an ordered list of picture paths from JSON and serves them by an index that wraps round.
 * Bad or missing input is logged and leaves the list empty.
 */
#include "content/image_collection_data.h"

#include "content/configuration_json_reader.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace gf {

const std::string& ImageCollectionData::GetSprite(int index) const {
    // Static, so the reference returned for an empty list stays valid after the call. That early
    // return also avoids a remainder by zero.
    static const std::string kNone;
    if (_sprites.empty()) return kNone;
    const int n = static_cast<int>(_sprites.size());
    // The remainder keeps the sign of index, hence the added n and second remainder: with n = 5,
    // index -1 gives -1, then 4, and index 7 gives 2.
    return _sprites[((index % n) + n) % n];
}

std::shared_ptr<const ImageCollectionData> ImageCollectionData::Parse(std::string_view text,
                                                                      std::string_view resource) {
    auto data = std::make_shared<ImageCollectionData>();
    ConfigurationJsonReader reader("Picture list", resource);
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (const nlohmann::json* object = reader.Root(root)) reader.Read(object, "", "_sprites", data->_sprites);
    if (data->_sprites.empty())
        LogError(Format("Picture list \"{0}\": member \"_sprites\" is missing or empty", resource));
    return data;
}

std::shared_ptr<const ImageCollectionData> ImageCollectionData::Load(const Resources& resources,
                                                                     std::string_view path) {
    if (auto text = resources.LoadText(path)) return Parse(*text, path);
    LogError(Format("Picture list \"{0}\": resource not found", path));
    return std::make_shared<const ImageCollectionData>();
}

}  // namespace gf
