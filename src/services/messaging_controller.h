#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class Routine;
struct PushMessage;

// Connects to push messaging once the remote configuration is ready, logs what the service
// reports, and asks the system for the notification permission. Lives across scene loads.
class MessagingController : public Component {
public:
    MessagingController() = default;
    ~MessagingController() override;

    static MessagingController* Instance();

    // True while the system would still show its prompt: not requested, denied once, or pending.
    bool ShouldPromptForPermission() const;
    // Shows the system's prompt and runs `completed` once it has been answered.
    void RequestPermission(std::function<void()> completed);
    Routine RequestPermissionRoutine(std::function<void()> completed);

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushMessage& message);
    // The messaging events are connected (the remote configuration was ready).
    bool IsConnected() const { return _connected; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartMessaging();

    Connection _token;
    Connection _message;
    bool _connected = false;
};

}  // namespace gf
