#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace gf {

// An ordered list of listener objects told of something by calling one of their methods. It rides
// on Event: listeners are told in registration order, duplicates are allowed, and a call works as
// a raise does: one that leaves during a call is not called afterwards (it may be gone), one that
// joins during a call is told from the next call on. A listener that throws is reported and the
// call goes on with the next one. Null is never added.
template <class Listener>
class ListenerList {
public:
    using Action = std::function<void(Listener&)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    void Add(Listener* listener) {
        if (!listener) return;
        _entries.push_back({listener, _event.Add([listener](const Action& action) { action(*listener); })});
    }

    // Takes out the first registration of `listener`; a listener not in the list changes nothing.
    void Remove(Listener* listener) {
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [listener](const Entry& e) { return e.listener == listener; });
        if (it != _entries.end()) _entries.erase(it);
    }

    void ForEach(const Action& action) { _event.Raise(action); }

    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        Listener* listener;
        Connection connection;  // disconnects the listener's handler when the entry goes
    };
    Event<const Action&> _event;
    std::vector<Entry> _entries;
};

}  // namespace gf
