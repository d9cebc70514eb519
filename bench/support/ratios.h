#pragma once
// The usual references in one call each, after a benchmark's loop (reference.h says what the
// counters are): a memcpy of the screen for drawing, the files read from the page cache for file
// work, a round trip between two threads for a link. PROJ's is in proj_conversion.h (its own
// library).

#include "bench/support/reference.h"

#include <filesystem>

namespace olza::bench {

// "x_memcpy": against a memcpy of the screen's 1.2 MB.
void memcpy_ratio(benchmark::State& state, Clock clock = Clock::thread_cpu);

// "x_read": against reading `files` (a file, or every file in a folder such as the device's
// root) from the page cache.
void read_ratio(benchmark::State& state, const std::filesystem::path& files, Clock clock = Clock::thread_cpu);

// "x_pingpong": against `trips` round trips between two threads through pipes.
void pingpong_ratio(benchmark::State& state, Clock clock = Clock::thread_cpu, double trips = 1);

} // namespace olza::bench
