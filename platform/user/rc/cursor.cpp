/*
 * Moves a position through a token list and evaluates integer expressions where it stands.
 * expression(), operand() and condition() each set m_condition and enter binary() at a different
 * row of k_levels; binary() recurses row by row to the tightest operators and ends in unary(),
 * which reads numbers, prefix operators and parentheses. A fault is thrown as an Error that
 * carries a token's location.
 */
#include "cursor.h"

#include <algorithm>

namespace olza::rc {
namespace {

bool equal_nocase(std::string_view a, std::string_view b) {
    // The length test comes first because std::equal reads as many characters of b as a has. Only
    // ASCII letters are folded, whatever the locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// Binary operators from the loosest binding to the tightest; the first two levels and the
// comparisons and shifts exist only in #if lines.
struct Level {
    const char* ops[4];
    bool condition_only;
};
// A row's index is its level. expression() and the parentheses in unary() start at row 2 and
// operand() at k_xor_level, so a row added near the top means changing those numbers too.
const Level k_levels[] = {
    {{"||"}, true},
    {{"&&"}, true},
    {{"|"}, false},
    {{"^"}, false},
    {{"&"}, false},
    {{"==", "!="}, true},
    {{"<", ">", "<=", ">="}, true},
    {{"<<", ">>"}, true},
    {{"+", "-"}, false},
    {{"*", "/", "%"}, false},
};
constexpr int k_level_count = sizeof k_levels / sizeof k_levels[0];
constexpr int k_xor_level = 3;

// Words of the script language; one of them where a number belongs is a missing number rather
// than an unknown symbol.
bool is_script_keyword(std::string_view word) {
    // Used only to word an error in unary(): a word missing here changes the message, not what is
    // accepted.
    static const char* const keywords[] = {
        "BEGIN",      "END",           "STYLE",    "EXSTYLE",      "CAPTION",     "FONT",
        "CLASS",      "MENU",          "MENUITEM", "POPUP",        "SEPARATOR",   "LTEXT",
        "RTEXT",      "CTEXT",         "EDITTEXT", "COMBOBOX",     "LISTBOX",     "SCROLLBAR",
        "PUSHBUTTON", "DEFPUSHBUTTON", "CHECKBOX", "AUTOCHECKBOX", "RADIOBUTTON", "AUTORADIOBUTTON",
        "STATE3",     "AUTO3STATE",    "GROUPBOX", "ICON",         "CONTROL",     "DIALOG",
        "DIALOGEX",   "STRINGTABLE"};
    for (const char* k : keywords)
        if (equal_nocase(word, k))
            return true;
    return false;
}

// Every value is kept as 32 bits, unsigned, as the resource compiler of the device does.
int64_t wrap(int64_t v) {
    // -1 becomes 4294967295, so a wrapped value is never negative.
    return static_cast<int64_t>(static_cast<uint32_t>(v));
}

} // namespace

const Token& Cursor::peek(size_t ahead) const {
    // A look past the end gives the end token. The list must hold at least that one, or size() - 1
    // would wrap round.
    size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[i];
}

const Token& Cursor::next() {
    const Token& t = m_tokens[m_pos];
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    return t;
}

bool Cursor::is_punct(std::string_view p, size_t ahead) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::punct && t.text == p;
}

bool Cursor::is_keyword(std::string_view word, size_t ahead) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::identifier && equal_nocase(t.text, word);
}

bool Cursor::accept_punct(std::string_view p) {
    if (!is_punct(p))
        return false;
    next();
    return true;
}

bool Cursor::accept_keyword(std::string_view word) {
    if (!is_keyword(word))
        return false;
    next();
    return true;
}

void Cursor::expect_punct(std::string_view p, std::string_view what) {
    if (!accept_punct(p))
        fail("expected '" + std::string(p) + "' " + std::string(what) + ", found " + describe(peek()));
}

void Cursor::fail(const std::string& message) const {
    // Blames the token not yet taken, so call this before next() moves past the culprit.
    throw Error(peek().loc, message);
}

void Cursor::skip_line_of(const Token& token) {
    while (!at_end() && peek().loc.file == token.loc.file && peek().logical_line == token.logical_line)
        next();
}

int64_t Cursor::expression() {
    m_condition = false;
    return binary(2);
}

int64_t Cursor::operand() {
    m_condition = false;
    // Starting one row tighter than '|' leaves that operator unread: for 1 | 2 this returns 1 and
    // the caller finds the '|'.
    return binary(k_xor_level);
}

