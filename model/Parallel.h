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
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace zemras::route {

// The threads the machine runs at once, at least one.
int CoreCount();

// run(0) ... run(parts - 1), at once where the build has threads; returns
// once all have ended. An exception of a part is raised again here.
void RunParts(int parts, const std::function<void(int part)>& run);

// Makes the threads kept for jobs now, rather than in the first job: a
// program that will run long jobs at once (a paste of 10^5 rows, a long
// route counted) makes them before its window is shown, not on the user's
// wait, where making them costs a couple of milliseconds.
void PrepareWorkers();

// Writes the pages of [block, block + bytes) on several cores.
void MakePages(void* block, std::size_t bytes);

// A heap kept with bytes of pages made, for a window's first long paste or
// load. From its making on, blocks of up to kLargestKeptBlock come from the
// heap rather than from new mappings, and memory freed stays in the heap for
// the next block. Qt reads each new page of a view's header before writing
// it, so a new page faults twice, the second time telling every core that
// runs the program. bytes must be less than kLargestKeptBlock. The pages are
// made on a thread of their own while the program starts; going, this waits
// for that thread. glibc's heap only: elsewhere this does nothing.
class ReadyHeap {
public:
    static constexpr std::size_t kLargestKeptBlock = std::size_t{32} << 20;

    explicit ReadyHeap(std::size_t bytes);
    ~ReadyHeap();
    ReadyHeap(const ReadyHeap&) = delete;
    ReadyHeap& operator=(const ReadyHeap&) = delete;

private:
    std::thread maker_;
};

// std::allocator, but a block of many megabytes is given with its pages
// made (MakePages), or unmade for FillOnAllCores to make its elements.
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
        if (!unmade.wanted) {
            MakePages(block, n * sizeof(T));
        } else {  // its elements are made by FillOnAllCores
            unmade.first = reinterpret_cast<std::uintptr_t>(block);
            unmade.end = reinterpret_cast<std::uintptr_t>(block + n);
        }
        return block;
    }
    void deallocate(T* block, std::size_t n) noexcept { std::allocator<T>().deallocate(block, n); }

    // An element of a block given unmade is not made here.
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && std::is_same_v<U, T>) {
            const auto place = reinterpret_cast<std::uintptr_t>(at);
            if (place >= unmade.first && place < unmade.end) return;
        }
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ReadyPagesAllocator<U>&) const noexcept {
        return true;
    }

    // A block asked for unmade (FillOnAllCores), and the block given so:
    // this thread's while it resizes.
    struct Unmade {
        bool wanted = false;
        std::uintptr_t first = 0, end = 0;
    };
    static inline thread_local Unmade unmade;
};

// rows, a vector with no storage yet, resized to firsts.back() rows, and
// part k's rows [firsts[k], firsts[k + 1]) filled by fill(k), the parts at
// once. When the rows take many megabytes each part's rows are made (and
// their pages with them) on the core that fills them, just before, so that
// they are in its cache: not one after another here (some 30 MB for the
// 10^5 rows of a pasted block). A fill touches its part's rows alone; an
// exception of a fill is raised once every row is made.
template <class T, class Fill>
void FillOnAllCores(std::vector<T, ReadyPagesAllocator<T>>& rows, const std::vector<std::size_t>& firsts,
                    const Fill& fill) {
    static_assert(std::is_nothrow_default_constructible_v<T>);
    using Allocator = ReadyPagesAllocator<T>;
    const int parts = static_cast<int>(firsts.size()) - 1;
    if (rows.capacity() != 0) {
        rows.resize(firsts.back());
        return RunParts(parts, fill);
    }
    {
        struct Asking {
            Asking() { Allocator::unmade = {true}; }
            ~Asking() { Allocator::unmade = {}; }
        } asking;
        rows.resize(firsts.back());
        if (Allocator::unmade.end == 0) return RunParts(parts, fill);  // made by resize
    }
    std::vector<char> made(static_cast<std::size_t>(parts), 0);
    auto make = [&](int k) {
        for (std::size_t i = firsts[static_cast<std::size_t>(k)]; i < firsts[static_cast<std::size_t>(k) + 1]; ++i)
            ::new (static_cast<void*>(rows.data() + i)) T();
        made[static_cast<std::size_t>(k)] = 1;
    };
    try {
        RunParts(parts, [&](int k) {
            make(k);
            fill(k);
        });
    } catch (...) {
        for (int k = 0; k < parts; ++k)
            if (!made[static_cast<std::size_t>(k)]) make(k);
        throw;
    }
}

}  // namespace zemras::route
