#include "bench/support/BenchReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace sky::bench {
extern std::atomic<long long> gAllocations;  // CountingAllocator.cpp
}  // namespace sky::bench

namespace {

using sky::bench::gAllocations;

struct Ratio {
  std::string name, numerator, denominator;
};
std::vector<Ratio>& ratios() {
  static std::vector<Ratio> r;
  return r;
}

// A fixed iteration count is how a benchmark is run, not what it measures: its names stay the
// same whether or not it sets one (a ratio names its sides so).
std::string withoutIterations(std::string n) {
  if (const std::size_t at = n.find("/iterations:"); at != std::string::npos) {
    const std::size_t end = n.find('/', at + 1);
    n.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return n;
}

std::string plainName(std::string n) {
  n = withoutIterations(std::move(n));
  for (char& c : n)
    if (c == '/' || c == ':') c = '_';
  return n;
}

// Names in order with their numbers read as numbers (level_2 before level_10): repetitions are
// interleaved, so results arrive in no fixed order.
bool namedBefore(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Without leading zeros, the longer run of digits is the larger number.
      if (ei - i != ej - j) return ei - i < ej - j;
      if (const int c = a.compare(i, ei - i, b, j, ej - j); c != 0) return c < 0;
      i = ei, j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i, ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

double toMicroseconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return value / 1e3;
    case benchmark::kMicrosecond: return value;
    case benchmark::kMillisecond: return value * 1e3;
    case benchmark::kSecond: return value * 1e6;
  }
  return value;
}

// The console table as usual, and a note of every result for the lines printed at the end.
class NameValueReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions only the medians count; a single run stands for itself.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      if (r.error_occurred) continue;
      const std::string name = withoutIterations(r.run_name.str());
      Result& out = results_[name];
      out.microseconds = toMicroseconds(r.GetAdjustedRealTime(), r.time_unit);
      for (const auto& [counter, value] : r.counters) out.counters[counter] = value.value;
      if (r.memory_result) out.counters["allocs_per_iter"] = r.allocs_per_iter;
      if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    std::sort(order_.begin(), order_.end(), namedBefore);
    for (const auto& name : order_) {
      const Result& r = results_[name];
      std::printf("%s_us=%.4g\n", plainName(name).c_str(), r.microseconds);
      for (const auto& [counter, value] : r.counters)
        std::printf("%s_%s=%.6g\n", plainName(name).c_str(), counter.c_str(), value);
    }
    if (ratios().empty()) return;
    std::printf("\n%-36s %12s %12s %8s\n", "ratio", "numerator us", "denom. us", "ratio");
    for (const auto& q : ratios()) {
      const auto n = results_.find(q.numerator), d = results_.find(q.denominator);
      if (n == results_.end() || d == results_.end() || d->second.microseconds <= 0) continue;
      const double v = n->second.microseconds / d->second.microseconds;
      std::printf("%-36s %12.4g %12.4g %8.3g\n", q.name.c_str(), n->second.microseconds, d->second.microseconds, v);
    }
    for (const auto& q : ratios()) {
      const auto n = results_.find(q.numerator), d = results_.find(q.denominator);
      if (n == results_.end() || d == results_.end() || d->second.microseconds <= 0) continue;
      std::printf("%s=%.4g\n", q.name.c_str(), n->second.microseconds / d->second.microseconds);
    }
    std::fflush(stdout);
  }

 private:
  struct Result {
    double microseconds = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Result> results_;
  std::vector<std::string> order_;
};

class AllocationCounter : public benchmark::MemoryManager {
 public:
  void Start() override { start_ = gAllocations.load(std::memory_order_relaxed); }
  void Stop(Result& result) override { Stop(&result); }
  // The only form this library version requires.
  void Stop(Result* result) override {
    result->num_allocs = gAllocations.load(std::memory_order_relaxed) - start_;
    result->max_bytes_used = 0;
  }

 private:
  long long start_ = 0;
};

}  // namespace

namespace sky::bench {

void ratio(std::string name, std::string numerator, std::string denominator) {
  ratios().push_back({std::move(name), std::move(numerator), std::move(denominator)});
}

long long allocationCount() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace sky::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  AllocationCounter allocations;
  benchmark::RegisterMemoryManager(&allocations);
  NameValueReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::RegisterMemoryManager(nullptr);
  benchmark::Shutdown();
  return 0;
}
