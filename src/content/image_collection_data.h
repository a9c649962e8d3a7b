#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

class Resources;

// An ordered list of pictures (resource paths), repeating: the rank gems.
struct ImageCollectionData {
    static constexpr std::string_view kRankGemsPath = "Configuration/rank_gems";

    std::vector<std::string> _sprites;

    // The picture at index modulo the count (a negative index counts on from the end); an empty path
    // when the list is empty.
    const std::string& GetSprite(int index) const;

    // Reads {"_sprites": ["path", ...]}; a malformed text or member is logged naming `resource` and
    // gives an empty list.
    static std::shared_ptr<const ImageCollectionData> Parse(std::string_view text, std::string_view resource);
    static std::shared_ptr<const ImageCollectionData> Load(const Resources& resources,
                                                           std::string_view path = kRankGemsPath);
};

}  // namespace gf
