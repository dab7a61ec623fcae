#include "window/SectionCounts.h"

#include <algorithm>
#include <utility>

#include "model/Parallel.h"

namespace zemras::route::window {
namespace {

// A worker's run of sections: long enough that taking runs and adding
// them under the lock costs nothing beside computing them, short enough
// that the workers end together.
constexpr int kRunLength = 256;

// The workers beside the window's own thread: a core each.
int WorkerCount() { return std::clamp(CoreCount() - 1, 1, 64); }

}  // namespace

void SectionCounts::Reset(int sections, std::optional<int> decimals) {
    sums = BillTotals(decimals);
    states.assign(static_cast<std::size_t>(std::max(0, sections)), Waiting);
    missing = 0;
    waiting = Size();
}

void SectionCounts::Take(int i, const BillRow* row) {
    if (row) sums.add(*row);
    Mark(i, row != nullptr);
}

void SectionCounts::Mark(int i, bool counted) {
    State& state = states[static_cast<std::size_t>(i)];
    if (state == Waiting) --waiting;
    if (counted) {
        state = Counted;
    } else {
        ++missing;
        state = Failed;
    }
}

void SectionCounts::Add(const RouteBill& bill, int i) {
    try {
        const BillRow row = bill.section(i);
        Take(i, &row);
    } catch (const RouteError&) {
        Take(i, nullptr);
    }
}

void SectionCounts::Remove(const RouteBill& bill, int i) {
    State& state = states[static_cast<std::size_t>(i)];
    if (state == Counted) sums.subtract(bill.section(i));  // counted once, it computes again
    else if (state == Failed) --missing;
    else --waiting;
    state = Waiting;
    ++waiting;
}

void SectionCounts::Insert(int at, int count) {
    states.insert(states.begin() + at, static_cast<std::size_t>(count), Waiting);
    waiting += count;
}

void SectionCounts::Erase(int at, int count) {
    const auto from = states.begin() + at;
    waiting -= static_cast<int>(std::count(from, from + count, Waiting));
    missing -= static_cast<int>(std::count(from, from + count, Failed));
    states.erase(from, from + count);
}

Recount::Recount(const RouteDocument& document, SectionCounts& counts, std::function<void()> done, Gate gate)
    : counts_(counts), whenDone_(std::move(done)) {
    thread_ = std::thread([this, &document, gate = std::move(gate)] {
        if (gate) gate(stopped_);
        RunParts(WorkerCount(), [this, &document](int) { Work(document); });
        if (!stopped_ && counts_.waiting == 0 && whenDone_) whenDone_();
    });
}

void Recount::Stop() {
    stopped_ = true;
    if (thread_.joinable()) thread_.join();
}

// Each run is one worker's alone: its states are read without the lock,
// as only that worker writes them. The run's sections are summed apart and
// enter the totals at once, so that the lock is held for one merge a run.
void Recount::Work(const RouteDocument& document) {
    const RouteBill bill(document);
    const int sections = counts_.Size();
    std::vector<std::pair<int, bool>> computed;  // a section, and whether it is counted
    computed.reserve(kRunLength);
    for (int first = nextRun_.fetch_add(kRunLength); first < sections && !stopped_;
         first = nextRun_.fetch_add(kRunLength)) {
        const int end = std::min(sections, first + kRunLength);
        computed.clear();
        BillTotals runSums(counts_.sums.decimals());
        bill.sections(
            first, end,
            [&](int i) { return !stopped_ && counts_.states[static_cast<std::size_t>(i)] == SectionCounts::Waiting; },
            [&](int i, const BillRow* row) {
                if (row) runSums.add(*row);
                computed.emplace_back(i, row != nullptr);
            },
            BillRowContent::FiguresOnly);
        const std::lock_guard lock(adding_);
        for (const auto& [i, counted] : computed) counts_.Mark(i, counted);
        counts_.sums.add(runSums);
        done_.fetch_add(static_cast<int>(computed.size()), std::memory_order_relaxed);
    }
}

}  // namespace zemras::route::window
