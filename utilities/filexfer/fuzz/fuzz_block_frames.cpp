// libFuzzer harness for the block protocol's receive buffer: the input arrives in chunks whose
// sizes its own bytes choose, and the front frame is parsed after each chunk as the receive run
// does, refused frames dropped. The buffer never holds more than its size, every call makes
// progress, and a taken record carries a name of at most 10 bytes and builds back into a record
// that parses to the same point.

#include "utilities/filexfer/block_frames.h"

#include <cmath>
#include <cstdlib>

using namespace olza::filexfer;

namespace {

void CheckPoint(const BlockPoint& p) {
    if (p.name.size() > 10 || p.number < 0 || p.number > 0xFFFF)
        std::abort();
    const auto again = RecordFrame(p);
    if (!again)
        std::abort();
    BlockBuffer b;
    b.Append(again->data(), again->size());
    int kind = 0;
    BlockPoint q;
    if (ParseBlockFrame(b, &kind, &q) != kFrameTaken || b.size() != 0 || q.type != p.type ||
        q.number != p.number || q.name != p.name)
        std::abort();
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (!same(q.x, p.x) || !same(q.y, p.y) || !same(q.z, p.z))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BlockBuffer buffer;
    size_t at = 0;
    while (at < size) {
        const size_t chunk = 1 + data[at] % 48;
        ++at;
        const size_t n = chunk < size - at ? chunk : size - at;
        at += buffer.Append(data + at, n);
        if (buffer.size() > BlockBuffer::kSize)
            std::abort();
        for (;;) {
            const size_t before = buffer.size();
            int kind = -1;
            BlockPoint p;
            const int r = ParseBlockFrame(buffer, &kind, &p);
            if (r == kFrameIncomplete) {
                // Only a partial frame waits; a full buffer always holds an answer.
                if (buffer.full())
                    std::abort();
                break;
            }
            if (r == kFrameTaken) {
                if (buffer.size() != before - FrameLength(kind))
                    std::abort();
                if (kind == 29 || kind == 30 || kind == 37 || kind == 38)
                    CheckPoint(p);
            } else if (r == kFrameUnknown || r == kFrameMismatch) {
                if (buffer.size() != before)
                    std::abort();
                buffer.DropRejected(kind);
                if (buffer.size() >= before)
                    std::abort();
            } else {
                std::abort();
            }
        }
    }
    return 0;
}
