#pragma once
// The tokens of a script after preprocessing.

#include "rc_error.h"

#include <cstdint>
#include <string>

namespace olza::rc {

enum class TokenKind { identifier, number, string, punct, end };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string text;   // the spelling: a name, a number as written, a string with its quotes, an operator
    int64_t value = 0;  // of a number
    std::u16string str; // of a string, escapes resolved
    bool wide = false;  // L"..."
    Location loc;
    int logical_line = 0; // tokens of one line (continuations included) share it
    std::string via;      // the macro this token came from, for messages
};

// For messages: 'NAME', '(' , "text", end of file; a token from a macro is named by the macro.
std::string describe(const Token& token);

} // namespace olza::rc
