// The main of a benchmark program that has none of its own.
#include "bench/support/ratio_reporter.h"

int main(int argc, char** argv) {
    return olza::bench::run_benchmarks(argc, argv);
}
