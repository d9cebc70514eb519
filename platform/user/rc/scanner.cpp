/*
 * Cuts the text of one script or header into tokens by moving m_pos forward through m_text.
 * skip_space brings m_pos to the first character of a token, and next, which expects to stand
 * there, chooses a reader by that character. The reader moves m_pos past the token and lets make
 * copy the text between. Two counts run along: m_line for messages, and m_logical_line, which
 * stays the same over a continued line. Bad input ends the scan with an Error that carries the
 * place.
 */
#include "scanner.h"

#include "utf8.h"

#include <cstdio>

namespace olza::rc {
namespace {

bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string code_point_text(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

} // namespace

// A string's text is returned bare because it already holds its own quotes, as cut from the
// source.
std::string describe(const Token& token) {
    if (!token.via.empty())
        return "'" + token.via + "'";
    switch (token.kind) {
    case TokenKind::end:
        return "the end of the file";
    case TokenKind::string:
        return token.text;
    default:
        return "'" + token.text + "'";
    }
}

Scanner::Scanner(std::string text, std::shared_ptr<const std::string> file)
    : m_text(std::move(text)), m_file(std::move(file)) {
    // A UTF-8 byte order mark is no token; left in place, it would make next stop at the start of
    // the file.
    if (m_text.size() >= 3 && m_text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_pos = 3;
    if (m_text.size() >= 2 &&
        ((m_text[0] == '\xFF' && m_text[1] == '\xFE') || (m_text[0] == '\xFE' && m_text[1] == '\xFF')))
        throw Error(here(), "the file is UTF-16; scripts are UTF-8");
}

void Scanner::newline() {
    ++m_pos;
    ++m_line;
    ++m_logical_line;
    m_line_start = true;
}

// Counts the lines it crosses but leaves m_line_start alone, so a '#' after the comment starts a
// directive only if no token came before the comment on the line where it opened.
void Scanner::skip_block_comment() {
    Location start = here();
    m_pos += 2;
    while (m_pos + 1 < m_text.size() && !(m_text[m_pos] == '*' && m_text[m_pos + 1] == '/')) {
        if (m_text[m_pos] == '\n') {
            ++m_line;
            ++m_logical_line;
        }
        ++m_pos;
    }
    if (m_pos + 1 >= m_text.size())
        throw Error(start, "comment has no end ('*/' missing)");
    m_pos += 2;
}

bool Scanner::skip_space(bool stop_at_newline) {
    while (!at_end()) {
        char c = m_text[m_pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++m_pos;
        } else if (c == '\n') {
            if (stop_at_newline)
                return false;
            newline();
        } else if (continued_line()) {
            // A continued line: the next physical line belongs to this one.
            m_pos = m_text.find('\n', m_pos) + 1;
            // Only m_line moves on: tokens on both sides of the backslash keep the same
            // logical_line and so can be known to belong together.
            ++m_line;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
            while (!at_end() && m_text[m_pos] != '\n')
                ++m_pos;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
            skip_block_comment();
        } else {
            return true;
        }
    }
    return false;
}

// compare stops at the end of the text, so a backslash and '\r' at the very end are no
// continuation. True therefore means that a '\n' follows, and the searches for it in skip_space
// and skip_line cannot fail.
bool Scanner::continued_line() const {
    return m_text.compare(m_pos, 2, "\\\n") == 0 || m_text.compare(m_pos, 3, "\\\r\n") == 0;
}

void Scanner::skip_line() {
    while (!at_end() && m_text[m_pos] != '\n') {
        char c = m_text[m_pos];
        if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
            skip_block_comment();
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
            while (!at_end() && m_text[m_pos] != '\n')
                ++m_pos;
        } else if (c == '"' || c == '\'') {
            ++m_pos;
            // A backslash takes the next character with it, so an escaped quote does not close the
            // text; it never takes a '\n'.
            while (!at_end() && m_text[m_pos] != c && m_text[m_pos] != '\n')
                m_pos +=
                    m_text[m_pos] == '\\' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] != '\n' ? 2 : 1;
            if (!at_end() && m_text[m_pos] == c)
                ++m_pos;
        } else if (continued_line()) {
            m_pos = m_text.find('\n', m_pos) + 1;
            ++m_line;
        } else {
            ++m_pos;
        }
    }
}

Token Scanner::make(TokenKind kind, size_t start) const {
    Token t;
    t.kind = kind;
    t.text = m_text.substr(start, m_pos - start);
    t.loc = here();
    t.logical_line = m_logical_line;
    return t;
}

void Scanner::bad_character() const {
    size_t pos = m_pos;
    auto c = decode_utf8(m_text, pos);
    if (!c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(m_text[m_pos]));
        throw Error(here(), std::string("invalid UTF-8 (byte ") + buf + ")");
    }
    if (*c >= 0x21 && *c < 0x7F)
        throw Error(here(), std::string("unexpected character '") + static_cast<char>(*c) + "'");
    throw Error(here(), "unexpected character " + code_point_text(*c) + " outside a string");
}

