// An allocator for the nodes of the library's long lists. A library image
// holds a node per tune, genre and artist, hundreds of thousands of them,
// made in one go when the image loads and given back in one go when it is
// cleared; taking them from a pool of slabs instead of the general heap makes
// both a pointer move. Nodes given back are reused by the next list of the
// same node size; the slabs stay with the process.
//
// The allocator has no state, so lists using it compare equal and splice
// into each other freely, as with the standard allocator.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

// Fixed-size blocks carved from slabs, with a free list of blocks given back.
// Shared by every thread (the update fills its lists on a worker thread).
// Blocks are aligned as `new` promises to align any type.
class NodePool {
public:
    static constexpr std::size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    explicit NodePool(std::size_t blockSize) : blockSize_(RoundUp(blockSize)) {}
    ~NodePool() {
        for (void* slab : slabs_) ::operator delete(slab, std::align_val_t{kAlign});
    }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* Take() {
        std::lock_guard<std::mutex> hold(mutex_);
        if (free_) {
            Free* block = free_;
            free_ = block->next;
            return block;
        }
        if (slabLeft_ < blockSize_) NewSlab();
        void* block = slabNext_;
        slabNext_ += blockSize_;
        slabLeft_ -= blockSize_;
        return block;
    }
    void Give(void* block) {
        std::lock_guard<std::mutex> hold(mutex_);
        free_ = ::new (block) Free{free_};
    }

private:
    struct Free {
        Free* next;
    };
    static constexpr std::size_t kSlabSize = 64 * 1024;
    static std::size_t RoundUp(std::size_t size) {
        if (size < sizeof(Free)) size = sizeof(Free);
        return (size + kAlign - 1) / kAlign * kAlign;
    }
    void NewSlab() {
        const std::size_t size = blockSize_ > kSlabSize ? blockSize_ : kSlabSize;
        slabs_.push_back(nullptr);  // room first, so that nothing leaks if the allocation throws
        // Aligned explicitly: a 32-bit Windows heap gives less than `new` promises.
        slabs_.back() = ::operator new(size, std::align_val_t{kAlign});
        slabNext_ = static_cast<std::byte*>(slabs_.back());
        slabLeft_ = size;
    }

    const std::size_t blockSize_;
    std::mutex mutex_;
    Free* free_ = nullptr;
    std::byte* slabNext_ = nullptr;
    std::size_t slabLeft_ = 0;
    std::vector<void*> slabs_;
};

// The pool for blocks of `Size` bytes, made on first use and kept for the
// life of the process (lists in static storage may give nodes back late).
template <std::size_t Size>
NodePool& NodePoolOf() {
    static NodePool* pool = new NodePool(Size);
    return *pool;
}

template <class T>
struct NodeAllocator {
    using value_type = T;

    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n == 1 && alignof(T) <= NodePool::kAlign) return static_cast<T*>(NodePoolOf<sizeof(T)>().Take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1 && alignof(T) <= NodePool::kAlign)
            NodePoolOf<sizeof(T)>().Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    friend bool operator==(const NodeAllocator&, const NodeAllocator&) { return true; }
};
