/*
 * Builds and parses messages in one byte vector whose first two bytes are the header. Setters
 * rewrite their own bits in that word, appends go to the end, and reads share one position that
 * building and Assign leave alone. The position starts at 0, on the header, so a reader has to
 * Seek to 2 before the first body field, and again when a message object is reused.
 */
#include "protocols/tswire/link_message.h"

// Missing bytes count as 0, so the getters also work on an empty message.
uint16_t LinkMessage::header() const {
    const uint16_t lo = m_bytes.size() > 0 ? m_bytes[0] : 0;
    const uint16_t hi = m_bytes.size() > 1 ? m_bytes[1] : 0;
    return static_cast<uint16_t>(lo | (hi << 8));
}

void LinkMessage::ensure_header() {
    if (m_bytes.size() < 2)
        m_bytes.resize(2, 0);
}

void LinkMessage::set_header(uint16_t word) {
    ensure_header();
    m_bytes[0] = static_cast<uint8_t>(word & 0xFF);
    m_bytes[1] = static_cast<uint8_t>(word >> 8);
}

void LinkMessage::SetClass(int cls) {
    // Class 2 on a zero header gives 2 << 14 = 0x8000, stored as the bytes 00 80.
    set_header(static_cast<uint16_t>((header() & 0x3FFF) | ((cls & 0x3) << 14)));
}

void LinkMessage::SetSubKind(int sub_kind) {
    set_header(static_cast<uint16_t>((header() & ~0x3800) | ((sub_kind & 0x7) << 11)));
}

void LinkMessage::SetMessageId(int id) {
    set_header(static_cast<uint16_t>((header() & ~0x7FF) | (id & 0x7FF)));
}

void LinkMessage::SetBody(const uint8_t* bytes, int count) {
    ensure_header();
    // Cutting back to two bytes drops the old body but keeps the header.
    m_bytes.resize(2);
    if (bytes && count > 0)
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void LinkMessage::AppendBytes(const uint8_t* bytes, int count) {
    // Without a header, the first appended bytes would take its place and be read as id and class.
    if (m_bytes.empty()) {
        SetBody(bytes, count);
        return;
    }
    if (bytes && count > 0)
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void LinkMessage::AppendU8(uint8_t value) {
    AppendBytes(&value, 1);
}

void LinkMessage::AppendU16(uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    AppendBytes(b, 2);
}

void LinkMessage::AppendU32(uint32_t value) {
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    AppendBytes(b, 4);
}

void LinkMessage::Assign(const uint8_t* bytes, int count) {
    if (bytes && count > 0)
        m_bytes.assign(bytes, bytes + count);
    else
        m_bytes.clear();
}

void LinkMessage::Release() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

bool LinkMessage::readable(int at, int count) const {
    // The sum is formed in 64 bits, so a position near the int maximum cannot overflow.
    return at >= 0 && count >= 0 &&
           static_cast<long long>(at) + count <= static_cast<long long>(m_bytes.size());
}

uint8_t LinkMessage::ReadU8() {
    if (!readable(m_position, 1))
        return 0;
    return m_bytes[static_cast<size_t>(m_position++)];
}

uint16_t LinkMessage::ReadU16() {
    if (m_position < 0)
        return 0;
    // Just the address wraps, not the stored position: at 65540 this reads bytes 4 and 5 and
    // leaves 65542.
    const int at = m_position % 65536;
    if (!readable(at, 2))
        return 0;
    m_position += 2;
    return LinkU16(&m_bytes[static_cast<size_t>(at)]);
}

uint32_t LinkMessage::ReadU32() {
    if (!readable(m_position, 4))
        return 0;
    const uint32_t v = LinkU32(&m_bytes[static_cast<size_t>(m_position)]);
    m_position += 4;
    return v;
}

void LinkMessage::ReadText(LinkText& out, int count) {
    if (count <= 0 || !readable(m_position, count)) {
        out.AssignChars(nullptr);
        return;
    }
    const char* s = reinterpret_cast<const char*>(&m_bytes[static_cast<size_t>(m_position)]);
    int n = 0;
    while (n < count && s[n] != '\0')
        ++n;
    LinkText text;
    if (n > 0) {
        // FromChars needs a terminated string; the run in the message has none.
        std::vector<char> copy(s, s + n);
        copy.push_back('\0');
        text = LinkText::FromChars(copy.data());
    }
    out = std::move(text);
    // Moves by the full field width even when a NUL ended the text early: a 30-byte field holding
    // "AB" gives two characters and still skips 30.
    m_position += count;
}
