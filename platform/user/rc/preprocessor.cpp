/*
 * Turns a script and the files it includes into one flat list of tokens. run() starts process() on
 * the script; process() hands lines that begin with # to directive() and other active tokens to
 * emit(), which replaces macros. An #include makes directive() call process() again, so macros and
 * output are shared by all files, while the stack of conditionals belongs to one file. Headers
 * contribute only through their directives. find() resolves includes here and data files for the
 * parser.
 */
#include "preprocessor.h"

#include "builtin_symbols.h"
#include "cursor.h"
#include "read_file.h"
#include "scanner.h"
#include "utf8.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace olza::rc {
namespace {

// The script is depth 0, so 32 levels of includes fit below it. The limit also stops a file that
// keeps including itself.
constexpr int k_max_include_depth = 32;

// C and C++ sources count as headers, in either case, so "RESOURCE.H" matches. process() drops
// their ordinary lines, because declarations are not resource statements; a file with another
// extension is read as script.
bool is_header(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".hxx" || ext == ".c" || ext == ".cc" ||
           ext == ".cpp" || ext == ".cxx";
}

std::string joined(const std::vector<Token>& tokens) {
    std::string text;
    for (const Token& t : tokens)
        text += (text.empty() ? "" : " ") + t.text;
    return text;
}

} // namespace

// Each built-in symbol becomes a macro whose body is one number token, so scripts can test,
// redefine or undefine it like their own. The mask keeps 32 bits: -1 is held as 0xFFFFFFFF.
Preprocessor::Preprocessor(std::vector<fs::path> include_dirs) : m_include_dirs(std::move(include_dirs)) {
    for (int i = 0; i < k_builtin_symbol_count; ++i) {
        Token t;
        t.kind = TokenKind::number;
        t.text = k_builtin_symbols[i].name;
        t.value = k_builtin_symbols[i].value & 0xFFFFFFFF;
        m_macros[t.text].body.push_back(t);
    }
}

std::vector<Token> Preprocessor::run(const fs::path& script) {
    m_out.clear();
    m_files.clear();
    process(script, false, 0, Location{std::make_shared<const std::string>(script.string()), 0});
    // The end token stands on the script's last line, for "the file ended" messages.
    Token end;
    end.kind = TokenKind::end;
    end.loc = Location{std::make_shared<const std::string>(script.string()), m_end_line};
    m_out.push_back(end);
    return std::move(m_out);
}

