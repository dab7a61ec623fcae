#include "Parallel.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ZEMRAS_THREADS 0
#else
#define ZEMRAS_THREADS 1
#endif

namespace zemras::route {
namespace {

constexpr std::size_t kPageBytes = 4096;
// A part of a block worth a thread of its own.
constexpr std::size_t kPagesPerPart = 512;

}  // namespace

#if !ZEMRAS_THREADS
int CoreCount() { return 1; }

void PrepareWorkers() {}

void RunParts(int parts, const std::function<void(int part)>& run) {
    // As on threads: every part runs, then the first exception is raised.
    std::exception_ptr failure;
    for (int part = 0; part < parts; ++part) {
        try {
            run(part);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}
#else
// Counted once: glibc reads the count from a file at every asking, and a
// paste asks a few times.
int CoreCount() {
    static const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return cores;
}

namespace {

// Threads kept for the parts of jobs, made at the first job and parked
// between jobs. A thread made and ended for each part costs more than many
// a part: its stack is handed back page by page and every core is told,
// some 0.1 ms a thread here. One job at a time has them; a job that finds
// them taken (another thread's, or a part starting a job of its own) makes
// threads of its own, as before.
class Workers {
public:
    static Workers& Shared() {
        static Workers* const workers = new Workers(CoreCount() - 1);  // kept to the program's end
        return *workers;
    }

    // Runs part(0) ... part(parts - 1) on the kept threads and the caller's;
    // false, with nothing run, when the threads are taken.
    bool TryRun(int parts, const std::function<void(int)>& part) {
        {
            const std::lock_guard lock(mutex_);
            if (taken_ || threads_.empty()) return false;
            taken_ = true;
            job_ = &part;
            parts_ = parts;
            next_.store(0);
            ++round_;
        }
        wake_.notify_all();
        for (int k = next_.fetch_add(1); k < parts; k = next_.fetch_add(1)) part(k);
        // Every part is taken; those taken by the threads end before the job
        // does. A thread that wakes after this finds no job.
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
        taken_ = false;
        return true;
    }

private:
    explicit Workers(int count) {
        for (int k = 0; k < count; ++k) {
            try {
                threads_.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                break;  // fewer threads, or none: jobs make their own
            }
        }
    }

    void Serve() {
        // The thread's own heap is made here, at its first allocation (glibc
        // maps 64 MB for it, and every core is told of the mapping trimmed),
        // not in the first job, where a long paste waited for it.
        void* volatile first = std::malloc(1);
        std::free(first);
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return round_ != seen; });
            seen = round_;
            if (job_ == nullptr) continue;
            const std::function<void(int)>& part = *job_;
            const int parts = parts_;
            ++busy_;
            lock.unlock();
            for (int k = next_.fetch_add(1); k < parts; k = next_.fetch_add(1)) part(k);
            lock.lock();
            if (--busy_ == 0) ended_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;   // a new job
    std::condition_variable ended_;  // a thread has left the job
    bool taken_ = false;
    const std::function<void(int)>* job_ = nullptr;
    int parts_ = 0;
    std::atomic<int> next_{0};  // the next part to take
    int busy_ = 0;              // threads in the job
    std::uint64_t round_ = 0;   // jobs begun
    std::vector<std::thread> threads_;
};

}  // namespace

void PrepareWorkers() { Workers::Shared(); }

void RunParts(int parts, const std::function<void(int part)>& run) {
    if (parts <= 1) {
        if (parts == 1) run(0);
        return;
    }
    std::exception_ptr failure;
    std::mutex failing;
    const std::function<void(int)> guarded = [&](int part) {
        try {
            run(part);
        } catch (...) {
            const std::lock_guard lock(failing);
            if (!failure) failure = std::current_exception();
        }
    };
    if (!Workers::Shared().TryRun(parts, guarded)) {
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(parts - 1));
        for (int part = 1; part < parts; ++part) {
            try {
                threads.emplace_back(guarded, part);
            } catch (const std::system_error&) {  // no thread to be had: the part runs here
                guarded(part);
            }
        }
        guarded(0);
        for (std::thread& thread : threads) thread.join();
    }
    if (failure) std::rethrow_exception(failure);
}
#endif

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
ReadyHeap::ReadyHeap(std::size_t bytes) {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestKeptBlock));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kLargestKeptBlock));
    // Taken here, so from this thread's heap; made and handed back there.
    void* block = std::malloc(bytes);
    if (!block) return;
    try {
        maker_ = std::thread([block, bytes] {
            auto* first = static_cast<volatile unsigned char*>(block);
            for (std::size_t at = 0; at < bytes; at += kPageBytes) first[at] = 0;
            std::free(block);
        });
    } catch (const std::system_error&) {
        std::free(block);  // no thread to be had: the pages are made when first used
    }
}
#else
ReadyHeap::ReadyHeap(std::size_t) {}
#endif

ReadyHeap::~ReadyHeap() {
    if (maker_.joinable()) maker_.join();
}

void MakePages(void* block, std::size_t bytes) {
    auto* first = static_cast<volatile unsigned char*>(block);
    const std::size_t pages = (bytes + kPageBytes - 1) / kPageBytes;
    const int parts =
        static_cast<int>(std::clamp<std::size_t>(pages / kPagesPerPart, 1, static_cast<std::size_t>(CoreCount())));
    RunParts(parts, [&](int part) {
        const std::size_t from = pages * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
        const std::size_t to = pages * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts);
        for (std::size_t page = from; page < to; ++page) first[std::min(page * kPageBytes, bytes - 1)] = 0;
    });
}

}  // namespace zemras::route
