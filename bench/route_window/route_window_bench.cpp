// The route window on routes of 10 and of 10^5 sections (offscreen, the
// real window): opening the route file and drawing the window; scrolling
// both tables to the end and drawing; one depth edited as the cell editor
// commits it (its two sections and the totals updated), alone and with the
// window's next frame drawn after it; each part of the window drawn whole.
// Peak memory above the empty window is reported per section. Figures are
// measured, never asserted.
//
// Run: build/<preset>/bench/route_window/route_window_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>

#include "common/DecimalSeparator.h"
#include "common/Look.h"
#include "io/RouteIo.h"
#include "model/RouteFile.h"
#include "window/EditCommands.h"
#include "window/RouteSheet.h"
#include "window/RouteWindow.h"

namespace {

using zemras::route::RouteColumn;
using zemras::route::RouteDocument;
using zemras::route::RouteRow;
using zemras::route::window::PicketsEditCommand;
using zemras::route::window::RouteWindow;

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string& Cell(zemras::route::RouteCells& cells, RouteColumn column) {
    return cells[static_cast<std::size_t>(zemras::route::Index(column))];
}

// A surveyed route: a picket every 25 m, depths between 1,5 and 2,7 m, the
// defaults given, a steel stretch every hundred pickets.
QString WriteRoute(const QTemporaryDir& dir, int sections) {
    RouteDocument document;
    Cell(document.defaults, RouteColumn::BottomWidth) = "0,8";
    Cell(document.defaults, RouteColumn::Slope) = "0,5";
    Cell(document.defaults, RouteColumn::Diameter) = "315";
    Cell(document.defaults, RouteColumn::Sand) = "0,1";
    Cell(document.defaults, RouteColumn::Pipe) = "пластик";
    Cell(document.defaults, RouteColumn::Wells) = "нет";
    document.rows.resize(static_cast<std::size_t>(sections) + 1);
    for (int i = 0; i <= sections; ++i) {
        RouteRow& row = document.rows[static_cast<std::size_t>(i)];
        const long metres = 25L * i;
        const auto set = [&row](RouteColumn column, const std::string& text) {
            row.cells.Set(static_cast<std::size_t>(zemras::route::Index(column)), text);
        };
        set(RouteColumn::Chainage,
            QStringLiteral("ПК%1+%2").arg(metres / 100).arg(metres % 100, 2, 10, QLatin1Char('0')).toStdString());
        set(RouteColumn::Depth, QStringLiteral("%1,%2").arg(1 + (i % 3 == 0)).arg(5 + i % 5).toStdString());
        if (i % 100 == 50) set(RouteColumn::Pipe, "сталь");
    }
    const QString path = dir.filePath(QStringLiteral("route-%1.zroute").arg(sections));
    zemras::route::WriteRouteFile(document, path);
    return path;
}

struct Bench {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<RouteWindow> window;
    std::map<int, QString> routes;
    long emptyWindowKiB = 0;
};
Bench* bench = nullptr;

// The frame after the event: the event loop repaints what changed into the
// window's backing store, as it does on a screen.
void Draw() { QApplication::processEvents(); }

void Open(int sections) {
    if (!bench->window->OpenFile(bench->routes.at(sections))) std::abort();
}

void BM_OpenRoute(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Open(sections);
        Draw();
    }
    state.counters["sections"] = sections;
}

void BM_ScrollToTheEnd(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    Open(sections);
    Draw();
    auto* pickets = bench->window->findChild<QTableView*>(QStringLiteral("PicketsTable"));
    auto* bill = bench->window->findChild<QTableView*>(QStringLiteral("BillTable"));
    for (auto _ : state) {
        pickets->scrollToBottom();
        bill->scrollToBottom();
        Draw();
        state.PauseTiming();
        pickets->scrollToTop();
        bill->scrollToTop();
        Draw();
        state.ResumeTiming();
    }
}

// One depth in the middle of the route, changed back and forth, through
// the undo stack as the cell editor commits it.
void EditDepths(benchmark::State& state, bool draw) {
    const int sections = static_cast<int>(state.range(0));
    Open(sections);
    Draw();
    auto* pickets = bench->window->Sheet()->Pickets();
    QAbstractItemModel* totals = bench->window->Sheet()->Totals();
    const int row = sections / 2;
    const int depth = zemras::route::Index(RouteColumn::Depth);
    bool deeper = false;
    for (auto _ : state) {
        deeper = !deeper;
        bench->window->UndoStack()->push(new PicketsEditCommand(
            pickets, zemras::route::SetCells(pickets->Document(), {{row, depth, deeper ? "3,05" : "1,95"}}),
            QStringLiteral("ввод")));
        benchmark::DoNotOptimize(totals->index(0, 13).data());
        if (draw) Draw();
    }
    bench->window->UndoStack()->clear();
}

void BM_EditOneDepth(benchmark::State& state) { EditDepths(state, false); }
void BM_EditOneDepthAndDraw(benchmark::State& state) { EditDepths(state, true); }

// One part of the window drawn whole, on the long route.
void BM_DrawPart(benchmark::State& state, const char* name) {
    Open(100000);
    Draw();
    QWidget* w = bench->window->findChild<QWidget*>(QString::fromLatin1(name));
    for (auto _ : state) benchmark::DoNotOptimize(w->grab());
}
BENCHMARK_CAPTURE(BM_DrawPart, profile, "ProfileView")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPart, bill, "BillTable")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPart, pickets, "PicketsTable")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPart, totals, "TotalsTable")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRoute)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollToTheEnd)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditOneDepth)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditOneDepthAndDraw)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // recent files off the user's settings
    zemras::ui::ReadDecimalSeparator();
    zemras::ui::InstallApplicationLook();
    benchmark::Initialize(&argc, argv);

    Bench state;
    bench = &state;
    state.dir = std::make_unique<QTemporaryDir>();
    for (int sections : {10, 100000}) state.routes[sections] = WriteRoute(*state.dir, sections);
    state.window = std::make_unique<RouteWindow>();
    state.window->show();
    Draw();
    state.emptyWindowKiB = PeakRssKiB();

    // Peak memory: the empty window, then the long route opened, edited and
    // drawn at its end.
    Open(100000);
    Draw();
    state.window->findChild<QTableView*>(QStringLiteral("BillTable"))->scrollToBottom();
    Draw();
    const long routeKiB = PeakRssKiB();
    std::printf("peak RSS: empty window %ld KiB, with a route of 100000 sections %ld KiB: %.0f bytes per section\n",
                state.emptyWindowKiB, routeKiB, (routeKiB - state.emptyWindowKiB) * 1024.0 / 100000);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    state.window->setWindowModified(false);
    state.window.reset();
    return 0;
}
