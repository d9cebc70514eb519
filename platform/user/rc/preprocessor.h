#pragma once
// The C preprocessor as far as resource scripts need it: #include, object-like #define and
// #undef, #if/#ifdef/#ifndef/#elif/#else/#endif with defined(), #pragma once; #error stops.
// Names defined as macros are replaced where they are used; the platform's own constants (styles,
// IDOK, ...) are predefined. Included headers (.h, .c, ...) contribute only their directives, as C
// declarations in them mean nothing to a script; #include <...> names system headers, whose
// constants are predefined, and is skipped.

#include "token.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace olza::rc {

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::filesystem::path> include_dirs);

    // The tokens of the script, ending with an end token.
    std::vector<Token> run(const std::filesystem::path& script);
    // Every file read, the script first (for the build's dependency list).
    const std::vector<std::filesystem::path>& files_read() const { return m_files; }
    // A file a script names: beside the file that names it, else in the include folders.
    std::optional<std::filesystem::path> find(const std::string& name, const Location& from) const;

private:
    struct Macro {
        std::vector<Token> body;
        bool function_like = false;
    };
    struct Conditional {
        bool parent_active;
        bool active;
        bool taken;
        bool else_seen;
        Location where;
    };

    void process(const std::filesystem::path& file, bool header, int depth, const Location& from);
    void directive(class Scanner& scanner, const std::filesystem::path& file, bool header, int depth,
                   std::vector<Conditional>& stack);
    bool active(const std::vector<Conditional>& stack) const { return stack.empty() || stack.back().active; }
    std::vector<Token> line_tokens(Scanner& scanner);
    bool evaluate_condition(std::vector<Token> tokens, const Location& where);
    void emit(const Token& token, std::vector<Token>& out, std::vector<std::string>& expanding) const;

    std::vector<std::filesystem::path> m_include_dirs;
    std::map<std::string, Macro> m_macros;
    std::vector<std::filesystem::path> m_files;
    std::set<std::filesystem::path> m_once;
    std::vector<Token> m_out;
    int m_end_line = 1;
};

} // namespace olza::rc
