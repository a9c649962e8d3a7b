#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace gf::fuzz {

// One reader of outside input, driven by arbitrary bytes. A target aborts on a broken promise of
// the reader (a crash, a bad value let through); every input is otherwise fine, however bad.
using Target = int (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name;  // also the folder of its corpus and of its crash inputs
    Target run;
};

// Every target, for the corpus replay test and the libFuzzer programs.
std::span<const NamedTarget> Targets();

int FuzzLevel(const std::uint8_t* data, std::size_t size);
int FuzzCatalogue(const std::uint8_t* data, std::size_t size);
int FuzzStoredRecords(const std::uint8_t* data, std::size_t size);
int FuzzReplay(const std::uint8_t* data, std::size_t size);
int FuzzAdSettings(const std::uint8_t* data, std::size_t size);
int FuzzRemoteConfigFile(const std::uint8_t* data, std::size_t size);
int FuzzUpdateSettings(const std::uint8_t* data, std::size_t size);
int FuzzInboxMessage(const std::uint8_t* data, std::size_t size);
int FuzzTutorials(const std::uint8_t* data, std::size_t size);
int FuzzFreeGiftTables(const std::uint8_t* data, std::size_t size);
int FuzzNotificationPermission(const std::uint8_t* data, std::size_t size);
int FuzzMessagingToken(const std::uint8_t* data, std::size_t size);

}  // namespace gf::fuzz
