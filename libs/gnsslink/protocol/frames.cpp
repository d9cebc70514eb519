/*
 * Builds outgoing frames in both formats and undoes the byte doubling of a complete DLE frame.
 * WriteStxFrame lays a frame into the caller's buffer and BuildStxFrame sizes a vector for it, so
 * both share one layout and checksum.
 */
#include "libs/gnsslink/protocol/frames.h"

#include <cstring>

namespace olza::gnss {

uint8_t FrameChecksum(const uint8_t* bytes, int count) {
    // Eight bytes a step, each in a 16-bit lane of its own: 128 steps stay below a lane's carry.
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
    uint32_t sum = 0;
    int i = 0;
    while (count - i >= 8) {
        uint64_t lanes = 0;
        for (int steps = 0; steps < 128 && count - i >= 8; ++steps, i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            // A lane gains two bytes a step, at most 510, so 128 steps reach 65280, still under
            // 65536.
            lanes += (word & kLow) + ((word >> 8) & kLow);
        }
        for (; lanes != 0; lanes >>= 16)
            sum += static_cast<uint32_t>(lanes & 0xFFFFu);
    }
    for (; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

size_t WriteStxFrame(std::span<uint8_t> out, uint8_t type, std::span<const uint8_t> head,
                     std::span<const uint8_t> data) {
    const size_t length = head.size() + data.size();
    // The limit keeps the length within its single byte; nothing has been written yet when 0 is
    // returned.
    if (length > kMaxFrameData || out.size() < length + 6)
        return 0;
    out[0] = kStx;
    out[1] = 0;
    out[2] = type;
    out[3] = static_cast<uint8_t>(length);
    if (!head.empty())
        std::memcpy(&out[4], head.data(), head.size());
    if (!data.empty())
        std::memcpy(&out[4 + head.size()], data.data(), data.size());
    // The sum starts after STX, and the 3 covers status, type and length. Type 5 without data
    // gives 02 00 05 00 05 03.
    out[4 + length] = FrameChecksum(&out[1], static_cast<int>(length + 3));
    out[5 + length] = kEtx;
    return length + 6;
}

std::vector<uint8_t> BuildStxFrame(uint8_t type, std::span<const uint8_t> data) {
    if (data.size() > kMaxFrameData)
        return {};
    std::vector<uint8_t> frame(data.size() + 6);
    WriteStxFrame(frame, type, {}, data);
    return frame;
}

std::vector<uint8_t> BuildDleFrame(uint8_t id, std::span<const uint8_t> data) {
    if (data.size() > kMaxFrameData)
        return {};
    std::vector<uint8_t> frame;
    // Room for the worst case, in which every data byte is a DLE and doubles.
    frame.reserve(4 + 2 * data.size());
    frame.push_back(kDle);
    frame.push_back(id);
    for (uint8_t byte : data) {
        frame.push_back(byte);
        if (byte == kDle)
            frame.push_back(kDle);
    }
    frame.push_back(kDle);
    frame.push_back(kEtx);
    return frame;
}

size_t UnstuffDleFrame(uint8_t* frame, size_t length) {
    if (length < 2)
        return length;
    // Starting at 1 keeps the leading DLE out of any pair, and writing never overtakes reading. 10
    // 41 10 10 10 03 becomes 10 41 10 10 03: the closing DLE is followed by ETX, so it stays.
    size_t out = 1;
    for (size_t in = 1; in < length; ++in) {
        frame[out++] = frame[in];
        if (frame[in] == kDle && in + 1 < length && frame[in + 1] == kDle)
            ++in;
    }
    return out;
}

} // namespace olza::gnss
