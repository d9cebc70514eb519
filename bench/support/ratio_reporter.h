#pragma once
// Every benchmark program's main: Google Benchmark's, with the ratios to a reference
// ("x_<name>", reference.h) shown as the plain numbers they are. Google Benchmark computes them as
// inverted rates, which its console would print as seconds.

namespace olza::bench {

// Runs the benchmarks the command line names; the exit status for main.
int run_benchmarks(int argc, char** argv);

} // namespace olza::bench
