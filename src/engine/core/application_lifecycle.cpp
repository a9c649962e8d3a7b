/*
 * Passes pause changes to listeners and back presses to handlers. Handlers are stored oldest first
 * with a weak link to their owner, and PressBack walks them from the end.
 */
#include "engine/core/application_lifecycle.h"

#include <exception>

#include "engine/log/log.h"

namespace gf {

void ApplicationLifecycle::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    LogInfo(paused ? "Application paused" : "Application resumed");
    Paused.Raise(paused);
}

Connection ApplicationLifecycle::AddBackHandler(const Lifetime& owner, BackHandler handler) {
    auto slot = std::make_shared<detail::SlotBase>();
    _backHandlers.push_back({owner.LifeToken(), slot, std::move(handler)});
    return Connection(slot);
}

bool ApplicationLifecycle::PressBack() {
    // Dropped handlers stay in the list until the next press clears them here.
    std::erase_if(_backHandlers, [](const Entry& e) { return !e.slot->connected || e.owner.expired(); });
    // A handler may add or drop handlers while it runs: ask a snapshot.
    std::vector<Entry> snapshot = _backHandlers;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        // Checked again because a handler asked earlier in this press may have disconnected this
        // one or destroyed its owner.
        if (!it->slot->connected || it->owner.expired()) continue;
        // A handler that throws counts as not having used the press, so the next one is asked.
        try {
            if (it->handler()) return true;
        } catch (const std::exception& e) {
            LogError(std::string("A back-key handler failed: ") + e.what());
        } catch (...) {
            LogError("A back-key handler failed");
        }
    }
    return false;
}

}  // namespace gf
