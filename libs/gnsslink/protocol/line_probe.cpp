/*
 * Maps an index to line settings and steps the search through the two tables.
 */
#include "libs/gnsslink/protocol/line_probe.h"

namespace olza::gnss {

LineSetting StandardLine(int index) {
    const LineRow& row = kLineTable[static_cast<size_t>(index & 3)];
    LineSetting line;
    line.baud = row.baud;
    line.parity = row.parity;
    line.data_bits = row.data_bits;
    // The table holds a count of stop bits, but LineSetting holds a code, in which 0 means one.
    line.stop_bits = 0;
    return line;
}

LineSetting ProbeLine(int index) {
    static constexpr int32_t kBauds[7] = {38400, 19200, 9600, 115200, 57600, 4800, 2400};
    // The second remainder brings negative indexes into range: -1 becomes 83. Index 50 then gives
    // even parity, 9600 baud, one stop bit and 7 data bits.
    int i = ((index % kProbeLines) + kProbeLines) % kProbeLines;
    LineSetting line;
    line.parity = static_cast<uint8_t>(i % 3);
    line.baud = kBauds[(i / 3) % 7];
    line.stop_bits = (i / 21) % 2 == 0 ? 0 : 2;
    line.data_bits = i / 42 == 0 ? 8 : 7;
    return line;
}

void LineProbe::advance(uint8_t protocol_kind) {
    // The table just used advances before the selector changes.
    if (selector == 1)
        standard_index = (standard_index + 1) % kStandardLines;
    else
        probe_index = (probe_index + 1) % kProbeLines;
    selector = protocol_kind == 0 ? (selector == 1 ? 0 : 1) : 1;
}

} // namespace olza::gnss
