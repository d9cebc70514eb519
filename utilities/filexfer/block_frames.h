#pragma once
// The block protocol of standard-format coordinate transfers: the control bytes, the text frames,
// the 43-byte point record and the 80-byte receive buffer with the parser of its front frame.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::filexfer {

inline constexpr uint8_t kSoh = 0x01, kEtx = 0x03, kEot = 0x04, kEnq = 0x05, kAck = 0x06, kNak = 0x15,
                         kEtb = 0x17;

// Record types: 29 X and Y, 37 X, Y and Z; 30 and 38 are taken on receipt like 29 and 37.
inline constexpr int kRecordXY = 29, kRecordXYZ = 37;

// (sum of the bytes & 0x3F) + 0x20: the checksum of the frames and of the APA lines.
inline uint8_t FrameChecksum(const uint8_t* bytes, size_t count) {
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>((sum & 0x3F) + 0x20);
}

// The point record as it travels; multi-byte fields little-endian (the collector's own order).
#pragma pack(push, 1)
struct ZhyRecordFrame {
    uint8_t soh;
    uint16_t type;
    uint16_t number;
    uint8_t nameLength;
    char name[10];
    double x, y, z;
    uint8_t etx;
    uint8_t checksum;
    uint8_t eot;
};
#pragma pack(pop)
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(ZhyRecordFrame) == 43);
static_assert(offsetof(ZhyRecordFrame, type) == 1 && offsetof(ZhyRecordFrame, number) == 3);
static_assert(offsetof(ZhyRecordFrame, nameLength) == 5 && offsetof(ZhyRecordFrame, name) == 6);
static_assert(offsetof(ZhyRecordFrame, x) == 16 && offsetof(ZhyRecordFrame, y) == 24);
static_assert(offsetof(ZhyRecordFrame, z) == 32 && offsetof(ZhyRecordFrame, etx) == 40);
static_assert(offsetof(ZhyRecordFrame, checksum) == 41 && offsetof(ZhyRecordFrame, eot) == 42);

// One point of a record: the name as Shift-JIS bytes; z is used by types 37 and 38 only.
struct BlockPoint {
    int type = kRecordXY;
    int number = 0;
    std::string name;
    double x = 0, y = 0, z = 0;
};

// Rounded to four decimals, half up (the frames' and the received lines' coordinates).
double RoundTo4(double v);

// The text frame of a kind ('V', 'M', 'Z', 'A', 'E'), or nothing for another kind.
std::optional<std::vector<uint8_t>> TextFrame(int kind);
// The record of a point, X, Y and Z rounded to four decimals and the name cut to 10 bytes; nothing
// for a number that the 16-bit field cannot hold, so no point travels under another number.
std::optional<std::array<uint8_t, sizeof(ZhyRecordFrame)>> RecordFrame(const BlockPoint& p);
// The length of a frame of that kind, 0 when the kind is not one of the protocol's.
size_t FrameLength(int kind);

// The receive buffer: bytes are appended only up to its size, so nothing is written past it.
class BlockBuffer {
public:
    static constexpr size_t kSize = 80;
    // Appends what fits; the number of bytes taken.
    size_t Append(const uint8_t* bytes, size_t count);
    bool Append(uint8_t byte) { return Append(&byte, 1) == 1; }
    void Remove(size_t count);
    // Removes the frame at the front after a 11 or 12: its length when the kind is known, else
    // everything held (a buffer whose front is no frame never becomes one).
    void DropRejected(int kind);
    void Clear() { m_count = 0; }
    const uint8_t* data() const { return m_bytes.data(); }
    size_t size() const { return m_count; }
    bool full() const { return m_count == kSize; }

private:
    std::array<uint8_t, kSize> m_bytes{};
    size_t m_count = 0;
};

// Results of ParseBlockFrame.
inline constexpr int kFrameTaken = 0, kFrameIncomplete = 98, kFrameUnknown = 11, kFrameMismatch = 12;

// Looks at the front of the buffer: 0 a frame was taken and removed (kind: the control byte or the
// second byte of a framed one; a record's fields go to point when given); 98 not complete yet;
// 11 not recognised (also a record whose X, Y or carried Z is not a finite number) and 12 a
// complete frame that does not match (a wrong text, a record with a
// wrong checksum or a name longer than 10 bytes), both leaving the frame in the buffer.
int ParseBlockFrame(BlockBuffer& buffer, int* kind, BlockPoint* point = nullptr);

} // namespace olza::filexfer
