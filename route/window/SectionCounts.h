// The figures of a route's sections as the "Итого" row sums them: the
// exact totals of the sections counted, which of them fail, and which wait
// to be counted.
//
// A few sections are counted where they change, at once. Many (a route
// loaded, a long block pasted, a default changed) wait, and a Recount
// counts them on worker threads while the window answers: each worker takes
// the next run of sections, computes and sums it with a bill and totals of
// its own, then adds those to the totals under a lock, so the totals are
// exact whatever the order (the sums are exact decimals). While a recount runs, nothing else touches
// the document or the counts; a front end stops it before an edit and
// starts it again after, the sections not yet counted still waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"

namespace zemras::route::window {

struct SectionCounts {
    enum State : std::uint8_t { Counted, Failed, Waiting };

    // Sections, all waiting.
    void Reset(int sections, std::optional<int> decimals);
    int Size() const { return static_cast<int>(states.size()); }

    // Section i counted now, by bill, into the totals: or taken out of them.
    void Add(const RouteBill& bill, int i);
    void Remove(const RouteBill& bill, int i);
    // Sections put in at `at` (waiting) or taken out from there; none of
    // them in the totals.
    void Insert(int at, int count);
    void Erase(int at, int count);
    // A section computed elsewhere enters the totals; nullptr: it fails.
    void Take(int i, const BillRow* row);
    // Section i counted (its row's figures in the totals already) or failed.
    void Mark(int i, bool counted);

    BillTotals sums;
    std::vector<State> states;  // one per section
    int missing = 0;            // failed
    int waiting = 0;
};

// Counts the waiting sections of `counts` reading `document`, on worker
// threads. Neither may change until the recount is stopped or has ended;
// done() runs on the last worker once every section is counted (not after
// Stop). The gate, when given, runs before the first section is counted,
// with the flag that tells it the recount was stopped; it may hold the
// recount there.
class Recount {
public:
    using Gate = std::function<void(const std::atomic<bool>& stopped)>;
    Recount(const RouteDocument& document, SectionCounts& counts, std::function<void()> done, Gate gate = {});
    ~Recount() { Stop(); }
    Recount(const Recount&) = delete;
    Recount& operator=(const Recount&) = delete;

    // Returns once no worker runs; the sections not counted wait still.
    void Stop();
    // The sections counted so far, of those waiting when it started.
    int Done() const { return done_.load(std::memory_order_relaxed); }

private:
    void Work(const RouteDocument& document);

    SectionCounts& counts_;
    std::function<void()> whenDone_;
    std::atomic<bool> stopped_{false};
    std::atomic<int> nextRun_{0};
    std::atomic<int> done_{0};
    std::mutex adding_;
    std::thread thread_;  // runs the gate, then works beside the others
};

}  // namespace zemras::route::window
