#pragma once
// Reading a run of a work record's data blocks in one call: what JDbData0get gives block after
// block, with one look at the site's files for the whole run. For readers that take a node's
// blocks in order (hundreds of observations a set-up).

namespace olza::pointstore {

// Reads up to count blocks of length bytes each, from *data on along the chain, into buffer
// (count times length bytes), as count calls of JDbData0get would, stopping at the end of the
// chain and before the first block JDbData0get would refuse (another length, a damaged entry,
// a chain come round again). Returns how many were read; *data is the block the next call
// would read (-1 after the last). -1 for bad arguments, with nothing read.
int read_data_run(int part, int slot, int* data, int length, int count, void* buffer);

} // namespace olza::pointstore
