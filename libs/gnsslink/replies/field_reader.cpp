/*
 * Decodes big-endian numbers, IEEE floats and character fields, relying on the bounds checks in
 * byte() and text().
 */
#include "libs/gnsslink/replies/field_reader.h"

#include <bit>

namespace olza::gnss {

uint64_t FieldReader::number(size_t offset, size_t count) const {
    uint64_t v = 0;
    // Missing bytes still shift in as 0: a 4-byte field of which just 12 34 arrived reads as
    // 0x12340000.
    for (size_t i = 0; i < count && i < 8; ++i)
        v = (v << 8) | byte(offset + i);
    return v;
}

double FieldReader::float64(size_t offset) const {
    return std::bit_cast<double>(number(offset, 8));
}

float FieldReader::float32(size_t offset) const {
    return std::bit_cast<float>(static_cast<uint32_t>(number(offset, 4)));
}

std::u16string FieldReader::text(size_t offset, size_t count, bool trim) const {
    std::u16string out;
    for (size_t i = 0; i < count && offset + i + 2 < m_frame.size(); ++i)
        out.push_back(static_cast<char16_t>(m_frame[offset + i]));
    if (trim)
        while (!out.empty() && out.back() == u' ')
            out.pop_back();
    return out;
}

int32_t FieldReader::decimal(size_t offset, size_t count) const {
    std::u16string t = text(offset, count, true);
    size_t i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    int64_t v = 0;
    // The limit stops after nine significant digits, so the value fits int32_t: "1234567890" gives
    // 123456789. Text that does not start with a digit gives 0.
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9' && v < 100'000'000; ++i)
        v = v * 10 + (t[i] - u'0');
    return static_cast<int32_t>(v);
}

} // namespace olza::gnss
