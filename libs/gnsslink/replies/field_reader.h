#pragma once
// Reads fields of a received frame by offset from its first byte. Bytes at or beyond the frame
// length − 2 (an STX frame's checksum and ETX) read as 0 or are left out of texts, so a short
// answer never reads outside what arrived.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace olza::gnss {

class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> frame) : m_frame(frame) {}

    uint8_t byte(size_t offset) const { return offset + 2 < m_frame.size() ? m_frame[offset] : 0; }
    // A big-endian number of count bytes (at most 8).
    uint64_t number(size_t offset, size_t count) const;
    double float64(size_t offset) const;
    float float32(size_t offset) const;
    // count bytes, one character each; trailing spaces removed with trim.
    std::u16string text(size_t offset, size_t count, bool trim) const;
    // The trimmed text as a decimal integer: leading spaces skipped, stops at the first non-digit.
    int32_t decimal(size_t offset, size_t count) const;
    size_t size() const { return m_frame.size(); }

private:
    std::span<const uint8_t> m_frame;
};

} // namespace olza::gnss
