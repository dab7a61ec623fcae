// Parts of jobs on the kept threads: each part runs once, whoever starts
// the job, jobs started at once from several threads and from inside a
// part, and a part that raises. Rows made on every core are rows as any
// made one by one. A block taken from a heap kept ready has its pages.
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/Parallel.h"
#include "model/RouteDocument.h"

namespace zemras::route {
namespace {

TEST(RunParts, EveryPartRunsOnceWhateverStartsTheJob) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "a build without threads has no callers to run at once";
#endif
    constexpr int kCallers = 6;
    constexpr int kJobs = 150;
    constexpr int kParts = 40;
    std::vector<std::atomic<int>> runs(kCallers * kParts);
    std::atomic<int> inner{0};
    std::atomic<int> unfinished{0};  // jobs that returned before their parts had ended
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int job = 0; job < kJobs; ++job) {
                std::atomic<int> ended{0};
                RunParts(kParts, [&](int part) {
                    ++runs[static_cast<std::size_t>(c * kParts + part)];
                    // A part that starts a job of its own.
                    if (part == job % kParts) RunParts(3, [&](int) { ++inner; });
                    std::this_thread::yield();
                    ++ended;
                });
                if (ended.load() != kParts) ++unfinished;
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(unfinished.load(), 0);
    for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k].load(), kJobs) << "part " << k % kParts;
    EXPECT_EQ(inner.load(), kCallers * kJobs * 3);
}

TEST(RunParts, APartThatRaisesRaisesInTheCallerAndTheNextJobRuns) {
    std::atomic<int> ran{0};
    EXPECT_THROW(RunParts(20,
                          [&](int part) {
                              ++ran;
                              if (part == 7) throw std::runtime_error("part 7");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 20);  // the other parts ran to their end
    std::atomic<int> next{0};
    RunParts(20, [&](int) { ++next; });
    EXPECT_EQ(next.load(), 20);
}

// Rows made on every core, each part's by the core that fills it, are
// empty rows before their fill, written and freed as any; once made, the
// vector's storage makes its elements one by one again: a row taken off
// and put back is an empty row, not the one that was there. A fill that
// raises leaves every row made.
TEST(FillOnAllCores, RowsMadeOnEveryCoreAreRowsAsAnyMadeOneByOne) {
    const std::string longText(100, 'x');  // on the heap, not in the string itself
    for (const std::size_t count : {std::size_t{10}, std::size_t{100000}}) {
        SCOPED_TRACE(count);
        const std::vector<std::size_t> firsts = {0, count / 3, count / 3, count};
        RouteRows rows;
        std::atomic<int> unmadeSeen{0};
        FillOnAllCores(rows, firsts, [&](int k) {
            for (std::size_t i = firsts[static_cast<std::size_t>(k)]; i < firsts[static_cast<std::size_t>(k) + 1];
                 ++i) {
                RouteRow& row = rows[i];
                if (!row.cells[0].empty() || row.line != 0 || !row.textCells.empty()) ++unmadeSeen;
                row.cells.Set(0, longText);
                row.textCells.push_back(longText);
                row.line = 7;
            }
        });
        ASSERT_EQ(rows.size(), count);
        EXPECT_EQ(unmadeSeen.load(), 0);
        if (count > 10) {
            ASSERT_GE(count * sizeof(RouteRow), ReadyPagesAllocator<RouteRow>::kLargeBlock);
        }
        for (const RouteRow& row : rows) ASSERT_EQ(row.cells[0], longText);
        rows.pop_back();
        rows.resize(count);
        EXPECT_TRUE(rows.back().cells[0].empty());
        EXPECT_TRUE(rows.back().textCells.empty());
        EXPECT_EQ(rows.back().line, 0);
        rows.push_back(rows.front());  // grows: every row moved to new storage
        EXPECT_EQ(rows[count / 2].cells[0], longText);
        EXPECT_EQ(rows.back().textCells, std::vector<std::string>{longText});
        RouteRows copy = rows;
        EXPECT_EQ(copy[count - 2].cells[0], longText);

        RouteRows failed;
        EXPECT_THROW(FillOnAllCores(failed, firsts,
                                    [&](int k) {
                                        const std::size_t first = firsts[static_cast<std::size_t>(k)];
                                        if (first < firsts[static_cast<std::size_t>(k) + 1])
                                            failed[first].cells.Set(1, longText);
                                        if (k == 0) throw std::runtime_error("full");
                                    }),
                     std::runtime_error);
        ASSERT_EQ(failed.size(), count);
        for (const RouteRow& row : failed) ASSERT_TRUE(row.cells[0].empty());
    }
}

TEST(ReadyHeap, ABlockTakenAfterItIsMadeHasItsPages) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only glibc's heap is kept ready";
#else
    { const ReadyHeap heap(std::size_t{8} << 20); }  // made, and waited for
    // Without it, a block of 4 MB would be a new mapping, none of its pages made.
    const std::size_t bytes = std::size_t{4} << 20;
    void* block = std::malloc(bytes);
    ASSERT_NE(block, nullptr);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const std::size_t pages = (reinterpret_cast<std::uintptr_t>(block) + bytes - first) / page;
    std::vector<unsigned char> made(pages);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(first), pages * page, made.data()), 0);
    EXPECT_EQ(std::count_if(made.begin(), made.end(), [](unsigned char m) { return (m & 1) != 0; }),
              static_cast<std::ptrdiff_t>(pages));
    std::free(block);
#endif
}

}  // namespace
}  // namespace zemras::route
