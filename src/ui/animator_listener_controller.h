#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace gf {

// One registered action. Listeners are told apart by identity (the pointer), so the handle that
// was added is the one to pass to a Remove.
using AnimatorListener = std::shared_ptr<const std::function<void()>>;
AnimatorListener MakeAnimatorListener(std::function<void()> action);

// The actions to run when an animator enters or leaves a state, kept on the animator's object.
// States are named by their full path ("Base Layer.Dialog Show Animation") and keyed by the
// animator's hash of it (AnimatorHash), the value the animator reports as the full-path hash.
// Several listeners of one state run in the order they were registered.
class AnimatorListenerController : public Component {
public:
    // Listeners of one state, run in registration order.
    class MulticastAction {
    public:
        void Add(AnimatorListener listener) { _listeners.push_back(std::move(listener)); }
        // Removes the most recent registration of `listener`; false when it is not there.
        bool Remove(const AnimatorListener& listener);
        bool Empty() const { return _listeners.empty(); }
        std::size_t Count() const { return _listeners.size(); }
        // Runs what was registered when the call began.
        void Invoke() const;

    private:
        std::vector<AnimatorListener> _listeners;
    };

    static std::uint32_t HashFromId(std::string_view id);
    // The hash of `stateId`, remembering the path under it the first time.
    std::uint32_t AddHashIfNeeded(const std::string& stateId);

    void AddEnterListener(const std::string& stateId, AnimatorListener listener);
    void RemoveEnterListener(const std::string& stateId, const AnimatorListener& listener);
    void OneShotEnterListener(const std::string& stateId, AnimatorListener listener);
    void AddExitListener(const std::string& stateId, AnimatorListener listener);
    void RemoveExitListener(const std::string& stateId, const AnimatorListener& listener);
    void OneShotExitListener(const std::string& stateId, AnimatorListener listener);

    // Called by AnimatorStateReporter for every enter and exit of a state of this animator.
    void NotifyEnterListeners(std::uint32_t hash, const std::string& animatorName);
    void NotifyExitListeners(std::uint32_t hash, const std::string& animatorName);

    // For inspection: the path registered for a hash, or null.
    const std::string* RegisteredId(std::uint32_t hash) const;

private:
    using ActionMap = std::unordered_map<std::uint32_t, MulticastAction>;

    void Register(const char* operation, ActionMap& map, const std::string& stateId,
                  AnimatorListener listener);
    void Unregister(const char* operation, ActionMap& map, const std::string& stateId,
                    const AnimatorListener& listener);
    void Notify(const char* operation, ActionMap& persistent, ActionMap& oneShot, std::uint32_t hash,
                const std::string& animatorName);

    ActionMap _enterListeners;
    ActionMap _oneShotEnterListeners;
    ActionMap _exitListeners;
    ActionMap _oneShotExitListeners;
    std::unordered_map<std::uint32_t, std::string> _hashToId;
};

}  // namespace gf