// Tries an absolute path as it stands, otherwise the folder of the file that holds the name and
// then the include folders in their given order; the first regular file wins. Backslashes become
// slashes, so "res\app.ico" also works where the backslash is no separator.
std::optional<fs::path> Preprocessor::find(const std::string& name, const Location& from) const {
    std::string portable = name;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    fs::path wanted(portable);
    std::error_code ec;
    if (wanted.is_absolute())
        return fs::is_regular_file(wanted, ec) ? std::optional(wanted) : std::nullopt;
    std::vector<fs::path> folders;
    if (from.file)
        folders.push_back(fs::path(*from.file).parent_path());
    folders.insert(folders.end(), m_include_dirs.begin(), m_include_dirs.end());
    for (const fs::path& folder : folders) {
        // Removes steps such as "a/../", so that different spellings give one path and m_once can
        // recognise the file.
        fs::path candidate = (folder / wanted).lexically_normal();
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

void Preprocessor::process(const fs::path& file, bool header, int depth, const Location& from) {
    if (m_once.count(file))
        return;
    std::string text;
    if (!read_file(file, text))
        throw Error(from, "cannot read '" + file.string() + "'");
    m_files.push_back(file);
    Scanner scanner(std::move(text), std::make_shared<const std::string>(file.string()));
    std::vector<Conditional> stack;
    std::vector<std::string> expanding;
    while (scanner.skip_space(false)) {
        // Comes before the test for skipped regions, because #else and #endif must still be seen
        // there.
        if (scanner.peek() == '#' && scanner.at_line_start()) {
            directive(scanner, file, header, depth, stack);
            continue;
        }
        if (header || !active(stack)) {
            scanner.skip_line();
            continue;
        }
        emit(scanner.next(), m_out, expanding);
    }
    // The stack is local to this call, so each file has to close the conditionals it opens.
    if (!stack.empty())
        throw Error(stack.back().where, "#if without #endif");
    // Included files must not set this, as the end token belongs to the script.
    if (depth == 0)
        m_end_line = scanner.here().line;
}

std::vector<Token> Preprocessor::line_tokens(Scanner& scanner) {
    std::vector<Token> tokens;
    while (scanner.skip_space(true))
        tokens.push_back(scanner.next());
    return tokens;
}

bool Preprocessor::evaluate_condition(std::vector<Token> tokens, const Location& where) {
    std::vector<Token> expanded;
    std::vector<std::string> expanding;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Resolved before macros are replaced, or the name would already have turned into its
        // value. In "defined(A)" with i at 0, name is 2 and i is left at 3, so the loop steps past
        // the closing bracket.
        if (t.kind == TokenKind::identifier && t.text == "defined") {
            bool paren = i + 1 < tokens.size() && tokens[i + 1].text == "(";
            size_t name = i + (paren ? 2 : 1);
            if (name >= tokens.size() || tokens[name].kind != TokenKind::identifier ||
                (paren && (name + 1 >= tokens.size() || tokens[name + 1].text != ")")))
                throw Error(where, "'defined' needs a name");
            Token v = t;
            v.kind = TokenKind::number;
            v.value = m_macros.count(tokens[name].text) ? 1 : 0;
            expanded.push_back(v);
            i = name + (paren ? 1 : 0);
            continue;
        }
        emit(t, expanded, expanding);
    }
    if (expanded.empty())
        throw Error(where, "#if without a condition");
    Token end;
    end.loc = where;
    expanded.push_back(end);
    Cursor cursor(expanded);
    int64_t value = cursor.condition();
    if (!cursor.at_end())
        throw Error(where, "unexpected " + describe(cursor.peek()) + " in the condition");
    return value != 0;
}

void Preprocessor::directive(Scanner& scanner, const fs::path& file, bool, int depth,
                             std::vector<Conditional>& stack) {
    Location where = scanner.here();
    scanner.next(); // '#'
    if (!scanner.skip_space(true))
        return; // a lone '#'
    char first = scanner.peek();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_')) {
        // Not a directive name; lines of skipped regions may hold anything.
        if (active(stack))
            throw Error(where, "unknown directive '#" + scanner.next().text + "'");
        scanner.skip_line();
        return;
    }
    Token name = scanner.next();
    const std::string& d = name.text;
    bool on = active(stack);

    if (d == "if" || d == "ifdef" || d == "ifndef") {
        bool value = false;
        // Inside a skipped region the condition is not evaluated, so a faulty one there raises no
        // error.
        if (on) {
            std::vector<Token> tokens = line_tokens(scanner);
            if (d == "if") {
                value = evaluate_condition(tokens, where);
            } else {
                if (tokens.size() != 1 || tokens[0].kind != TokenKind::identifier)
                    throw Error(where, "#" + d + " needs one name");
                // The count is 0 or 1, so #ifdef wants 1 and #ifndef wants 0.
                value = m_macros.count(tokens[0].text) == (d == "ifdef" ? 1u : 0u);
            }
        } else {
            scanner.skip_line();
        }
        // Pushed in skipped regions too, so that each #endif meets its own #if. The third value,
        // taken, records that a branch was chosen: with "#if 0", "#elif 1" and "#else" the active
        // flag goes false, true, false.
        stack.push_back({on, on && value, on && value, false, where});
        return;
    }
    if (d == "elif" || d == "else" || d == "endif") {
        if (stack.empty())
            throw Error(where, "#" + d + " without #if");
        Conditional& c = stack.back();
        if (d == "endif") {
            // From here on c refers to a removed entry and must not be used.
            stack.pop_back();
        } else if (c.else_seen) {
            throw Error(where, "#" + d + " after #else");
        } else if (d == "else") {
            c.else_seen = true;
            c.active = c.parent_active && !c.taken;
            c.taken = true;
        } else if (c.parent_active && !c.taken) {
            // Reached only while no branch has been chosen; later #elif conditions are not
            // evaluated at all.
            bool value = evaluate_condition(line_tokens(scanner), where);
            c.active = value;
            c.taken = value;
        } else {
            c.active = false;
        }
        scanner.skip_line();
        return;
    }
    // The directives below change state or raise errors, so none of them may run in a skipped
    // region.
    if (!on) {
        scanner.skip_line();
        return;
    }

    if (d == "define") {
        if (!scanner.skip_space(true))
            throw Error(where, "#define without a name");
        Token macro = scanner.next();
        if (macro.kind != TokenKind::identifier)
            throw Error(where, "#define needs a name, found " + describe(macro));
        Macro m;
        // No space is skipped before this test: "#define F(x)" is function-like, while "#define F
        // (1)" has the body "(1)".
        if (scanner.peek() == '(') {
            // Function-like: kept only so that using it fails clearly.
            m.function_like = true;
            scanner.skip_line();
        } else {
            m.body = line_tokens(scanner);
        }
        // A second #define of the same name replaces the first without an error.
        m_macros[macro.text] = std::move(m);
    } else if (d == "undef") {
        std::vector<Token> tokens = line_tokens(scanner);
        if (tokens.size() != 1 || tokens[0].kind != TokenKind::identifier)
            throw Error(where, "#undef needs one name");
        m_macros.erase(tokens[0].text);
    } else if (d == "include") {
        std::vector<Token> tokens = line_tokens(scanner);
        if (!tokens.empty() && tokens[0].text == "<")
            return; // a system header: its constants are predefined
        if (tokens.size() != 1 || tokens[0].kind != TokenKind::string)
            throw Error(where, "#include needs a file name in quotes");
        std::string include = encode_utf8(tokens[0].str);
        auto found = find(include, where);
        if (!found)
            throw Error(where, "cannot find include file '" + include + "'");
        if (depth + 1 > k_max_include_depth)
            throw Error(where, "includes are nested too deeply");
        // Runs to the end of the included file before returning, so its macros are known on the
        // next line here.
        process(*found, is_header(*found), depth + 1, where);
    } else if (d == "pragma") {
        std::vector<Token> tokens = line_tokens(scanner);
        if (!tokens.empty() && tokens[0].text == "once")
            m_once.insert(file);
    } else if (d == "error") {
        throw Error(where, "#error " + joined(line_tokens(scanner)));
    } else if (d == "line") {
        scanner.skip_line();
    } else {
        throw Error(where, "unknown directive '#" + d + "'");
    }
}

