// Work shared among the cores: the parts of one job run at once on threads
// kept for jobs and on the caller's. A build without threads (the page's
// WebAssembly) runs them one after another.
//
// Memory of a long route comes with its pages made: the kernel makes each
// page of a new block when it is first written, a few microseconds a page,
// so the 30 MB of a block of 10^5 rows would cost one thread some 17 ms
// before the first row is written; touched on all cores at once, a few.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace zemras::route {

// The threads the machine runs at once, at least one.
int CoreCount();

// run(0) ... run(parts - 1), at once where the build has threads; returns
// once all have ended. An exception of a part is raised again here.
void RunParts(int parts, const std::function<void(int part)>& run);

// Writes the pages of [block, block + bytes) on several cores.
void MakePages(void* block, std::size_t bytes);

// std::allocator, but a block of many megabytes is given with its pages
// made (MakePages).
template <class T>
struct ReadyPagesAllocator {
    using value_type = T;
    static constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

    ReadyPagesAllocator() = default;
    template <class U>
    ReadyPagesAllocator(const ReadyPagesAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        T* block = std::allocator<T>().allocate(n);
        if (n * sizeof(T) >= kLargeBlock) MakePages(block, n * sizeof(T));
        return block;
    }
    void deallocate(T* block, std::size_t n) noexcept { std::allocator<T>().deallocate(block, n); }

    template <class U>
    bool operator==(const ReadyPagesAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace zemras::route
