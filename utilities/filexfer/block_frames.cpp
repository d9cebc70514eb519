/*
 * Builds the protocol's text and record frames and recognises them again at the front of the
 * receive buffer. One table of texts serves building, length and comparison, so both directions
 * change together. Bytes are appended behind what is held, and the parser looks only at the front:
 * it removes a frame it accepts and leaves one it refuses. After a mismatch the caller must
 * therefore pass the reported kind to DropRejected before parsing again, or the same frame is
 * refused once more.
 */
#include "utilities/filexfer/block_frames.h"

#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace olza::filexfer {

namespace {

constexpr std::string_view kEofText = "EOF456789012345678901234567890123456789";

std::string_view FrameText(int kind) {
    switch (kind) {
    case 'V':
        return "VER1";
    case 'M':
        return "MAIN";
    case 'Z':
        return "ZHYO";
    case 'A':
        return "A234567890";
    case 'E':
        return kEofText;
    default:
        return {};
    }
}

bool IsRecord(int kind) {
    return kind == 29 || kind == 30 || kind == 37 || kind == 38;
}
bool IsControl(uint8_t b) {
    return b == kEnq || b == kAck || b == kNak || b == kEtb;
}

// The length of a frame that starts with SOH, 0 for a kind that no such frame has.
size_t FramedLength(int kind) {
    if (IsRecord(kind))
        return sizeof(ZhyRecordFrame);
    // The four extra bytes are SOH, ETX, checksum and EOT: "VER1" makes a frame of 8, the 39
    // characters of kEofText one of 43, as long as a record.
    const std::string_view text = FrameText(kind);
    return text.empty() ? 0 : text.size() + 4;
}

} // namespace

double RoundTo4(double v) {
    Calc_marrtn(4, 1, &v);
    return v;
}

std::optional<std::vector<uint8_t>> TextFrame(int kind) {
    const std::string_view text = FrameText(kind);
    if (text.empty())
        return std::nullopt;
    std::vector<uint8_t> frame{kSoh};
    frame.insert(frame.end(), text.begin(), text.end());
    frame.push_back(kEtx);
    // The sum covers the text alone, without SOH and ETX. For "VER1" the bytes add up to 286, 286
    // & 0x3F is 30, and the checksum is 62.
    frame.push_back(FrameChecksum(frame.data() + 1, text.size()));
    frame.push_back(kEot);
    return frame;
}

std::optional<std::array<uint8_t, sizeof(ZhyRecordFrame)>> RecordFrame(const BlockPoint& p) {
    if (p.number < 0 || p.number > 0xFFFF || !IsRecord(p.type))
        return std::nullopt;
    ZhyRecordFrame r{};
    r.soh = kSoh;
    r.type = static_cast<uint16_t>(p.type);
    r.number = static_cast<uint16_t>(p.number);
    r.nameLength = static_cast<uint8_t>(std::min<size_t>(p.name.size(), sizeof r.name));
    std::memcpy(r.name, p.name.data(), r.nameLength);
    r.x = RoundTo4(p.x);
    r.y = RoundTo4(p.y);
    r.z = p.type == kRecordXYZ || p.type == 38 ? RoundTo4(p.z) : 0.0;
    r.etx = kEtx;
    r.eot = kEot;
    std::array<uint8_t, sizeof(ZhyRecordFrame)> bytes;
    std::memcpy(bytes.data(), &r, sizeof r);
    // Set last, since it sums the finished bytes 1 to 39, from the type through z; ETX at 40 lies
    // outside.
    bytes[offsetof(ZhyRecordFrame, checksum)] = FrameChecksum(bytes.data() + 1, 39);
    return bytes;
}

size_t FrameLength(int kind) {
    // The range is tested before the cast, which would otherwise turn 0x105 into ENQ.
    if (kind >= 0 && kind <= 0xFF && IsControl(static_cast<uint8_t>(kind)))
        return 1;
    return FramedLength(kind);
}

size_t BlockBuffer::Append(const uint8_t* bytes, size_t count) {
    const size_t n = std::min(count, kSize - m_count);
    std::memcpy(m_bytes.data() + m_count, bytes, n);
    m_count += n;
    return n;
}

void BlockBuffer::Remove(size_t count) {
    count = std::min(count, m_count);
    // The ranges may overlap, hence memmove: with 50 bytes held and 43 removed, the last 7 move to
    // the front.
    std::memmove(m_bytes.data(), m_bytes.data() + count, m_count - count);
    m_count -= count;
}

void BlockBuffer::DropRejected(int kind) {
    const size_t n = m_count > 0 && m_bytes[0] == kSoh ? FramedLength(kind) : 0;
    Remove(n == 0 ? m_count : n);
}

int ParseBlockFrame(BlockBuffer& buffer, int* kind, BlockPoint* point) {
    const uint8_t* b = buffer.data();
    const size_t held = buffer.size();
    *kind = 0;
    if (held == 0)
        return kFrameIncomplete;
    // The kind is read before Remove, which shifts the bytes that b points at.
    if (IsControl(b[0])) {
        *kind = b[0];
        buffer.Remove(1);
        return kFrameTaken;
    }
    if (b[0] != kSoh)
        return kFrameUnknown;
    if (held < 2)
        return kFrameIncomplete;
    *kind = b[1];
    const size_t length = FramedLength(*kind);
    if (length == 0)
        return kFrameUnknown;
    if (held < length)
        return kFrameIncomplete;
    if (IsRecord(*kind)) {
        ZhyRecordFrame r;
        std::memcpy(&r, b, sizeof r);
        // The length is checked before the name is assigned from it, so that no more than the 10
        // bytes of the field are read.
        if (FrameChecksum(b + 1, 39) != r.checksum || r.nameLength > sizeof r.name)
            return kFrameMismatch;
        // A point whose coordinates are no numbers (NaN, infinite) was sent so: no resend mends
        // it, and stored it would be a point without usable coordinates.
        const bool withZ = *kind == 37 || *kind == 38;
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || (withZ && !std::isfinite(r.z)))
            return kFrameUnknown;
        if (point) {
            point->type = *kind;
            point->number = r.number;
            point->name.assign(r.name, r.nameLength);
            point->x = RoundTo4(r.x);
            point->y = RoundTo4(r.y);
            point->z = withZ ? RoundTo4(r.z) : 0.0;
        }
    } else {
        // Compared in place: the receive run parses on every tick.
        const std::string_view text = FrameText(*kind);
        // The whole frame is held here, so the offsets from its end are valid: for "VER1" ETX is
        // at 5, the checksum at 6 and EOT at 7.
        if (!std::equal(text.begin(), text.end(), b + 1) || b[length - 3] != kEtx ||
            b[length - 2] != FrameChecksum(b + 1, text.size()) || b[length - 1] != kEot)
            return kFrameMismatch;
    }
    buffer.Remove(length);
    return kFrameTaken;
}

} // namespace olza::filexfer
