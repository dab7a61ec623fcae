#include "Parallel.h"

#include <algorithm>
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

void RunParts(int parts, const std::function<void(int part)>& run) {
    for (int part = 0; part < parts; ++part) run(part);
}
#else
int CoreCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

void RunParts(int parts, const std::function<void(int part)>& run) {
    if (parts <= 1) {
        if (parts == 1) run(0);
        return;
    }
    std::exception_ptr failure;
    std::mutex failing;
    const auto guarded = [&](int part) {
        try {
            run(part);
        } catch (...) {
            const std::lock_guard lock(failing);
            if (!failure) failure = std::current_exception();
        }
    };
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
    if (failure) std::rethrow_exception(failure);
}
#endif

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
