#pragma once
// Which instrument library fits the collector: decided by whether its serial ports are free.

namespace olza::tslink {

// Opens "COM1:" and, only when that worked, "COM2:" (read and write, no sharing, existing),
// closing each again at once. True when both opened; any failure counts as a port that is
// not there.
bool both_ports_open();

} // namespace olza::tslink
