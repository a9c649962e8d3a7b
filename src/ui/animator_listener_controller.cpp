/*
 * Runs actions when an animator state is entered or left. Registering hashes the state's path,
 * remembers the path under that hash and appends the listener to one of four maps, split by enter
 * or exit and by persistent or one-shot. A notification arrives with just the hash, gets the path
 * back for the log, runs the persistent listeners and then the one-shot ones, which are dropped
 * afterwards. The public enter and exit methods differ only in the map and log label they pass on.
 */
#include "ui/animator_listener_controller.h"

#include <algorithm>

#include "engine/animator/animator_hash.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {

// Each call makes a new pointer, so wrapping the same lambda twice gives two different listeners.
AnimatorListener MakeAnimatorListener(std::function<void()> action) {
    return std::make_shared<const std::function<void()>>(std::move(action));
}

bool AnimatorListenerController::MulticastAction::Remove(const AnimatorListener& listener) {
    auto it = std::find(_listeners.rbegin(), _listeners.rend(), listener);
    if (it == _listeners.rend()) return false;
    // A reverse iterator's base() points one element past it, so stepping on first gives the
    // forward iterator of the match. With [A, B, A], removing A erases index 2 and leaves [A, B].
    _listeners.erase(std::next(it).base());
    return true;
}

void AnimatorListenerController::MulticastAction::Invoke() const {
    // A listener may register or remove others for the same state while it runs.
    auto snapshot = _listeners;
    for (const auto& listener : snapshot)
        if (listener && *listener) (*listener)();
}

std::uint32_t AnimatorListenerController::HashFromId(std::string_view id) {
    return AnimatorHash(id);
}

std::uint32_t AnimatorListenerController::AddHashIfNeeded(const std::string& stateId) {
    std::uint32_t hash = HashFromId(stateId);
    // An existing entry stays, so if two paths shared a hash, the first path would be the one
    // logged and their listeners would share one list.
    _hashToId.try_emplace(hash, stateId);
    return hash;
}

const std::string* AnimatorListenerController::RegisteredId(std::uint32_t hash) const {
    auto it = _hashToId.find(hash);
    return it == _hashToId.end() ? nullptr : &it->second;
}

void AnimatorListenerController::Register(const char* operation, ActionMap& map, const std::string& stateId,
                                          AnimatorListener listener) {
    std::uint32_t hash = AddHashIfNeeded(stateId);
    LogInfo(Format(std::string(operation) + ": {0} {1}", stateId, hash));
    map[hash].Add(std::move(listener));
}

void AnimatorListenerController::Unregister(const char* operation, ActionMap& map, const std::string& stateId,
                                            const AnimatorListener& listener) {
    std::uint32_t hash = HashFromId(stateId);
    LogInfo(Format(std::string(operation) + ": {0} {1}", stateId, hash));
    // Uses find, not map[hash], so removing from a state without listeners adds no empty entry.
    auto it = map.find(hash);
    if (it != map.end()) it->second.Remove(listener);
}

void AnimatorListenerController::AddEnterListener(const std::string& stateId, AnimatorListener listener) {
    Register("AddEnterListener", _enterListeners, stateId, std::move(listener));
}

void AnimatorListenerController::RemoveEnterListener(const std::string& stateId,
                                                     const AnimatorListener& listener) {
    Unregister("RemoveEnterListener", _enterListeners, stateId, listener);
}

void AnimatorListenerController::OneShotEnterListener(const std::string& stateId, AnimatorListener listener) {
    Register("OneShotEnterListener", _oneShotEnterListeners, stateId, std::move(listener));
}

void AnimatorListenerController::AddExitListener(const std::string& stateId, AnimatorListener listener) {
    Register("AddExitListener", _exitListeners, stateId, std::move(listener));
}

void AnimatorListenerController::RemoveExitListener(const std::string& stateId,
                                                    const AnimatorListener& listener) {
    Unregister("RemoveExitListener", _exitListeners, stateId, listener);
}

void AnimatorListenerController::OneShotExitListener(const std::string& stateId, AnimatorListener listener) {
    Register("OneShotExitListener", _oneShotExitListeners, stateId, std::move(listener));
}

void AnimatorListenerController::Notify(const char* operation, ActionMap& persistent, ActionMap& oneShot,
                                        std::uint32_t hash, const std::string& animatorName) {
    // Register records the path before it adds a listener, so an unknown hash means there is no
    // listener to run.
    const std::string* id = RegisteredId(hash);
    if (!id) {
        LogInfo(Format(std::string(operation) + ": {0} ? {1}", animatorName, hash));
        return;
    }
    LogInfo(Format(std::string(operation) + ": {0} {1} {2}", animatorName, *id, hash));
    if (auto it = persistent.find(hash); it != persistent.end() && !it->second.Empty()) {
        MulticastAction copy = it->second;
        copy.Invoke();
    }
    // Looked up after the persistent listeners have run, so a one-shot they add for this state
    // still runs in this notification.
    if (auto it = oneShot.find(hash); it != oneShot.end()) {
        // Run from a copy, then dropped: what its listeners register for this state meanwhile goes too.
        MulticastAction entry = it->second;
        if (!entry.Empty()) entry.Invoke();
        // Erased by key because the listeners may have inserted into the map, and a rehash would
        // invalidate `it`.
        oneShot.erase(hash);
    }
}

void AnimatorListenerController::NotifyEnterListeners(std::uint32_t hash, const std::string& animatorName) {
    Notify("NotifyEnterListeners", _enterListeners, _oneShotEnterListeners, hash, animatorName);
}

void AnimatorListenerController::NotifyExitListeners(std::uint32_t hash, const std::string& animatorName) {
    Notify("NotifyExitListeners", _exitListeners, _oneShotExitListeners, hash, animatorName);
}

}  // namespace gf
