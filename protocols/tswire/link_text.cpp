/*
 * Holds a counted, NUL-terminated single-byte string in a heap buffer; a null buffer stands for an
 * empty text. Copies and slices go through set_exact, which builds a buffer of the exact size,
 * while appends grow through ensure, which keeps the old characters. The code relies on m_size
 * being at least m_length + 1 whenever m_buffer is set, and on m_length being 0 when it is null.
 * Searches return m_length for not found, so callers compare with the length and not with -1.
 */
#include "protocols/tswire/link_text.h"

#include <cstring>

LinkText::LinkText(const LinkText& other) {
    set_exact(other.Chars(), other.m_length);
}

LinkText& LinkText::operator=(const LinkText& other) {
    if (this != &other)
        set_exact(other.Chars(), other.m_length);
    return *this;
}

LinkText::LinkText(LinkText&& other) noexcept
    : m_buffer(std::move(other.m_buffer)), m_length(other.m_length), m_size(other.m_size) {
    // Moving the pointer leaves other with a null buffer, so its counts must drop to 0 too;
    // otherwise Chars() would give the one-byte shared terminator under a length that claims more.
    other.m_length = 0;
    other.m_size = 0;
}

LinkText& LinkText::operator=(LinkText&& other) noexcept {
    if (this != &other) {
        m_buffer = std::move(other.m_buffer);
        m_length = other.m_length;
        m_size = other.m_size;
        other.m_length = 0;
        other.m_size = 0;
    }
    return *this;
}

LinkText LinkText::CopyOf(const LinkText& source) {
    return LinkText(source);
}

LinkText LinkText::FromChars(const char* chars) {
    LinkText t;
    if (chars && *chars)
        t.set_exact(chars, static_cast<int>(std::strlen(chars)));
    return t;
}

LinkText LinkText::Concat(const char* a, const char* b) {
    LinkText t = FromChars(a);
    t.Append(b);
    return t;
}

LinkText LinkText::ConcatText(const char* chars, const LinkText& text) {
    LinkText t = FromChars(chars);
    t.AppendText(text);
    return t;
}

void LinkText::Destroy() {
    m_buffer.reset();
    m_length = 0;
    m_size = 0;
}

void LinkText::set_exact(const char* chars, int length) {
    if (length <= 0) {
        Destroy();
        return;
    }
    // The copy is complete before m_buffer is replaced, so chars may point into this text's own
    // buffer, as when Left or Mid writes to the text it reads from.
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    std::memcpy(buffer.get(), chars, static_cast<size_t>(length));
    buffer[static_cast<size_t>(length)] = '\0';
    m_buffer = std::move(buffer);
    m_length = length;
    m_size = length + 1;
}

// length must not be below m_length, because m_length + 1 bytes are copied into a new buffer of
// length + 1. For an empty text without a buffer that copy is just the shared terminator. Growth
// is exact, so once the room is used up every further AppendChar reallocates.
void LinkText::ensure(int length) {
    if (m_buffer && length + 1 <= m_size)
        return;
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    std::memcpy(buffer.get(), Chars(), static_cast<size_t>(m_length) + 1);
    m_buffer = std::move(buffer);
    m_size = length + 1;
}

void LinkText::AssignText(const LinkText& other) {
    if (this == &other)
        return;
    if (other.m_length == 0) {
        m_length = 0;
        if (m_buffer)
            m_buffer[0] = '\0';
        return;
    }
    set_exact(other.Chars(), other.m_length);
}

void LinkText::AssignChar(char c) {
    if (m_length == 0 && c == '\0')
        return;
    ensure(1);
    m_buffer[0] = c;
    m_buffer[1] = '\0';
    m_length = 1;
}

void LinkText::AssignChars(const char* chars) {
    if (!chars || !*chars) {
        m_length = 0;
        if (m_buffer)
            m_buffer[0] = '\0';
        return;
    }
    set_exact(chars, static_cast<int>(std::strlen(chars)));
}

void LinkText::Append(const char* chars) {
    if (!chars || !*chars)
        return;
    const int add = static_cast<int>(std::strlen(chars));
    const int old = m_length;
    ensure(old + add);
    std::memcpy(m_buffer.get() + old, chars, static_cast<size_t>(add));
    m_length = old + add;
    m_buffer[static_cast<size_t>(m_length)] = '\0';
}

void LinkText::AppendChar(char c) {
    if (c == '\0')
        return;
    ensure(m_length + 1);
    m_buffer[static_cast<size_t>(m_length)] = c;
    ++m_length;
    m_buffer[static_cast<size_t>(m_length)] = '\0';
}

void LinkText::AppendText(const LinkText& other) {
    if (other.m_length == 0)
        return;
    // A copy first, so that appending a text to itself reads the old characters.
    LinkText copy(other);
    const int old = m_length;
    ensure(old + copy.m_length);
    std::memcpy(m_buffer.get() + old, copy.Chars(), static_cast<size_t>(copy.m_length));
    m_length = old + copy.m_length;
    m_buffer[static_cast<size_t>(m_length)] = '\0';
}

int LinkText::FindChar(char c, int from) const {
    if (m_length == 0 || from < 0 || from >= m_length)
        return m_length;
    const char* s = Chars();
    for (int i = from; i < m_length; ++i) {
        if (s[i] == c || s[i] == '\0')
            return i;
    }
    return m_length;
}

int LinkText::Find(const char* chars, int from) const {
    if (!chars || !*chars)
        return m_length;
    const int n = static_cast<int>(std::strlen(chars));
    const char* s = Chars();
    int at = FindChar(chars[0], from);
    // FindChar proposes each place where the first character occurs and memcmp checks the rest:
    // "ab" in "aab" fails at 0 and matches at 1. A NUL met on the way ends the search as not
    // found.
    while (at < m_length) {
        if (s[at] == '\0')
            return m_length;
        if (at + n <= m_length && std::memcmp(s + at, chars, static_cast<size_t>(n)) == 0)
            return at;
        at = FindChar(chars[0], at + 1);
    }
    return m_length;
}

void LinkText::Mid(LinkText& out, int start, int count) const {
    if (start < 0 || start >= m_length || count <= 0) {
        out.AssignChars(nullptr);
        return;
    }
    const char* s = Chars() + start;
    int n = 0;
    while (n < count && start + n < m_length && s[n] != '\0')
        ++n;
    out.set_exact(s, n);
}

void LinkText::Left(LinkText& out, int n) const {
    if (n <= 0) {
        out.AssignChars(nullptr);
        return;
    }
    out.set_exact(Chars(), n < m_length ? n : m_length);
}

void LinkText::Erase(int start, int count) {
    if (start < 0 || start >= m_length || count <= 0)
        return;
    // Clipping by subtraction avoids forming start + count, which could overflow for a huge count.
    if (count > m_length - start)
        count = m_length - start;
    char* s = m_buffer.get();
    // The extra byte moves the terminator along: Erase(1, 2) on "abcdef" moves the 4 bytes "def"
    // and NUL from index 3 to 1, leaving "adef".
    std::memmove(s + start, s + start + count, static_cast<size_t>(m_length - start - count) + 1);
    m_length -= count;
}

// out must be a different text, because Left replaces its contents before Erase shortens this one.
void LinkText::TakeLeft(LinkText& out, int n) {
    Left(out, n);
    if (n > 0)
        Erase(0, n);
}
