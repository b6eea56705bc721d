#pragma once
// Shared by every benchmark program: a main that prints the usual table, then one name=value
// line per result (medians when run with repetitions), then the ratios a program asked for,
// measured in the same run so a noisy machine moves both sides alike. Allocations are counted
// for every benchmark (an extra pass), reported as <name>_allocs_per_iter.
#include <string>

namespace sky::bench {

// After the run, prints name=value for time(numerator) / time(denominator), both given by
// their benchmark names ("FrameCalls/1000").
void ratio(std::string name, std::string numerator, std::string denominator);

// Heap allocations made by this program so far (operator new calls).
long long allocationCount();

}  // namespace sky::bench
