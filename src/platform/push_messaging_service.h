#pragma once

#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace gf {

// One push message as the messaging service hands it over.
struct PushMessage {
    std::string from;
    std::string title;  // of its notification part; may be empty
    std::string body;
    std::map<std::string, std::string> data;
};

// The mobile backend's push-messaging service. Both events are raised on the main thread.
class IPushMessagingService : public EngineSystem {
public:
    // The registration token under which this installation receives messages.
    Event<const std::string&> TokenReceived;
    Event<const PushMessage&> MessageReceived;
};

}  // namespace gf
