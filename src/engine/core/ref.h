#pragma once

#include <memory>

#include "engine/core/lifetime.h"

namespace gf {

// Weak reference to an Object or Component: Get() is null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : _target(target) {  // NOLINT: implicit by design, like a pointer
        if (target) _alive = target->LifeToken();
    }

    T* Get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return _alive.expired(); }
    void Reset() {
        _target = nullptr;
        _alive.reset();
    }
    // Identity comparison; two expired refs to the same former target still compare equal.
    bool operator==(const Ref& other) const { return _target == other._target; }

private:
    T* _target = nullptr;
    std::weak_ptr<char> _alive;
};

}  // namespace gf
