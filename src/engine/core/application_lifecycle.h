#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/lifetime.h"

namespace gf {

// What the operating system tells the application as a whole: it went to the background (a
// window that lost focus or was minimised, a phone app that was left) and came back, and the
// player pressed the back key (Escape on a desktop). The program feeds it; scenes listen.
class ApplicationLifecycle final : public EngineSystem {
public:
    static ApplicationLifecycle& Of(Engine& engine) { return engine.FindOrAddSystem<ApplicationLifecycle>(); }

    // Raised with true when the application is paused and false when it resumes; only on a change.
    Event<bool> Paused;
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    // A back handler returns true when it used the press. The newest handler is asked first, so an
    // overlay opened above a screen answers before the screen does.
    using BackHandler = std::function<bool()>;
    Connection AddBackHandler(const Lifetime& owner, BackHandler handler);
    // Offers one back press to the handlers; true when one used it.
    bool PressBack();

private:
    struct Entry {
        std::weak_ptr<char> owner;
        std::shared_ptr<detail::SlotBase> slot;  // disconnected through the Connection handed out
        BackHandler handler;
    };
    std::vector<Entry> _backHandlers;
    bool _paused = false;
};

}  // namespace gf
