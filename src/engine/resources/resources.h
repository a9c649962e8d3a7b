#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace gf {

// Resources packaged with the game, looked up by a "/"-separated path without extension below the
// assets folder ("LevelCollections/level_collections" finds LevelCollections/level_collections.json).
class Resources {
public:
    explicit Resources(std::filesystem::path root) : _root(std::move(root)) {}

    const std::filesystem::path& Root() const { return _root; }

    // The file for `path` with the first matching extension; nothing when there is none or when the
    // path would leave the assets folder.
    std::optional<std::filesystem::path> Find(std::string_view path,
                                              std::initializer_list<std::string_view> extensions) const;
    std::optional<std::string> LoadText(std::string_view path) const;  // .json, .txt, or no extension
    std::optional<std::filesystem::path> FindPicture(std::string_view path) const {
        return Find(path, {".png"});
    }
    std::optional<std::filesystem::path> FindAudio(std::string_view path) const {
        return Find(path, {".wav"});
    }

    // The assets folder of the running program: $GLYPHFIELD_ASSETS, else "assets" beside the
    // executable, else the build's assets folder.
    static std::filesystem::path DefaultRoot();

private:
    std::filesystem::path _root;
};

}  // namespace gf