// Appends the token to out or, if it names a macro, the expansion of its body. The list expanding
// holds the macros being replaced; a name found in it passes unchanged. With A defined as B and B
// as A, the word A comes out as A instead of recursing forever.
void Preprocessor::emit(const Token& token, std::vector<Token>& out,
                        std::vector<std::string>& expanding) const {
    if (token.kind == TokenKind::identifier) {
        auto it = m_macros.find(token.text);
        if (it != m_macros.end() &&
            std::find(expanding.begin(), expanding.end(), token.text) == expanding.end()) {
            if (it->second.function_like)
                throw Error(token.loc,
                            "macro '" + token.text + "' takes arguments, which scripts cannot use");
            expanding.push_back(token.text);
            for (Token t : it->second.body) {
                // The copy takes the place and line of the use, so errors and line skipping refer
                // to the script and not to the #define.
                t.loc = token.loc;
                t.logical_line = token.logical_line;
                // Keeps the outermost name: if WIDTH is W and W is 10, the 10 from WIDTH carries
                // "WIDTH". The parser relies on via being empty for words written directly.
                t.via = token.via.empty() ? token.text : token.via;
                emit(t, out, expanding);
            }
            expanding.pop_back();
            return;
        }
    }
    out.push_back(token);
}

} // namespace olza::rc
