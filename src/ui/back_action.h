#pragma once

#include <functional>
#include <utility>

#include "engine/core/component.h"

namespace gf {

// What the back key (Escape, a phone's back button) does while this screen is on top of the screen
// stack: a dialog closes the way its close control would. A screen without one ignores the key.
class BackAction : public Component {
public:
    explicit BackAction(std::function<void()> action) : _action(std::move(action)) {}
    void Invoke() {
        if (_action) _action();
    }

private:
    std::function<void()> _action;
};

}  // namespace gf
