#pragma once
// WideText: the library's growable UTF-16 text, where a text meets the device interface (log
// file, window texts, registry). Construction reserves 31 spare units and growth goes by
// factors of four, so log lines built piece by piece reallocate rarely. The conversion to and
// from the narrow LinkText is UTF-8 by the device's own three-byte rules.

#include "protocols/tswire/link_text.h"

#include <memory>

class WideText {
public:
    WideText();                              // capacity 31
    explicit WideText(const char16_t* text); // capacity length + 31; null gives the empty text
    WideText(const WideText& other);
    WideText& operator=(const WideText& other);
    WideText(WideText&& other) noexcept;
    WideText& operator=(WideText&& other) noexcept;
    ~WideText() = default;

    // Nothing while n is below the capacity; otherwise the capacity becomes the first
    // capacity x 4^k above n, plus one. Throws std::bad_alloc when that size overflows.
    void Grow(int n);

    void Assign(const WideText& other);
    void Assign(const char16_t* text); // null leaves an empty text
    void Append(const char16_t* text);
    void Append(const WideText& other); // appending a text to itself doubles it
    void AppendChar(char16_t unit);     // a zero unit is ignored

    // Index of the first occurrence at or after start, else the length.
    int Find(char16_t unit, int start) const;
    int Find(const char16_t* text, int start) const;
    bool Contains(const char16_t* text) const { return Find(text, 0) < m_length; }
    // Up to count units from start (stopping at a zero unit), capacity count + 31; empty when
    // start is not below the length.
    WideText Mid(int start, int count) const;

    // The block holds exactly the decoded characters plus two units.
    static WideText FromUtf8(const char* text);
    LinkText ToUtf8() const;

    int Length() const { return m_length; }
    int Capacity() const { return m_capacity; }
    const char16_t* Chars() const { return m_units.get(); }

private:
    void reserve_exact(int capacity);
    void append_units(const char16_t* units, int count);

    std::unique_ptr<char16_t[]> m_units;
    int m_length = 0;
    int m_capacity = 0; // units held, terminator included
};
