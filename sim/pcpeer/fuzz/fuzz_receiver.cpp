// libFuzzer harness for the PC peer's receiver: the input is what the collector sends. Layout: the
// protocol (first byte, of five), the scripted answers (second byte, two bits each for the first
// four), the size of the pieces the bytes arrive in (third byte), then the bytes. In pieces or
// all at once, the receiver answers and keeps the same; what it keeps is whole frames or lines of
// its protocol; once done it takes nothing more.

#include "platform/testkit/fuzz_check.h"
#include "sim/pcpeer/frames.h"
#include "sim/pcpeer/receiver.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace {

using olza::testkit::fuzz_check;

using pcpeer::Answer;
using pcpeer::Protocol;
using pcpeer::Receiver;

struct Run {
    std::string heard;
    std::string accepted;
    std::string problem;
    bool done = false;
    bool failed = false;
    bool operator==(const Run&) const = default;
};

Run run(Protocol protocol, const std::deque<Answer>& script, const std::string& bytes, size_t piece) {
    Run out;
    Receiver r(protocol, [&out](const std::string& s) { out.heard += s; });
    r.script(script);
    r.poll_start();
    for (size_t at = 0; at < bytes.size(); at += piece)
        r.on_bytes(bytes.substr(at, piece));
    r.poll_start();
    out.accepted = r.accepted();
    out.problem = r.problem();
    out.done = r.done();
    out.failed = r.failed();
    fuzz_check(!out.failed || (out.done && !out.problem.empty()));
    return out;
}

// What the receiver kept is made of its protocol's units, each one whole.
void check_kept(Protocol protocol, const std::string& kept) {
    switch (protocol) {
    case Protocol::block:
        // Lines, each ended by CR LF.
        fuzz_check(kept.empty() || (kept.size() >= 2 && kept.compare(kept.size() - 2, 2, "\r\n") == 0));
        for (size_t i = 0; i < kept.size(); ++i)
            fuzz_check(kept[i] != '\r' || (i + 1 < kept.size() && kept[i + 1] == '\n'));
        break;
    case Protocol::line:
    case Protocol::apa:
    case Protocol::sima:
        // Frames or lines ended by CR LF; a frame's checksum stands before its ",\r\n".
        for (size_t at = 0; at < kept.size();) {
            const size_t end = kept.find('\n', at);
            fuzz_check(end != std::string::npos && end > at && kept[end - 1] == '\r');
            const std::string unit = kept.substr(at, end + 1 - at);
            if (protocol != Protocol::sima)
                fuzz_check(unit.size() >= 5 && unit.compare(unit.size() - 3, 3, ",\r\n") == 0 &&
                           unit[unit.size() - 4] == pcpeer::Checksum(unit.substr(0, unit.size() - 4)));
            at = end + 1;
        }
        break;
    case Protocol::zhy:
        for (size_t at = 0; at < kept.size();) {
            fuzz_check(kept[at] == pcpeer::kSoh && at + 1 < kept.size());
            const size_t length = pcpeer::FrameLength(kept[at + 1]);
            fuzz_check(length > 0 && at + length <= kept.size());
            fuzz_check(pcpeer::FrameChecksumRight(kept.substr(at, length)));
            at += length;
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const Protocol protocol = static_cast<Protocol>(data[0] % 5);
    std::deque<Answer> script;
    for (int i = 0; i < 4; ++i)
        script.push_back(static_cast<Answer>((data[1] >> (2 * i)) & 3));
    const size_t piece = static_cast<size_t>(data[2]) + 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    const Run whole = run(protocol, script, bytes, bytes.size() + 1);
    fuzz_check(run(protocol, script, bytes, piece) == whole);
    check_kept(protocol, whole.accepted);
    // Once done, more bytes change nothing.
    if (whole.done)
        fuzz_check(run(protocol, script, bytes + bytes, bytes.size() + 1) == whole);
    return 0;
}
