#pragma once
// Walks a token list, and evaluates the integer expressions of scripts and of #if lines.

#include "token.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace olza::rc {

class Cursor {
public:
    // tokens ends with an end token, which the cursor never passes.
    explicit Cursor(const std::vector<Token>& tokens) : m_tokens(tokens) {}

    const Token& peek(size_t ahead = 0) const;
    const Token& next();
    bool at_end() const { return peek().kind == TokenKind::end; }
    // The next token is that operator / that keyword (names compare without regard to case).
    bool is_punct(std::string_view p, size_t ahead = 0) const;
    bool is_keyword(std::string_view word, size_t ahead = 0) const;
    bool accept_punct(std::string_view p);
    bool accept_keyword(std::string_view word);
    // BEGIN or '{' / END or '}'.
    bool is_begin() const { return is_keyword("BEGIN") || is_punct("{"); }
    bool is_end() const { return is_keyword("END") || is_punct("}"); }
    void expect_punct(std::string_view p, std::string_view what);
    [[noreturn]] void fail(const std::string& message) const;
    // Skips the rest of the current token's line (LANGUAGE, CHARACTERISTICS, VERSION).
    void skip_line_of(const Token& token);

    // Script expressions: numbers, names defined as numbers, ( ) and the C operators
    // | ^ & + - * / % ~ ! and unary minus; NOT x is ~x. A name that is not a number fails.
    int64_t expression();
    // One item of a style list: everything but a top-level '|'.
    int64_t operand();
    // #if expressions: also || && == != < > <= >= << >>, and names that are no numbers count 0.
    int64_t condition();

private:
    int64_t binary(int level);
    int64_t unary();

    const std::vector<Token>& m_tokens;
    size_t m_pos = 0;
    bool m_condition = false;
};

} // namespace olza::rc
