// libFuzzer harness for the APA and SIMA line readers: the input arrives at a port in chunks
// whose sizes its own bytes choose; each complete line is checked as the APA receive checks it
// and read as the SIMA receive reads it. The buffer never holds more than its size or more than
// one line, every drain takes a byte while any waits, a line that passed the check has its
// checksum where the check found it, and every point read has a name of at most 16 bytes that
// ends on a whole character and finite coordinates on the four-decimal grid.

#include "utilities/filexfer/line_frames.h"

#include <cmath>
#include <cstdlib>
#include <deque>

using namespace olza::filexfer;

namespace {

class ChunkPort : public SerialPort {
public:
    int Send(const uint8_t*, int count) override { return count; }
    bool Receive(uint8_t* byte) override {
        if (waiting.empty())
            return false;
        *byte = waiting.front();
        waiting.pop_front();
        return true;
    }
    std::deque<uint8_t> waiting;
};

// Within the double's own precision of a multiple of 0.0001.
bool OnGrid(double v) {
    const double units = v * 1e4;
    return std::isfinite(v) &&
           (std::fabs(v) > 1e11 || std::fabs(units - std::round(units)) <= 1e-3 + std::fabs(units) * 1e-15);
}

void CheckPoint(const LinePoint& p) {
    if (p.name.size() > 16 || !OnGrid(p.x) || !OnGrid(p.y) || (p.z && !OnGrid(*p.z)))
        std::abort();
    // No first byte of a two-byte character is left at the end.
    size_t at = 0;
    while (at < p.name.size()) {
        const auto b = static_cast<uint8_t>(p.name[at]);
        at += (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    }
    if (at != p.name.size())
        std::abort();
}

void CheckLine(const LineBuffer& line) {
    const std::string_view text = line.line();
    if (text.size() > LineBuffer::kSize ||
        text.substr(0, text.size() - 1).find('\n') != std::string_view::npos)
        std::abort();
    int type = 0;
    LinePoint point;
    const int r = CheckApaLine(text, line.cut(), &type, &point);
    if (r != 0 && r != 11 && r != 12)
        std::abort();
    if (r == 0) {
        if (!ApaLineComplete(text) || text.size() < 5 || type != static_cast<uint8_t>(text[0]))
            std::abort();
        if (type == 'G')
            CheckPoint(point);
    }
    if (const auto p = ParseApaPoint(text))
        CheckPoint(*p);
    if (const auto p = ParseSimaPoint(text)) {
        CheckPoint(*p);
        if (p->number < 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChunkPort port;
    LineBuffer line;
    size_t at = 0;
    while (at < size) {
        const size_t chunk = 1 + data[at] % 64;
        ++at;
        for (size_t i = 0; i < chunk && at < size; ++i, ++at)
            port.waiting.push_back(data[at]);
        for (;;) {
            const size_t before = port.waiting.size();
            const bool complete = line.Drain(port);
            if (before > 0 && port.waiting.size() == before && !line.complete())
                std::abort();
            if (!complete)
                break;
            CheckLine(line);
            line.Clear();
        }
    }
    return 0;
}