int64_t Cursor::condition() {
    m_condition = true;
    int64_t v = binary(0);
    // Left set if binary() throws, which does not matter to a later call, as each of the three
    // entry points sets it anew.
    m_condition = false;
    return v;
}

int64_t Cursor::binary(int level) {
    if (level >= k_level_count)
        return unary();
    // Both sides are read at the next tighter row and the loop folds to the left: 10 - 4 - 3 gives
    // 6, then 3.
    int64_t left = binary(level + 1);
    for (;;) {
        const Level& l = k_levels[level];
        if (l.condition_only && !m_condition)
            return left;
        const char* op = nullptr;
        for (const char* candidate : l.ops)
            if (candidate && is_punct(candidate))
                op = candidate;
        if (op == nullptr)
            return left;
        const Token& at = next();
        int64_t right = binary(level + 1);
        std::string_view o = op;
        // The operator decides whether the 32 bits count as signed. Comparisons and division do
        // so: -7 / 2 gives -3, kept as 0xFFFFFFFD. >> shifts in zeros, and a shift by 32 or more
        // gives 0, where C++ leaves it undefined. Division runs in 64 bits because 0x80000000 / -1
        // would overflow 32; it wraps back to 0x80000000. The test for zero stands ahead of both /
        // and %.
        uint32_t a = static_cast<uint32_t>(left);
        uint32_t b = static_cast<uint32_t>(right);
        if (o == "||")
            left = (a || b) ? 1 : 0;
        else if (o == "&&")
            left = (a && b) ? 1 : 0;
        else if (o == "|")
            left = a | b;
        else if (o == "^")
            left = a ^ b;
        else if (o == "&")
            left = a & b;
        else if (o == "==")
            left = a == b;
        else if (o == "!=")
            left = a != b;
        else if (o == "<")
            left = static_cast<int32_t>(a) < static_cast<int32_t>(b);
        else if (o == ">")
            left = static_cast<int32_t>(a) > static_cast<int32_t>(b);
        else if (o == "<=")
            left = static_cast<int32_t>(a) <= static_cast<int32_t>(b);
        else if (o == ">=")
            left = static_cast<int32_t>(a) >= static_cast<int32_t>(b);
        else if (o == "<<")
            left = b >= 32 ? 0 : wrap(static_cast<int64_t>(a) << b);
        else if (o == ">>")
            left = b >= 32 ? 0 : a >> b;
        else if (o == "+")
            left = wrap(static_cast<int64_t>(a) + b);
        else if (o == "-")
            left = wrap(static_cast<int64_t>(a) - b);
        else if (o == "*")
            left = wrap(static_cast<int64_t>(a) * b);
        else if (b == 0)
            throw Error(at.loc, "division by zero");
        else if (o == "/")
            left = wrap(static_cast<int64_t>(static_cast<int32_t>(a)) / static_cast<int32_t>(b));
        else
            left = wrap(static_cast<int64_t>(static_cast<int32_t>(a)) % static_cast<int32_t>(b));
    }
}

int64_t Cursor::unary() {
    // A prefix operator takes the next operand only, so NOT 1 | 4 is (~1) | 4. The recursion lets
    // prefixes pile up, as in - ~ 5.
    if (accept_punct("-"))
        return wrap(-unary());
    if (accept_punct("+"))
        return unary();
    if (accept_punct("~") || accept_keyword("NOT"))
        return wrap(~unary());
    if (accept_punct("!"))
        return unary() == 0 ? 1 : 0;
    if (accept_punct("(")) {
        bool condition = m_condition;
        // Parentheses restart at the loosest row the mode allows, so even operand() evaluates a
        // '|' inside them: (1 | 2) gives 3.
        int64_t v = binary(condition ? 0 : 2);
        m_condition = condition;
        expect_punct(")", "to close the '('");
        return v;
    }
    const Token& t = peek();
    switch (t.kind) {
    case TokenKind::number:
        next();
        return wrap(t.value);
    case TokenKind::identifier:
        if (m_condition) {
            next();
            return 0;
        }
        if (t.via.empty() && is_script_keyword(t.text))
            fail("expected a number, found " + describe(t));
        if (t.via.empty() || t.via == t.text)
            fail("unknown symbol '" + t.text + "'");
        // fail() does not return, so no case runs on into the next. Nothing has been taken yet, so
        // the error points at the offending token itself.
        fail("unknown symbol '" + t.text + "' (in " + t.via + ")");
    case TokenKind::string:
        fail("expected a number, found the string " + t.text);
    case TokenKind::end:
        fail("expected a number, found the end of the file");
    default:
        fail("expected a number, found " + describe(t));
    }
}

} // namespace olza::rc
