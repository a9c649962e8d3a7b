/*
 * Resolves asset paths against one root folder and loads text through the same lookup. A path is
 * checked as text before the disk is touched, and a refused path looks to the caller just like a
 * missing file.
 */
#include "engine/resources/resources.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gf {

namespace {
// Only a whole ".." part is refused, so "a..b" passes while "a/../b" does not, although it would
// stay inside.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(path)};
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

std::optional<std::filesystem::path> Resources::Find(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
    if (!SafeRelative(path)) return std::nullopt;
    // The order of the extensions decides: with both level.json and level.txt present,
    // LoadText("level") reads the JSON file.
    for (auto ext : extensions) {
        std::filesystem::path candidate = _root / (std::string(path) + std::string(ext));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto file = Find(path, {".json", ".txt", ""});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::filesystem::path Resources::DefaultRoot() {
    // The variable is taken as it is, without a check that the folder exists.
    if (const char* env = std::getenv("GLYPHFIELD_ASSETS"); env && *env) return env;
    std::error_code ec;
    // This link names the running executable, so the result does not depend on the working
    // directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
#ifdef GLYPHFIELD_BUILD_ASSETS_DIR
    return GLYPHFIELD_BUILD_ASSETS_DIR;
#else
    return "assets";
#endif
}

}  // namespace gf
