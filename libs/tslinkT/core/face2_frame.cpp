/*
 * Keeps the frame last published and the frame last sent, and brings the instrument up to date one
 * rectangle per Send. The lock is held only while a frame is copied in or out, so a slow link
 * never holds up the drawing side. Once nothing differs any more, one release message closes the
 * update.
 */
#include "libs/tslinkT/core/face2_frame.h"

#include "libs/tslinkT/driver/ts_link.h"

#include <cstring>

namespace {

class LinkLayerFace2 : public TsFace2Link {
public:
    int32_t SendRect(const TsFace2Rect& r) override {
        return TsLink::SendFace2Rect(r.x, r.y, r.width, r.height, 1, r.bytes.data(),
                                     static_cast<int>(r.bytes.size()));
    }
    int32_t SendRelease() override { return TsLink::SendFace2Message(0); }
};

// The column "to" is included, hence the + 1.
bool span_differs(const uint8_t* a, const uint8_t* b, int band, int from, int to) {
    const int base = band * kFace2Width;
    return std::memcmp(a + base + from, b + base + from, static_cast<size_t>(to - from + 1)) != 0;
}

} // namespace

TsFace2Link& InstrumentFace2Link() {
    static LinkLayerFace2 link;
    return link;
}

void TsFace2Exchange::Publish(const uint8_t packed[kFace2Bytes]) {
    std::lock_guard g(m_lock);
    std::memcpy(m_current.packed, packed, kFace2Bytes);
}

void TsFace2Exchange::ForgetSent() {
    // An empty frame matches the cleared display, so the next Send finds every pixel that is set.
    // It takes no lock and must run on the thread that calls Send.
    m_sent = TsFace2Frame{};
    m_update_sent = false;
}

// Also copies the rectangle into sent, so repeated calls work through all differences and end with
// false. If columns 10 to 20 changed in bands 2 and 3, the result is x 10, y 16, width 11, height
// 16 and 22 bytes.
bool TsFace2Exchange::Diff(const uint8_t current[kFace2Bytes], uint8_t sent[kFace2Bytes], TsFace2Rect* rect) {
    int first = 0;
    while (first < kFace2Bytes && current[first] == sent[first])
        ++first;
    if (first == kFace2Bytes)
        return false;
    const int band = first / kFace2Width;
    const int from = first % kFace2Width;
    int to = kFace2Width - 1;
    // Needs no lower bound: column "from" is known to differ and stops the loop.
    while (current[band * kFace2Width + to] == sent[band * kFace2Width + to])
        --to;
    rect->x = from;
    rect->y = band * 8;
    rect->width = to - from + 1;
    rect->height = 0;
    rect->bytes.clear();
    // Later bands join while they differ within the first band's columns. Changes outside those
    // columns stay unsent and are found by a later call.
    for (int b = band; b < kFace2Bands; ++b) {
        if (b > band && !span_differs(current, sent, b, from, to))
            break;
        const int base = b * kFace2Width;
        std::memcpy(sent + base + from, current + base + from, static_cast<size_t>(rect->width));
        rect->bytes.insert(rect->bytes.end(), current + base + from, current + base + to + 1);
        rect->height += 8;
    }
    return true;
}

int TsFace2Exchange::Send(TsFace2Link& link) {
    TsFace2Frame current;
    {
        std::lock_guard g(m_lock);
        current = m_current;
    }
    TsFace2Rect rect;
    if (Diff(current.packed, m_sent.packed, &rect)) {
        link.SendRect(rect);
        m_update_sent = true;
        return 1;
    }
    if (m_update_sent) {
        link.SendRelease();
        m_update_sent = false;
        return 2;
    }
    return 0;
}
