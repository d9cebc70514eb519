#pragma once
// The instrument's face-2 display: a 96 x 48 monochrome image the library renders itself and
// sends through the link, only the changed rectangle at a time.
//
// Packed layout (as the instrument takes it): 6 bands of 8 rows; a band is 96 bytes, one per
// column from the left; bit 0 is the band's top row. The window thread renders and publishes
// the current frame; the link thread (command 22) compares it with the frame last sent. Both
// frames sit behind the exchange's own lock, never the link lock.

#include <cstdint>
#include <mutex>
#include <vector>

inline constexpr int kFace2Width = 96;
inline constexpr int kFace2Height = 48;
inline constexpr int kFace2Bands = kFace2Height / 8;
inline constexpr int kFace2Bytes = kFace2Width * kFace2Bands;

struct TsFace2Frame {
    uint8_t packed[kFace2Bytes] = {};
    int width = kFace2Width;
    int height = kFace2Height;
};

// An update rectangle: column x, row y (a multiple of 8), width, height (a multiple of 8) and the
// packed bytes of its bands, band after band.
struct TsFace2Rect {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> bytes;
};

// What the link side sends: the rectangle (message 134, one plane) and the release (130 with 0).
class TsFace2Link {
public:
    virtual ~TsFace2Link() = default;
    virtual int32_t SendRect(const TsFace2Rect& rect) = 0;
    virtual int32_t SendRelease() = 0;
};
// The link layer's messages.
TsFace2Link& InstrumentFace2Link();

class TsFace2Exchange {
public:
    // Window thread: the newly packed image.
    void Publish(const uint8_t packed[kFace2Bytes]);
    // Link thread, at connection: the instrument's display was cleared.
    void ForgetSent();
    // Link thread, command 22: sends the first changed rectangle, or the release once after
    // the last one, or nothing. Returns what was sent: 1 a rectangle, 2 the release, 0 nothing.
    int Send(TsFace2Link& link);
    // The rectangle between two packed images (found and copied as Send does); false when they
    // are equal.
    static bool Diff(const uint8_t current[kFace2Bytes], uint8_t sent[kFace2Bytes], TsFace2Rect* rect);

private:
    std::mutex m_lock; // the current frame only
    TsFace2Frame m_current;
    TsFace2Frame m_sent; // link thread only
    bool m_update_sent = false;
};
