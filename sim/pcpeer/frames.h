#pragma once
// The frames of the coordinate list's block protocol as the computer sees them: a control byte,
// or SOH + kind + the rest (text frames 8, 14 or 43 bytes, point records 43 bytes).

#include <cstddef>
#include <string>

namespace pcpeer {

inline constexpr char kSoh = 0x01, kEot = 0x04, kEnq = 0x05, kAck = 0x06, kNak = 0x15, kEtb = 0x17;

// The length of a framed frame of that kind (the byte after SOH); 0 for an unknown kind.
size_t FrameLength(char kind);
// True when the frame's checksum byte is right: over the text of a text frame, over bytes 1 to
// 39 of a record.
bool FrameChecksumRight(const std::string& frame);
// Where the checksum byte stands.
inline size_t ChecksumAt(const std::string& frame) {
    return frame.size() - 2;
}

} // namespace pcpeer
