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
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace zemras::route {

// The threads the machine runs at once, at least one.
int CoreCount();

// run(0) ... run(parts - 1), at once where the build has threads; returns
// once all have ended. An exception of a part is raised again here.
void RunParts(int parts, const std::function<void(int part)>& run);

// How many cores a block of that many bytes is worth.
int PartsOfBlock(std::size_t bytes);

// Writes the pages of [block, block + bytes) on several cores.
void MakePages(void* block, std::size_t bytes);

// std::allocator, but a block of many megabytes is given with its pages
// made (MakePages), or with its elements made (ResizeOnAllCores).
template <class T>
struct ReadyPagesAllocator {
    using value_type = T;
    static constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

    ReadyPagesAllocator() = default;
    template <class U>
    ReadyPagesAllocator(const ReadyPagesAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        T* block = std::allocator<T>().allocate(n);
        if (n * sizeof(T) < kLargeBlock) return block;
        if (!made.wanted) {
            MakePages(block, n * sizeof(T));
            return block;
        }
        // Each core makes its share of the elements, and with them their pages.
        const int parts = PartsOfBlock(n * sizeof(T));
        RunParts(parts, [&](int part) {
            const std::size_t from = n * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
            const std::size_t to = n * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts);
            for (std::size_t k = from; k < to; ++k) ::new (static_cast<void*>(block + k)) T();
        });
        made.first = reinterpret_cast<std::uintptr_t>(block);
        made.end = reinterpret_cast<std::uintptr_t>(block + n);
        return block;
    }
    void deallocate(T* block, std::size_t n) noexcept { std::allocator<T>().deallocate(block, n); }

    // An element made with its block is made already.
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && std::is_same_v<U, T>) {
            const auto place = reinterpret_cast<std::uintptr_t>(at);
            if (place >= made.first && place < made.end) return;
        }
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ReadyPagesAllocator<U>&) const noexcept {
        return true;
    }

    // The elements ResizeOnAllCores asks for, and those made: this thread's
    // while it resizes.
    struct Made {
        bool wanted = false;
        std::uintptr_t first = 0, end = 0;
    };
    static inline thread_local Made made;
};

// rows.resize(count) for a vector with no storage yet, of elements whose
// default construction is all they need: when the block is many megabytes
// its elements are made on every core, instead of one after another here
// (some 30 MB for the 10^5 rows of a pasted block).
template <class T>
void ResizeOnAllCores(std::vector<T, ReadyPagesAllocator<T>>& rows, std::size_t count) {
    using Made = typename ReadyPagesAllocator<T>::Made;
    if (rows.capacity() != 0) return rows.resize(count);
    struct Asking {
        Asking() { ReadyPagesAllocator<T>::made = Made{true}; }
        ~Asking() { ReadyPagesAllocator<T>::made = Made{}; }
    } asking;
    rows.resize(count);
}

}  // namespace zemras::route
