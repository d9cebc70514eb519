#pragma once
// The shared driver of the file reader harnesses: the bytes written as a file into a scratch
// device, read by the kind's file list, then by the kind's reader step by step over the real
// store. Nothing may crash, read or write past a buffer, and a refused write only stops the run.

#include <cstddef>
#include <cstdint>

namespace olza::restorer::fuzz {

// Runs the file list (where the kind has one) and the reader of `kind` over the bytes; traps when
// either cannot open the file or the reader runs longer than one step a byte.
void RunFileReader(int kind, const uint8_t* data, size_t size);

} // namespace olza::restorer::fuzz
