/*
 * Keeps a UTF-16 text in one owned heap block with a length, a capacity and a terminating zero.
 * Appending goes through append_units, which calls Grow, which replaces the block through
 * reserve_exact; FromUtf8 sizes and fills its block directly. A moved-from text has no block and
 * zero length and capacity, and the assigning and growing paths give it a new one. Growing frees
 * the old block, so pointers obtained from Chars() do not survive it.
 */
#include "protocols/tswire/wide_text.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int k_spare = 31;

int length_of(const char16_t* text) {
    return text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0;
}

// Bytes a lead byte stands for. A sequence cut short by the end of the text counts as the lead
// byte alone, so decoding never reads past the terminator.
int sequence_length(const unsigned char* s) {
    // Leads from F0 up and stray bytes from 80 to BF fall through to 1. In the three-byte test
    // s[2] is read only when s[1] is not the terminator.
    const unsigned char b = s[0];
    if (b >= 0xC0 && b <= 0xDF)
        return s[1] ? 2 : 1;
    if (b >= 0xE0 && b <= 0xEF)
        return (s[1] && s[2]) ? 3 : 1;
    return 1;
}

} // namespace

WideText::WideText() {
    reserve_exact(k_spare);
}

WideText::WideText(const char16_t* text) {
    const int n = length_of(text);
    reserve_exact(n + k_spare);
    append_units(text, n);
}

WideText::WideText(const WideText& other) {
    // A moved-from source has capacity 0, which would leave no room for the terminator, so the
    // usual spare size is used instead.
    reserve_exact(other.m_capacity > other.m_length ? other.m_capacity : other.m_length + k_spare);
    append_units(other.Chars(), other.m_length);
}

WideText& WideText::operator=(const WideText& other) {
    Assign(other);
    return *this;
}

WideText::WideText(WideText&& other) noexcept
    : m_units(std::move(other.m_units)), m_length(other.m_length), m_capacity(other.m_capacity) {
    // Without these resets the source would claim units it no longer holds.
    other.m_length = 0;
    other.m_capacity = 0;
}

WideText& WideText::operator=(WideText&& other) noexcept {
    // Self-move would otherwise end by zeroing its own length.
    if (this != &other) {
        m_units = std::move(other.m_units);
        m_length = other.m_length;
        m_capacity = other.m_capacity;
        other.m_length = 0;
        other.m_capacity = 0;
    }
    return *this;
}

// The capacity must exceed m_length, since the terminator is written at that index. The new block
// is allocated before any member changes, so a failed allocation leaves the text as it was.
void WideText::reserve_exact(int capacity) {
    auto units = std::make_unique<char16_t[]>(static_cast<size_t>(capacity));
    if (m_units)
        std::memcpy(units.get(), m_units.get(), static_cast<size_t>(m_length) * sizeof(char16_t));
    units[static_cast<size_t>(m_length)] = u'\0';
    m_units = std::move(units);
    m_capacity = capacity;
}

// n is a length without terminator; n below the capacity therefore leaves room for it.
void WideText::Grow(int n) {
    if (n < m_capacity)
        return;
    // Starting at 1 lets a moved-from text grow, as 0 x 4 would loop forever. For n = 5 it goes 1,
    // 4, 16 and reserves 17. The wide type holds the product before the limit check.
    long long c = m_capacity > 0 ? m_capacity : 1;
    while (c <= n) {
        c *= 4;
        if (c >= INT_MAX)
            throw std::bad_alloc();
    }
    reserve_exact(static_cast<int>(c + 1));
}

// The source must not lie in this text's own block, because Grow may free it before the copy.
void WideText::append_units(const char16_t* units, int count) {
    if (count <= 0)
        return;
    Grow(m_length + count);
    std::memcpy(m_units.get() + m_length, units, static_cast<size_t>(count) * sizeof(char16_t));
    m_length += count;
    m_units[static_cast<size_t>(m_length)] = u'\0';
}

void WideText::Assign(const WideText& other) {
    // Clearing the length below would destroy the source if it were this text.
    if (this == &other)
        return;
    if (!m_units)
        reserve_exact(k_spare);
    m_length = 0;
    m_units[0] = u'\0';
    append_units(other.Chars(), other.m_length);
}

