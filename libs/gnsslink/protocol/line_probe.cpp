#include "libs/gnsslink/protocol/line_probe.h"

namespace olza::gnss {

LineSetting StandardLine(int index) {
    const LineRow& row = kLineTable[static_cast<size_t>(index & 3)];
    LineSetting line;
    line.baud = row.baud;
    line.parity = row.parity;
    line.data_bits = row.data_bits;
    line.stop_bits = 0;
    return line;
}

LineSetting ProbeLine(int index) {
    static constexpr int32_t kBauds[7] = {38400, 19200, 9600, 115200, 57600, 4800, 2400};
    int i = ((index % kProbeLines) + kProbeLines) % kProbeLines;
    LineSetting line;
    line.parity = static_cast<uint8_t>(i % 3);
    line.baud = kBauds[(i / 3) % 7];
    line.stop_bits = (i / 21) % 2 == 0 ? 0 : 2;
    line.data_bits = i / 42 == 0 ? 8 : 7;
    return line;
}

bool SameLine(const LineSetting& a, const LineSetting& b) {
    return a.baud == b.baud && a.parity == b.parity && a.data_bits == b.data_bits &&
           a.stop_bits == b.stop_bits;
}

int ProbeIndexOf(const LineSetting& line) {
    for (int i = 0; i < kProbeLines; ++i)
        if (SameLine(ProbeLine(i), line))
            return i;
    return -1;
}

void LineProbe::mark_tried(const LineSetting& line) {
    const int i = ProbeIndexOf(line);
    if (i >= 0)
        m_tried.set(static_cast<size_t>(i));
}

void LineProbe::choose_next(uint8_t protocol_kind) {
    if (protocol_kind != 0) {
        m_quick = false;
        current = selector == 1 ? StandardLine(standard_index) : ProbeLine(probe_index);
        return;
    }
    m_quick = true;
    if (!m_searching) {
        // A new search: the line last found, then the alternating order from its start.
        m_searching = true;
        m_round = 0;
        m_tries = 1;
        m_tried.reset();
        standard_index = 0;
        probe_index = 0;
        selector = 1;
        current = last_found;
        mark_tried(current);
        return;
    }
    ++m_tries;
    if (m_tried.all()) {
        m_tried.reset();
        ++m_round;
    }
    // Every standard setting is also a probe setting, and some probe setting is still untried:
    // two passes of the probe table reach it.
    for (int step = 0; step <= 2 * kProbeLines + kStandardLines; ++step) {
        const LineSetting next = selector == 1 ? StandardLine(standard_index) : ProbeLine(probe_index);
        const int i = ProbeIndexOf(next);
        if (i < 0 || !m_tried.test(static_cast<size_t>(i))) {
            current = next;
            mark_tried(next);
            return;
        }
        advance(protocol_kind);
    }
}

void LineProbe::advance(uint8_t protocol_kind) {
    if (selector == 1)
        standard_index = (standard_index + 1) % kStandardLines;
    else
        probe_index = (probe_index + 1) % kProbeLines;
    selector = protocol_kind == 0 ? (selector == 1 ? 0 : 1) : 1;
}

} // namespace olza::gnss