Token Scanner::next() {
    m_line_start = false;
    size_t start = m_pos;
    char c = peek();
    // Must come before the test for names, which would read the L as an identifier of its own.
    if (c == 'L' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
        ++m_pos;
        return string_literal(true);
    }
    if (is_name_start(c)) {
        while (!at_end() && is_name_char(m_text[m_pos]))
            ++m_pos;
        return make(TokenKind::identifier, start);
    }
    if (is_digit(c))
        return number();
    if (c == '"')
        return string_literal(false);
    if (c == '\'')
        return char_literal();
    static const char* const pairs[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    for (const char* p : pairs) {
        if (m_text.compare(m_pos, 2, p) == 0) {
            m_pos += 2;
            return make(TokenKind::punct, start);
        }
    }
    // Bytes from 0x80 up fail this test whether char is signed or not, and so go to bad_character,
    // as control characters do.
    if (c > 0x20 && c < 0x7F) {
        ++m_pos;
        return make(TokenKind::punct, start);
    }
    bad_character();
}

Token Scanner::number() {
    size_t start = m_pos;
    // Takes letters too, so that 1OO is one bad number and not the number 1 followed by a name.
    while (!at_end() && is_name_char(m_text[m_pos]))
        ++m_pos;
    Token t = make(TokenKind::number, start);
    std::string_view s = t.text;
    // Suffixes U and L (in any order and case) change nothing here: every value is 32 bits.
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == 'u' || s[end - 1] == 'U' || s[end - 1] == 'l' || s[end - 1] == 'L'))
        --end;
    std::string_view digits = s.substr(0, end);
    int base = 10;
    // A bare 0x keeps base 10 and then fails on the x, so it is a bad number rather than 0.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    uint64_t value = 0;
    bool ok = !digits.empty();
    for (char d : digits) {
        int v = hex_value(d);
        if (v < 0 || v >= base) {
            ok = false;
            break;
        }
        // With the check after each digit, value is at most 0xFFFFFFFF before the multiplication
        // and cannot overflow 64 bits. 0x123456789 reaches 0x12345678 after eight digits and is
        // refused at the ninth.
        value = value * base + v;
        if (value > 0xFFFFFFFFu)
            throw Error(t.loc, "number " + t.text + " does not fit in 32 bits");
    }
    if (!ok)
        throw Error(t.loc, "bad number '" + t.text + "'");
    t.value = static_cast<int64_t>(value);
    return t;
}

char32_t Scanner::escape(const Location& where) {
    // At the character after the backslash.
    char c = peek();
    ++m_pos;
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    case '\\':
    case '"':
    case '\'':
    case '?':
        return static_cast<char32_t>(c);
    case 'x': {
        char32_t v = 0;
        int n = 0;
        // At most four digits, one UTF-16 code unit: \x00411 gives 0x41 and leaves the last 1 as a
        // character of its own.
        while (n < 4 && !at_end() && hex_value(m_text[m_pos]) >= 0) {
            v = v * 16 + hex_value(m_text[m_pos++]);
            ++n;
        }
        if (n == 0)
            throw Error(where, "'\\x' without hexadecimal digits");
        return v;
    }
    default:
        if (c >= '0' && c <= '7') {
            char32_t v = c - '0';
            // Up to three octal digits, the first already in v: \101 gives 1, then 8, then 65.
            for (int n = 1; n < 3 && !at_end() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7'; ++n)
                v = v * 8 + (m_text[m_pos++] - '0');
            return v;
        }
        if (c == '\n' || c == '\0')
            throw Error(where, "string has no closing quote");
        throw Error(where, std::string("unknown escape sequence '\\") + c + "' in a string");
    }
}

Token Scanner::string_literal(bool wide) {
    size_t start = wide ? m_pos - 1 : m_pos;
    Location where = here();
    ++m_pos; // the opening quote
    std::u16string value;
    for (;;) {
        // Looks for both '\n' and '\r\n', so a file with Windows line ends gets the same message.
        if (at_end() || m_text[m_pos] == '\n' ||
            (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n'))
            throw Error(where, "string has no closing quote");
        char c = m_text[m_pos];
        if (c == '"') {
            // A doubled quote stands for one quote.
            if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                // The source "a""b" gives a"b, and """" gives a single quote.
                value.push_back(u'"');
                m_pos += 2;
                continue;
            }
            ++m_pos;
            break;
        }
        if (c == '\\') {
            ++m_pos;
            char32_t e = escape(where);
            // Escapes give code units, as \xD800 may be meant.
            if (e > 0xFFFF)
                append_utf16(value, e);
            else
                value.push_back(static_cast<char16_t>(e));
            continue;
        }
        auto cp = decode_utf8(m_text, m_pos);
        if (!cp)
            throw Error(where, "string is not valid UTF-8");
        append_utf16(value, *cp);
    }
    Token t = make(TokenKind::string, start);
    t.loc = where;
    t.str = std::move(value);
    t.wide = wide;
    return t;
}

// The result is a number token holding the code point, so 'A' can stand where 65 can.
Token Scanner::char_literal() {
    size_t start = m_pos;
    Location where = here();
    ++m_pos;
    char32_t value = 0;
    if (peek() == '\\') {
        ++m_pos;
        value = escape(where);
    } else {
        auto cp = at_end() || peek() == '\n' ? std::nullopt : decode_utf8(m_text, m_pos);
        if (!cp)
            throw Error(where, "bad character constant");
        value = *cp;
    }
    if (peek() != '\'')
        throw Error(where, "character constant has no closing quote");
    ++m_pos;
    Token t = make(TokenKind::number, start);
    t.value = value;
    return t;
}

} // namespace olza::rc
