#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"

namespace gf {

namespace detail {
struct SlotBase {
    bool connected = true;
    virtual ~SlotBase() = default;
};
// Reports a handler that threw; the raise goes on with the next handler.
void ReportHandlerException(const std::string& owner, std::exception_ptr error);
}  // namespace detail

// A scoped subscription: disconnects when destroyed, unless released.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : _slot(std::move(slot)) {}
    Connection(Connection&& o) noexcept : _slot(std::move(o._slot)) { o._slot.reset(); }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            _slot = std::move(o._slot);
            o._slot.reset();
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto s = _slot.lock()) s->connected = false;
        _slot.reset();
    }
    bool Connected() const {
        auto s = _slot.lock();
        return s && s->connected;
    }
    // Keeps the handler for the life of the event.
    void Release() { _slot.reset(); }

private:
    std::weak_ptr<detail::SlotBase> _slot;
};

// Ordered multicast event. Duplicates are allowed; a raise works on a snapshot, so handlers may add
// or remove handlers while it runs (a handler removed during the raise is not called afterwards, one
// added during it is called from the next raise on).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Add(Handler handler) { return AddSlot(std::move(handler), nullptr); }

    // The handler is skipped once `owner` has been destroyed, and exceptions name the owner.
    Connection Add(const Lifetime& owner, Handler handler) { return AddSlot(std::move(handler), &owner); }

    // A handler that lives as long as the event.
    void AddPermanent(Handler handler) { AddSlot(std::move(handler), nullptr).Release(); }

    void Raise(Args... args) {
        Compact();
        if (_slots.empty()) return;
        SnapshotLease lease;
        auto& snapshot = lease.slots;
        snapshot.assign(_slots.begin(), _slots.end());
        for (auto& slot : snapshot) {
            if (!slot->connected) continue;
            if (slot->hasOwner && slot->owner.expired()) {
                slot->connected = false;
                continue;
            }
            try {
                slot->handler(args...);
            } catch (...) {
                detail::ReportHandlerException(slot->ownerName, std::current_exception());
            }
        }
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    void Clear() {
        for (auto& s : _slots) s->connected = false;
        _slots.clear();
    }
    std::size_t Count() {
        Compact();
        return _slots.size();
    }
    bool Empty() { return Count() == 0; }

private:
    struct Slot : detail::SlotBase {
        Handler handler;
        bool hasOwner = false;
        std::weak_ptr<char> owner;
        std::string ownerName;
    };

    using Slots = std::vector<std::shared_ptr<Slot>>;

    // Raises reuse snapshot buffers so a steady frame allocates nothing; the buffer is taken out of
    // the pool for the raise, so nested raises and an event destroyed by its own handler stay safe.
    struct SnapshotLease {
        Slots slots;
        SnapshotLease() {
            if (!Pool().empty()) {
                slots = std::move(Pool().back());
                Pool().pop_back();
            }
        }
        ~SnapshotLease() {
            slots.clear();
            Pool().push_back(std::move(slots));
        }
        SnapshotLease(const SnapshotLease&) = delete;
        SnapshotLease& operator=(const SnapshotLease&) = delete;
        static std::vector<Slots>& Pool() {
            thread_local std::vector<Slots> pool;
            return pool;
        }
    };

    Connection AddSlot(Handler handler, const Lifetime* owner) {
        Compact();
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        if (owner) {
            slot->hasOwner = true;
            slot->owner = owner->LifeToken();
            slot->ownerName = owner->DebugName();
        }
        _slots.push_back(slot);
        return Connection(slot);
    }

    void Compact() {
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) {
            return !s->connected || (s->hasOwner && s->owner.expired());
        });
    }

    Slots _slots;
};

}  // namespace gf
