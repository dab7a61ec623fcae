// Parts of jobs on the kept threads: each part runs once, whoever starts
// the job, jobs started at once from several threads and from inside a
// part, and a part that raises.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "model/Parallel.h"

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

}  // namespace
}  // namespace zemras::route
