#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace gf {

// Keeps the memory of finished tweens for the next ones: a freed block goes on a free list of its
// size and the next request of that size takes it back, so an animation played again and again (the
// idle board's nudge, a button's press) allocates only the first time. One per tween manager, used
// on the thread that plays its tweens. It is shared by the blocks it gave out, so a tween that
// outlives its manager still hands its memory back safely.
class TweenPool {
public:
    TweenPool() = default;
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    void* Allocate(std::size_t bytes);
    void Deallocate(void* block, std::size_t bytes) noexcept;
    // Blocks waiting on the free lists, and blocks ever taken from the heap.
    std::size_t FreeBlocks() const;
    std::size_t BlocksMade() const { return _blocksMade; }

    // A size keeps at most this many free blocks (the rest go back to the heap), so one busy
    // moment (the level's end) does not hold its peak for ever.
    static constexpr std::size_t kMaxFreePerSize = 256;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Bucket {
        std::size_t bytes;
        FreeBlock* head = nullptr;
        std::size_t count = 0;
    };
    static std::size_t Rounded(std::size_t bytes);
    Bucket* Find(std::size_t bytes);

    std::vector<Bucket> _buckets;
    std::size_t _blocksMade = 0;
};

// A standard allocator over a TweenPool, for the tweens themselves (std::allocate_shared) and the
// lists inside them. Without a pool it is the plain heap.
template <class T>
class TweenAllocator {
public:
    using value_type = T;

    TweenAllocator() noexcept = default;
    explicit TweenAllocator(std::shared_ptr<TweenPool> pool) noexcept : _pool(std::move(pool)) {}
    template <class U>
    TweenAllocator(const TweenAllocator<U>& other) noexcept : _pool(other.Pool()) {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        std::size_t bytes = n * sizeof(T);
        if (_pool) return static_cast<T*>(_pool->Allocate(bytes));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (_pool)
            _pool->Deallocate(p, n * sizeof(T));
        else
            ::operator delete(p);
    }

    const std::shared_ptr<TweenPool>& Pool() const noexcept { return _pool; }
    template <class U>
    bool operator==(const TweenAllocator<U>& other) const noexcept {
        return _pool == other.Pool();
    }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned tween data");
    std::shared_ptr<TweenPool> _pool;
};

}  // namespace gf
