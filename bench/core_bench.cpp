// Throughput of the number rules against the C and C++ library conversions on
// the same texts, and of the whole Calculate command. Run through
// scripts/bench.sh, which also prints the ratios.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bmi.h"

namespace {

// Typical entries; "1,75" is read with ',' by ParseNumber and is simply
// refused or cut short by the others, which costs them no less.
struct Entry {
  std::string_view text;
  char separator;
};
constexpr Entry kEntries[] = {
    {"175", '.'}, {"70", '.'}, {"1,75", ','}, {"82.5", '.'}, {" 7e1 ", '.'}};

// C strings for strtod, which needs a terminator.
const std::string kEntryStrings[] = {"175", "70", "1,75", "82.5", " 7e1 "};

constexpr double kBmis[] = {
    22.857142857142858, 19.53125,           20.761245674740483, 26.234567901234566,
    34.602076124567475, 24.958579881656803, 28.693877551020407, 30.5};

void BM_ParseNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (const Entry& e : kEntries) {
      benchmark::DoNotOptimize(bmi::ParseNumber(e.text, e.separator));
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kEntries));
}
BENCHMARK(BM_ParseNumber);

void BM_Strtod(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& s : kEntryStrings) {
      benchmark::DoNotOptimize(std::strtod(s.c_str(), nullptr));
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kEntryStrings));
}
BENCHMARK(BM_Strtod);

void BM_FromChars(benchmark::State& state) {
  for (auto _ : state) {
    for (const Entry& e : kEntries) {
      double value = 0;
      benchmark::DoNotOptimize(
          std::from_chars(e.text.data(), e.text.data() + e.text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kEntries));
}
BENCHMARK(BM_FromChars);

void BM_FormatBmi(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : kBmis) benchmark::DoNotOptimize(bmi::FormatBmi(v, '.'));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kBmis));
}
BENCHMARK(BM_FormatBmi);

void BM_Snprintf15g(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : kBmis) {
      char buffer[32];
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15g", v));
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kBmis));
}
BENCHMARK(BM_Snprintf15g);

void BM_Calculate(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        bmi::Calculate("70", "175", bmi::UnitSystem::Metric, bmi::Gender::Male, '.'));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Calculate);

// The three BMI steps alone: the portable emulation of the extended format
// against the x87 unit doing them in hardware, on the same entries.
constexpr double kWeights[] = {70, 50, 60, 85, 100, 150, 200, 30.5};
constexpr double kHeights[] = {175, 160, 170, 180, 170, 65, 70, 100};

void BM_CalculateBmi(benchmark::State& state) {
  for (auto _ : state) {
    for (std::size_t i = 0; i < std::size(kWeights); ++i) {
      benchmark::DoNotOptimize(
          bmi::CalculateBmi(kWeights[i], kHeights[i], bmi::UnitSystem::Metric));
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kWeights));
}
BENCHMARK(BM_CalculateBmi);

#if defined(__x86_64__) || defined(__i386__)
void BM_CalculateBmiX87(benchmark::State& state) {
  for (auto _ : state) {
    for (std::size_t i = 0; i < std::size(kWeights); ++i) {
      double weight = kWeights[i];
      double height = kHeights[i];
      benchmark::DoNotOptimize(weight);
      benchmark::DoNotOptimize(height);
      const long double square = static_cast<long double>(height) * height;
      const long double scaled = weight / square * bmi::UnitFactor(bmi::UnitSystem::Metric);
      double result = static_cast<double>(scaled);
      if (std::isinf(result)) throw bmi::FloatingPointOverflow();
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kWeights));
}
BENCHMARK(BM_CalculateBmiX87);
#endif

}  // namespace

BENCHMARK_MAIN();
