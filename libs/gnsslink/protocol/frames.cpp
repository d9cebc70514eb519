#include "libs/gnsslink/protocol/frames.h"

namespace olza::gnss {

uint8_t FrameChecksum(const uint8_t* bytes, int count) {
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

std::vector<uint8_t> BuildStxFrame(uint8_t type, std::span<const uint8_t> data) {
    if (data.size() > kMaxFrameData)
        return {};
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + 6);
    frame.push_back(kStx);
    frame.push_back(0);
    frame.push_back(type);
    frame.push_back(static_cast<uint8_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(FrameChecksum(frame.data() + 1, static_cast<int>(frame.size() - 1)));
    frame.push_back(kEtx);
    return frame;
}

std::vector<uint8_t> BuildDleFrame(uint8_t id, std::span<const uint8_t> data) {
    if (data.size() > kMaxFrameData)
        return {};
    std::vector<uint8_t> frame;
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
    size_t out = 1;
    for (size_t in = 1; in < length; ++in) {
        frame[out++] = frame[in];
        if (frame[in] == kDle && in + 1 < length && frame[in + 1] == kDle)
            ++in;
    }
    return out;
}

} // namespace olza::gnss