void WideText::Assign(const char16_t* text) {
    // Must come before the pointer comparison: with no block and a null text the two would be
    // equal, and the early return would leave Chars() null.
    if (!m_units)
        reserve_exact(k_spare);
    // Assigning a text's own Chars() keeps it; the lines below would empty it before it is read.
    if (text == m_units.get())
        return;
    m_length = 0;
    m_units[0] = u'\0';
    append_units(text, length_of(text));
}

void WideText::Append(const char16_t* text) {
    const int n = length_of(text);
    if (n == 0)
        return;
    // The source may live in this text's own block, which growing replaces.
    std::u16string copy(text, static_cast<size_t>(n));
    append_units(copy.data(), n);
}

void WideText::Append(const WideText& other) {
    if (other.m_length == 0)
        return;
    std::u16string copy(other.Chars(), static_cast<size_t>(other.m_length));
    append_units(copy.data(), other.m_length);
}

void WideText::AppendChar(char16_t unit) {
    // Appending a zero would put a terminator inside the counted length.
    if (unit != u'\0')
        append_units(&unit, 1);
}

// A negative start, or one at or past the end, counts as not found.
int WideText::Find(char16_t unit, int start) const {
    if (m_length == 0 || start < 0 || start >= m_length)
        return m_length;
    for (int i = start; i < m_length; ++i)
        if (m_units[static_cast<size_t>(i)] == unit)
            return i;
    return m_length;
}

int WideText::Find(const char16_t* text, int start) const {
    const int n = length_of(text);
    // An empty search text is never found, so Contains is false for it.
    if (n == 0)
        return m_length;
    int at = Find(text[0], start);
    while (at < m_length) {
        // The length check comes first so that the comparison stays inside the text. A match can
        // only begin where the first unit occurs, so the loop hops between those places.
        if (at + n <= m_length &&
            std::memcmp(m_units.get() + at, text, static_cast<size_t>(n) * sizeof(char16_t)) == 0)
            return at;
        at = Find(text[0], at + 1);
    }
    return m_length;
}

WideText WideText::Mid(int start, int count) const {
    WideText out;
    if (start < 0 || start >= m_length || count <= 0)
        return out;
    // Sized by the requested count, not by what is found, so the append below never has to grow.
    out.reserve_exact(count + k_spare);
    int n = 0;
    while (n < count && start + n < m_length && m_units[static_cast<size_t>(start + n)] != u'\0')
        ++n;
    out.append_units(m_units.get() + start, n);
    return out;
}

WideText WideText::FromUtf8(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text ? text : "");
    int count = 0;
    // First pass: counts characters with the same sequence_length as the decoding pass, so both
    // agree on the size.
    for (const unsigned char* p = s; *p; p += sequence_length(p))
        ++count;
    WideText out;
    // Drops the constructor's 31-unit block; the new one has the characters, the terminator and
    // one spare unit.
    out.m_units.reset();
    out.m_length = 0;
    out.reserve_exact(count + 2);
    std::vector<char16_t> units;
    units.reserve(static_cast<size_t>(count));
    for (const unsigned char* p = s; *p;) {
        const int n = sequence_length(p);
        char16_t c;
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9. With three bytes the lead's marker bits are shifted
        // past bit 15 and lost in the cast: E3 81 82 gives 0x3000 | 0x40 | 2 = 0x3042.
        if (n == 2)
            c = static_cast<char16_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        else if (n == 3)
            c = static_cast<char16_t>((p[0] << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        else
            c = p[0];
        units.push_back(c);
        p += n;
    }
    // Written directly: a decoded zero unit cannot occur, and the block stays exactly sized.
    if (!units.empty()) // an empty vector may have no buffer, and memcpy takes none
        std::memcpy(out.m_units.get(), units.data(), units.size() * sizeof(char16_t));
    out.m_length = count;
    out.m_units[static_cast<size_t>(count)] = u'\0';
    return out;
}

LinkText WideText::ToUtf8() const {
    std::string bytes;
    // Three bytes is the most one unit can take, so the string does not reallocate.
    bytes.reserve(static_cast<size_t>(m_length) * 3);
    for (int i = 0; i < m_length; ++i) {
        const char16_t c = m_units[static_cast<size_t>(i)];
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // U+30A2 becomes E3 82 A2. Units are encoded one at a time, so surrogate halves also
            // take three bytes each.
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return LinkText::FromChars(bytes.c_str());
}
