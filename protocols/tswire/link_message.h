#pragma once
// LinkMessage: one unit of traffic between the library and the instrument. A 2-byte header word
// (bits 0..10 message id, 11..13 sub-kind, 14..15 class, least significant byte first) and a body
// of little-endian fields without padding or terminators.
//
// Reads never go past the end: a read that would returns 0 and leaves the read position where
// it was. Callers check the length that a message id defines before reading its fields.

#include "protocols/tswire/link_text.h"

#include <cstdint>
#include <vector>

// Message classes.
inline constexpr int kLinkRequest = 1;
inline constexpr int kLinkReply = 2;
inline constexpr int kLinkNotice = 3;

class LinkMessage {
public:
    LinkMessage() = default;

    // Each of these first creates the zero header when the message holds no bytes, then
    // rewrites only its own bits.
    void SetClass(int cls);
    void SetSubKind(int sub_kind);
    void SetMessageId(int id); // keeps the low 11 bits

    // The current header (or a zero one) followed by the bytes.
    void SetBody(const uint8_t* bytes, int count);
    // On an empty message this acts as SetBody.
    void AppendBytes(const uint8_t* bytes, int count);
    void AppendU8(uint8_t value);
    void AppendU16(uint16_t value);
    void AppendU32(uint32_t value);
    // Replaces the whole content, header included (received messages); the read position stays.
    void Assign(const uint8_t* bytes, int count);
    void Release();

    int Length() const { return static_cast<int>(m_bytes.size()); }
    int BodyLength() const { return Length() - 2; }
    const uint8_t* Bytes() const { return m_bytes.data(); }

    int GetClass() const { return (header() >> 14) & 0x3; }
    int GetSubKind() const { return (header() >> 11) & 0x7; }
    int GetMessageId() const { return header() & 0x7FF; }

    void Seek(int offset) { m_position = offset; }
    int Position() const { return m_position; }
    int Remaining() const { return Length() - m_position; }

    uint8_t ReadU8();
    uint16_t ReadU16(); // at the read position modulo 65536
    uint32_t ReadU32();
    // count bytes into out, ending at a NUL among them; the position moves by count. A run that
    // does not lie inside the message gives an empty text and leaves the position.
    void ReadText(LinkText& out, int count);

    // Passed unchanged as the flag argument of the link server's send; 1 for every message
    // the library builds or receives.
    uint8_t Flag() const { return m_flag; }
    void SetFlag(uint8_t flag) { m_flag = flag; }

private:
    uint16_t header() const;
    void set_header(uint16_t word);
    void ensure_header();
    bool readable(int at, int count) const;

    std::vector<uint8_t> m_bytes;
    int m_position = 0;
    uint8_t m_flag = 1;
};

// Little-endian field access for fixed layouts (notices, replies) read after one length check.
inline uint16_t LinkU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LinkU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
