// One press of "РАСЧЕТ" on the real trench tab: the click's signal, the
// eight conversions, the calculation and the seven writes, in both pipe
// modes. Painting happens later in the event loop and is not counted.
// Run: build/<preset>/bench/press/press_bench --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "trench/TrenchTab.h"
#include "zemras/numtext.h"

namespace {

struct Mode {
    const char* selector;
    const char* calculate;
    const char* inputs[6];  // depth, bottom width, slope, length, diameter, sand height
    const char* firstResult;
};

const Mode kPlastic{"RadioButton1", "Button2", {"Edit2", "Edit3", "ComboBox2", "Edit4", "Edit13", "Edit14"}, "Edit16"};
const Mode kSteel{
    "RadioButton2", "Button12", {"Edit24", "Edit25", "ComboBox8", "Edit26", "Edit27", "Edit28"}, "Edit29"};

// The tab in a shown window with the worked example typed into one mode.
std::unique_ptr<QWidget> TabWithTrench(const Mode& mode) {
    auto window = std::make_unique<QWidget>();
    auto* tab = new zemras::ui::TrenchTab(window.get());
    window->resize(689, 581);
    window->show();
    tab->findChild<QRadioButton*>(mode.selector)->click();
    const char* texts[6] = {"2", "1", "0,5", "100", "200", "0,1"};
    for (int i = 0; i < 6; ++i) {
        QWidget* field = tab->findChild<QWidget*>(mode.inputs[i]);
        if (auto* list = qobject_cast<QComboBox*>(field)) list->setEditText(texts[i]);
        else static_cast<QLineEdit*>(field)->setText(texts[i]);
    }
    QApplication::processEvents();
    return window;
}

void Press(benchmark::State& state, const Mode& mode) {
    const auto window = TabWithTrench(mode);
    auto* calculate = window->findChild<QPushButton*>(mode.calculate);
    auto* result = window->findChild<QLineEdit*>(mode.firstResult);
    for (auto _ : state) {
        calculate->click();
        benchmark::DoNotOptimize(result);
    }
    if (result->text() != "388") state.SkipWithError("the press did not calculate the worked example");
    QApplication::processEvents();
}

void BM_PressPlastic(benchmark::State& state) { Press(state, kPlastic); }
void BM_PressSteel(benchmark::State& state) { Press(state, kSteel); }
BENCHMARK(BM_PressPlastic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressSteel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zemras::SetDecimalSeparator(',');  // as on a Russian desktop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
