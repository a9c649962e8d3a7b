#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gf {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings store that survives restarts: string keys to string values in one SQLite file
// (table kv, WAL journal, one transaction per write, so a crash never leaves half a record).
class KeyValueStore {
public:
    // Opens or creates the store. Throws StoreError naming the path when the file cannot be opened
    // or is not a store; the file is then left exactly as it was.
    explicit KeyValueStore(const std::filesystem::path& path);
    // A store that lives in memory only (tests, or when the file cannot be used).
    static std::unique_ptr<KeyValueStore> InMemory();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    const std::filesystem::path& Path() const { return _path; }

private:
    struct InMemoryTag {};
    explicit KeyValueStore(InMemoryTag);
    void Prepare();
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::filesystem::path _path;
};

}  // namespace gf
