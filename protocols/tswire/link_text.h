#pragma once
// LinkText: the link layer's single-byte text (log lines, parameter texts, node names). An empty
// text uses one shared terminator and owns nothing; the first character written allocates.
// Copies allocate exactly length + 1 bytes.

#include <memory>

class LinkText {
public:
    LinkText() = default; // MakeEmpty
    ~LinkText() = default;
    LinkText(const LinkText& other);
    LinkText& operator=(const LinkText& other);
    LinkText(LinkText&& other) noexcept;
    LinkText& operator=(LinkText&& other) noexcept;

    static LinkText CopyOf(const LinkText& source);
    // A null or empty string gives the empty text.
    static LinkText FromChars(const char* chars);
    static LinkText Concat(const char* a, const char* b);
    static LinkText ConcatText(const char* chars, const LinkText& text);

    // Frees an own buffer; the text is empty afterwards.
    void Destroy();

    // Nothing when other is this text; an empty other leaves length 0 (an own buffer stays).
    void AssignText(const LinkText& other);
    // An empty text stays empty for c = 0; otherwise the text becomes the one character c.
    void AssignChar(char c);
    // Null or empty sets length 0 and writes a terminator into an own buffer.
    void AssignChars(const char* chars);

    void Append(const char* chars);
    void AppendChar(char c);                // 0 appends nothing
    void AppendText(const LinkText& other); // appending a text to itself doubles it

    int Length() const { return m_length; }
    const char* Chars() const { return m_buffer ? m_buffer.get() : &k_empty; }
    // The character at index; the caller keeps the index inside the text.
    const char* At(int index) const { return Chars() + index; }

    // First index at or after from that holds c; an embedded NUL stops the search and its
    // index is returned. The length when nothing is found or from is not below the length.
    int FindChar(char c, int from) const;
    // First index at or after from where chars occur; the length when they do not.
    int Find(const char* chars, int from) const;
    bool Contains(const char* chars) const { return Find(chars, 0) < m_length; }

    // count characters from start (fewer when a NUL comes first); empty when start is not
    // below the length.
    void Mid(LinkText& out, int start, int count) const;
    // The first n characters; n not below the length copies all.
    void Left(LinkText& out, int n) const;
    // Removes count characters from start (clipped to what remains).
    void Erase(int start, int count);
    // out becomes Left(n) and those characters leave this text.
    void TakeLeft(LinkText& out, int n);

private:
    void set_exact(const char* chars, int length);
    // Keeps the current characters and makes room for a text of length characters.
    void ensure(int length);

    static constexpr char k_empty = '\0';
    std::unique_ptr<char[]> m_buffer; // null: the shared empty text
    int m_length = 0;
    int m_size = 0; // bytes held by m_buffer
};
