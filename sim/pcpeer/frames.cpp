#include "sim/pcpeer/frames.h"

#include "sim/pcpeer/receiver.h"

namespace pcpeer {

size_t FrameLength(char kind) {
    switch (kind) {
    case 'V':
    case 'M':
    case 'Z':
        return 8;
    case 'A':
        return 14;
    case 'E':
    case 29:
    case 30:
    case 37:
    case 38:
        return 43;
    default:
        return 0;
    }
}

bool FrameChecksumRight(const std::string& frame) {
    if (frame.size() < 5)
        return false;
    const char kind = frame[1];
    const bool record = kind == 29 || kind == 30 || kind == 37 || kind == 38;
    // A record's checksum covers bytes 1 to 39; a text frame's its text between SOH and ETX.
    const std::string covered = record ? frame.substr(1, 39) : frame.substr(1, frame.size() - 4);
    return frame[ChecksumAt(frame)] == Checksum(covered);
}

} // namespace pcpeer
