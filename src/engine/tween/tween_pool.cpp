/*
 * Recycles tween memory through one free list per rounded block size. Allocate takes a block from
 * the matching list or else from the heap, and Deallocate puts it back until the list is full.
 * Both round the byte count alike, so a block returns to the list that serves its size.
 */
#include "engine/tween/tween_pool.h"

#include <new>

namespace gf {

TweenPool::~TweenPool() {
    for (Bucket& bucket : _buckets) {
        while (FreeBlock* block = bucket.head) {
            bucket.head = block->next;
            ::operator delete(block);
        }
    }
}

std::size_t TweenPool::Rounded(std::size_t bytes) {
    // Sizes a few bytes apart share a list; every block can hold the list's link.
    constexpr std::size_t kStep = 16;
    static_assert(sizeof(FreeBlock) <= kStep);
    // So 1 to 16 bytes give 16, and 17 gives 32.
    return bytes == 0 ? kStep : (bytes + kStep - 1) / kStep * kStep;
}

TweenPool::Bucket* TweenPool::Find(std::size_t bytes) {
    for (Bucket& bucket : _buckets)
        if (bucket.bytes == bytes) return &bucket;
    return nullptr;
}

void* TweenPool::Allocate(std::size_t bytes) {
    bytes = Rounded(bytes);
    if (Bucket* bucket = Find(bytes); bucket && bucket->head) {
        FreeBlock* block = bucket->head;
        bucket->head = block->next;
        --bucket->count;
        return block;
    }
    void* block = ::operator new(bytes);
    ++_blocksMade;
    return block;
}

void TweenPool::Deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    bytes = Rounded(bytes);
    Bucket* bucket = Find(bytes);
    if (!bucket) {
        try {
            // Growing the bucket list can throw, which must not leave a noexcept function; the
            // block then goes to the heap.
            bucket = &_buckets.emplace_back(Bucket{bytes});
        } catch (...) {
            bucket = nullptr;
        }
    }
    if (!bucket || bucket->count >= kMaxFreePerSize) {
        ::operator delete(p);
        return;
    }
    // The link is written into the freed block itself, so the list needs no extra memory.
    bucket->head = new (p) FreeBlock{bucket->head};
    ++bucket->count;
}

std::size_t TweenPool::FreeBlocks() const {
    std::size_t n = 0;
    for (const Bucket& bucket : _buckets) n += bucket.count;
    return n;
}

}  // namespace gf
