#pragma once
// Faults seeded on purpose in a test library, for checks of the sanitizers' reports.

namespace olza::test::seeded {

// The line of freed_read.cpp whose read is the use after free.
extern const int kFreedReadLine;
// Reads a heap block after freeing it.
int read_after_free();
int seeded_index();

} // namespace olza::test::seeded
