#pragma once
// The instrument's own side of the link message format: a 16-bit header word (bits 0..10 id,
// 11..13 sub-kind, 14..15 class) and little-endian fields. Written here independently of the
// library's codec, as the instrument's firmware would be.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tssim {

// Radians per count of the circles and the telescope (a millionth of a quarter turn).
inline constexpr double k_count = 1.5707963267948967e-06;

inline constexpr int kRequest = 1;
inline constexpr int kReply = 2;
inline constexpr int kNotice = 3;

class WireWriter {
public:
    WireWriter(int cls, int id) {
        const uint16_t word = static_cast<uint16_t>((id & 0x7FF) | ((cls & 3) << 14));
        u16(word);
    }
    WireWriter& u8(uint32_t v) {
        m_bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    WireWriter& u16(uint32_t v) {
        u8(v);
        return u8(v >> 8);
    }
    WireWriter& u32(uint32_t v) {
        u16(v);
        return u16(v >> 16);
    }
    WireWriter& bytes(const uint8_t* b, size_t n) {
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    // A text in a field of exactly n bytes, zero-padded (and cut when longer).
    WireWriter& text(std::string_view s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads a received message; every read outside it gives 0 and marks the reader bad.
class WireReader {
public:
    WireReader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    int cls() const { return m_length >= 2 ? (m_bytes[1] >> 6) & 3 : 0; }
    int sub_kind() const { return m_length >= 2 ? (m_bytes[1] >> 3) & 7 : 0; }
    int id() const { return m_length >= 2 ? m_bytes[0] | ((m_bytes[1] & 7) << 8) : 0; }
    size_t body_length() const { return m_length >= 2 ? m_length - 2 : 0; }
    bool ok() const { return m_ok; }
    uint32_t u8() { return take(1); }
    uint32_t u16() { return take(2); }
    uint32_t u32() { return take(4); }
    const uint8_t* rest(size_t n) {
        if (m_at + n > m_length) {
            m_ok = false;
            return nullptr;
        }
        const uint8_t* p = m_bytes + m_at;
        m_at += n;
        return p;
    }

private:
    uint32_t take(size_t n) {
        if (m_at + n > m_length) {
            m_ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(m_bytes[m_at + i]) << (8 * i);
        m_at += n;
        return v;
    }

    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_at = 2;
    bool m_ok = true;
};

} // namespace tssim
