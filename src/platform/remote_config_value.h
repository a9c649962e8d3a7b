#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace gf {

// Where a value object's value came from.
enum class RemoteValueSource { StaticDefault, InAppDefault, Remote };
const char* ToString(RemoteValueSource source);

// The outcome of the dependency check; only Available lets start-up go on.
enum class RemoteDependencyStatus { Available, Unavailable };
const char* ToString(RemoteDependencyStatus status);

// The outcome of the last fetch as the service keeps it. NoValues: the service has no remote values
// to give (nothing was ever published; the local service: no file), the usual first start.
enum class RemoteFetchStatus { NoFetchYet, Success, Failure, NoValues };
const char* ToString(RemoteFetchStatus status);

// A key's current value in every view it can be read with.
struct RemoteConfigValue {
    std::int64_t longValue = 0;
    double doubleValue = 0;
    std::string stringValue;
    RemoteValueSource source = RemoteValueSource::StaticDefault;
};

using RemoteDefaultValue = std::variant<std::int32_t, float, std::string>;
using RemoteDefaults = std::vector<std::pair<std::string, RemoteDefaultValue>>;

}  // namespace gf
