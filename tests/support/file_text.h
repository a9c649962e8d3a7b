#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gf {

// The whole of a file's bytes as a string; empty when it cannot be opened.
inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace gf
