#pragma once
// Private to the parser: one Parser walks the tokens of a script; its statements are split over
// parser.cpp (resources, strings, data), parse_dialog.cpp and parse_menu.cpp.

#include "cursor.h"
#include "preprocessor.h"
#include "script.h"

#include <map>
#include <string_view>
#include <utility>

namespace olza::rc {

class Parser {
public:
    Parser(const std::vector<Token>& tokens, const Preprocessor& preprocessor, Script& script);
    void parse();

private:
    // parser.cpp
    void resource();
    void string_table(const Token& keyword);
    void file_resource(const Name& name, const Token& type);
    void inline_data(const Name& name, const Token& type);
    void skip_versioninfo(const Token& keyword);
    void skip_memory_options();
    void skip_option_lines();
    void define(const Name& type, const Name& name, const Location& where);

    // parse_dialog.cpp
    void dialog(const Name& name, const Token& keyword, bool extended);
    void dialog_font(Dialog& dialog);
    void control(Dialog& dialog, const Token& begin);

    // parse_menu.cpp
    void menu(const Name& name, const Token& keyword);
    void menu_items(std::vector<MenuItem>& items, const Token& begin, int depth);
    uint32_t menu_options(bool after_comma);

    // Values, each naming what it reads for the error message.
    std::u16string text(std::string_view what);
    Name name_or_number(std::string_view what);
    uint16_t id(std::string_view what);
    int16_t coordinate(std::string_view what);
    uint32_t number32(std::string_view what);
    uint32_t style_list(uint32_t start);
    void comma(std::string_view after);
    [[noreturn]] void unterminated(const Token& begin) const;

    Cursor m_in;
    const Preprocessor& m_preprocessor;
    Script& m_script;
    std::map<std::pair<Name, Name>, Location> m_defined;
};

std::string name_text(const Name& name);
std::u16string upper_ascii(std::u16string text);

} // namespace olza::rc
