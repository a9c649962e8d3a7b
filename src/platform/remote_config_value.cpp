/*
 * Gives the remote configuration enums their text as string literals, which the caller never
 * frees. Some texts differ from the enumerator names, so they can't be swapped for one another.
 */
#include "platform/remote_config_value.h"

namespace gf {

const char* ToString(RemoteValueSource source) {
    switch (source) {
        case RemoteValueSource::StaticDefault:
            return "Static";
        case RemoteValueSource::InAppDefault:
            return "Default";
        case RemoteValueSource::Remote:
            return "Remote";
    }
    // Only a value outside the enum gets here; "?" can't be mistaken for a real source.
    return "?";
}

const char* ToString(RemoteDependencyStatus status) {
    switch (status) {
        case RemoteDependencyStatus::Available:
            return "Available";
        case RemoteDependencyStatus::Unavailable:
            // The text is longer than the enumerator's name, Unavailable.
            return "UnavailableOther";
    }
    return "?";
}

const char* ToString(RemoteFetchStatus status) {
    switch (status) {
        case RemoteFetchStatus::NoFetchYet:
            return "NoFetchYet";
        case RemoteFetchStatus::Success:
            return "Success";
        case RemoteFetchStatus::Failure:
            return "Failure";
        case RemoteFetchStatus::NoValues:
            return "NoValues";
    }
    return "?";
}

}  // namespace gf
