#pragma once
// Reads the tokens of one file: names, numbers, strings with their escapes, operators; skips white
// space and comments and keeps count of lines.

#include "token.h"

#include <memory>
#include <string>

namespace olza::rc {

class Scanner {
public:
    Scanner(std::string text, std::shared_ptr<const std::string> file);

    // Skips spaces, comments and line continuations, and line ends too unless stop_at_newline.
    // Returns false at the end of the text (or of the line).
    bool skip_space(bool stop_at_newline);
    bool at_end() const { return m_pos >= m_text.size(); }
    char peek() const { return at_end() ? '\0' : m_text[m_pos]; }
    // True before the first token of a line: a '#' here starts a directive.
    bool at_line_start() const { return m_line_start; }
    Token next();
    // Skips to the end of the line, over strings and comments (for lines the compiler ignores).
    void skip_line();
    Location here() const { return {m_file, m_line}; }

private:
    Token make(TokenKind kind, size_t start) const;
    Token number();
    Token string_literal(bool wide);
    Token char_literal();
    void skip_block_comment();
    void newline();
    // A backslash that ends the line: the next line continues this one.
    bool continued_line() const;
    char32_t escape(const Location& where);
    [[noreturn]] void bad_character() const;

    std::string m_text;
    std::shared_ptr<const std::string> m_file;
    size_t m_pos = 0;
    int m_line = 1;
    int m_logical_line = 1;
    bool m_line_start = true;
};

} // namespace olza::rc
