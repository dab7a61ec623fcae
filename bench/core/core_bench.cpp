// The field-text conversions against the C library's own, and one trench
// calculation of each kind, on the extended arithmetic this binary is built
// with (core_bench: the build's own, core_bench_portable: the software one).
// Run with --benchmark_repetitions=10 and compare medians.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

#include "zemras/numtext.h"
#include "zemras/trench.h"

namespace {

// Typical field texts as the user types them (decimal comma), and the same
// figures with a point for strtold under the C locale.
const std::vector<std::string> kCommaTexts = {"0,25", "388", "91,3585", "-1,5e-2", "123456,789012345"};
const std::vector<std::string> kPointTexts = {"0.25", "388", "91.3585", "-1.5e-2", "123456.789012345"};

// Results as a calculation hands them to FloatToStr, and as the C library
// gets them.
const std::vector<const char*> kDecimals = {"0.25", "388", "91.3585", "-0.015", "", "1234567.891", "0.00001"};

zemras::Extended ValueAt(std::size_t index) {
    if (kDecimals[index][0] == 0) return zemras::Extended(2) / 3;
    return zemras::DecimalToExtended(kDecimals[index]);
}

long double LongDoubleAt(std::size_t index) {
    if (kDecimals[index][0] == 0) return 2.0L / 3;
    return strtold_l(kDecimals[index], nullptr, newlocale(LC_ALL_MASK, "C", locale_t{}));
}

locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
    return classic;
}

void BM_StrToFloat(benchmark::State& state) {
    zemras::SetDecimalSeparator(',');
    const std::string& text = kCommaTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(text);
    for (auto _ : state) benchmark::DoNotOptimize(zemras::StrToFloat(text));
}
BENCHMARK(BM_StrToFloat)->DenseRange(0, 4);

void BM_strtold(benchmark::State& state) {
    const std::string& text = kPointTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(text);
    for (auto _ : state) benchmark::DoNotOptimize(strtold_l(text.c_str(), nullptr, ClassicLocale()));
}
BENCHMARK(BM_strtold)->DenseRange(0, 4);

void BM_FloatToStr(benchmark::State& state) {
    zemras::SetDecimalSeparator(',');
    const zemras::Extended value = ValueAt(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(zemras::FloatToStr(value));
    for (auto _ : state) benchmark::DoNotOptimize(zemras::FloatToStr(value));
}
BENCHMARK(BM_FloatToStr)->DenseRange(0, 6);

// What FloatToStr builds on: the correctly rounded 18-digit significand.
void BM_snprintf_Le17(benchmark::State& state) {
    const long double value = LongDoubleAt(static_cast<std::size_t>(state.range(0)));
    char text[48];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.17Le", value));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_snprintf_Le17)->DenseRange(0, 6);

zemras::TrenchInput TypicalTrench() {
    zemras::TrenchInput in;
    in.DepthM = 2.5;
    in.BottomWidthM = 1.2;
    in.SlopeRatio = 0.5;
    in.LengthM = 100;
    in.PipeDiameterMm = 315;
    in.SandHeightM = 0.1;
    in.WellAllowancePct = 1;
    return in;
}

void BM_CalcTrenchPlastic(benchmark::State& state) {
    zemras::TrenchInput in = TypicalTrench();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(zemras::CalcTrenchPlastic(in));
    }
}
BENCHMARK(BM_CalcTrenchPlastic);

void BM_CalcTrenchSteel(benchmark::State& state) {
    zemras::TrenchInput in = TypicalTrench();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(zemras::CalcTrenchSteel(in));
    }
}
BENCHMARK(BM_CalcTrenchSteel);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // As the program runs: regional settings in force (after the flags are
    // read), so the C library's decimal point is the comma on a Russian desktop.
    std::setlocale(LC_ALL, "");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
