// One sample: reading a sample file as the main window loads it, and the main window's refresh
// chain after a load, each on generated and on realistic data (SampleData, the second part of
// the name); reading a statobject file, which every multi-dimensional page starts with; the points
// of the Q-Q plot page and the statistics of a box plot.

#include <cstdio>
#include <fstream>
#include <memory>

#include "bench/benchdata.h"
#include "core/model/weibulllaw.h"
#include "core/session/sampleanalysis.h"
#include "core/session/sampleopening.h"
#include "core/stats/boxstats.h"
#include "core/stats/qqplot.h"

namespace statorium::bench {
namespace {

int firstProperty(const TStatsObject&) {
  return 0;
}

// The load: the text is read, parsed and the values sorted into the file data.
void ReadSampleFile(benchmark::State& state, SampleData data) {
  const int64_t n = state.range(0);
  const std::string& path = sampleFile(n, data);
  for (auto _ : state) {
    TSampleAnalysis a;
    a.load(openValues(path, firstProperty));
    benchmark::DoNotOptimize(a.fileData.data().data());
  }
  setSize(state, n);
}
BENCHMARK_CAPTURE(ReadSampleFile, generated, SampleData::Generated)->Apply(valueDecades);
BENCHMARK_CAPTURE(ReadSampleFile, realistic, SampleData::Realistic)->Apply(valueDecades);

// A statobject file of ten properties holding n values in all.
void ReadStatobjectFile(benchmark::State& state) {
  const int64_t n = state.range(0);
  TempFile file("object-" + std::to_string(n), ".sta");
  factorObject(10, static_cast<int>(n / 10), 7).writeObject(file.path());
  for (auto _ : state) {
    TStatsObject obj;
    obj.readObject(file.path());
    benchmark::DoNotOptimize(obj.Prop(0).data().data());
  }
  setSize(state, n);
}
BENCHMARK(ReadStatobjectFile)->Name("ReadStatobjectFile/10_properties")->Apply(valueDecades);

// A CSV table of ten columns under a header holding n values in all, read as a statobject: the
// common path of delimited files, plain numbers with decimal points.
void ReadCsvTable(benchmark::State& state) {
  const int64_t n = state.range(0);
  TempFile file("table-" + std::to_string(n), ".csv");
  {
    const TStatsObject obj = factorObject(10, static_cast<int>(n / 10), 7);
    std::ofstream out(file.path());
    for (int p = 0; p < 10; ++p) out << (p ? ",x" : "x") << p;
    out << '\n';
    char field[40];
    for (int i = 0; i < obj.Prop(0).count(); ++i) {
      for (int p = 0; p < 10; ++p) {
        std::snprintf(field, sizeof field, "%s%.15Lg", p ? "," : "", obj.Prop(p).data()[i]);
        out << field;
      }
      out << '\n';
    }
  }
  for (auto _ : state) {
    TStatsObject obj;
    obj.readObject(file.path());
    benchmark::DoNotOptimize(obj.Prop(0).data().data());
  }
  setSize(state, n);
}
BENCHMARK(ReadCsvTable)->Name("ReadCsvTable/10_columns")->Apply(valueDecades);

// After a load: working sample, variation series, classes, histogram, empirical function, law
// fit with both criteria, chart scale, characteristics and the suggested law (refitted). The
// generated values are drawn in memory; the realistic ones are those its file reads as.
void RefreshChain(benchmark::State& state, SampleData data) {
  const int64_t n = state.range(0);
  const TValues values = data == SampleData::Generated
                             ? normalValues(n, 1)
                             : openValues(sampleFile(n, data), firstProperty);
  for (auto _ : state) {
    state.PauseTiming();
    auto a = std::make_unique<TSampleAnalysis>();
    a->load(values.Clone());
    state.ResumeTiming();
    a->applyAbnormalMode(AbnormalMode::DontDrop);
    benchmark::DoNotOptimize(a->criteria2Text.data());
    state.PauseTiming();
    a.reset();
    state.ResumeTiming();
  }
  setSize(state, n);
}
BENCHMARK_CAPTURE(RefreshChain, generated, SampleData::Generated)->Apply(valueDecades);
BENCHMARK_CAPTURE(RefreshChain, realistic, SampleData::Realistic)->Apply(valueDecades);

// The Q-Q plot page shown: the points of n values against the normal law of their mean and
// deviation (the normal quantiles, half of them mirrored), or against a fitted Weibull law (a
// quantile per value).
void QQPlotPoints(benchmark::State& state, bool weibull) {
  const int64_t n = state.range(0);
  TValues sorted = normalValues(n, 3);
  sorted.QuickSort();
  TVariants variants;
  variants.setVariants(sorted);
  TWeibullsLaw law;
  law.alpha = 110;
  law.beta = 7;
  for (auto _ : state) {
    const QQPlot plot = qqPlot(variants, weibull ? &law : nullptr, "Weibull");
    benchmark::DoNotOptimize(plot.points.data());
  }
  setSize(state, n);
}
BENCHMARK_CAPTURE(QQPlotPoints, normal, false)->Apply(valueDecades);
BENCHMARK_CAPTURE(QQPlotPoints, weibull, true)->Apply(valueDecades);

// The box plot of one series of n values: three selections and a pass.
void BoxPlotStats(benchmark::State& state) {
  const int64_t n = state.range(0);
  const TValues values = normalValues(n, 4);
  for (auto _ : state) benchmark::DoNotOptimize(boxStats(values.data()).median);
  setSize(state, n);
}
BENCHMARK(BoxPlotStats)->Apply(valueDecades);

}  // namespace
}  // namespace statorium::bench
