/*
 * Turns a parsed resource script into the text of one C++ source. Generator appends constant
 * arrays and structs to a stream and, for each resource, files a table row through entry(). run()
 * fixes the order: the constants first, then the rows that take their addresses, then the table
 * and its registration object. Variable names are a prefix plus an index or block number, which
 * keeps them distinct in the output's unnamed namespace.
 */
#include "codegen.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace olza::rc {
namespace {

bool is_hex_digit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A UTF-16 literal that needs no particular source character set: printable ASCII as it is,
// everything else as \x escapes (the literal is split where a hex digit would continue one).
std::string u16_literal(std::u16string_view text) {
    // The length is passed along with the literal so that a zero unit inside the text does not end
    // the view. '?' is escaped although printable, as it could form a trigraph.
    std::string out = "std::u16string_view(u\"";
    bool after_escape = false;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\' && c != u'?') {
            // A \x escape takes in every hex digit after it, so U+00E9 followed by 'a' becomes
            // \x00E9" u"a, which the compiler joins again; a 'g' needs no split.
            if (after_escape && is_hex_digit(c))
                out += "\" u\"";
            out.push_back(static_cast<char>(c));
            after_escape = false;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%04X", static_cast<unsigned>(c));
            out += buf;
            after_escape = true;
        }
    }
    return out + "\", " + std::to_string(text.size()) + ")";
}

std::string name_init(const Name& name) {
    return "{.name = " + u16_literal(name.name) + ", .id = " + std::to_string(name.id) + "}";
}

std::string hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08Xu", v);
    return buf;
}

// Good for one run(): the stream and the rows only grow, so a second call would repeat the first
// output ahead of its own. The script is held by reference and must outlive the generator.
class Generator {
public:
    explicit Generator(const Script& script) : m_script(script) {}
    std::string run(const std::string& script_name);

private:
    void data(size_t index, const DataResource& d);
    void string_blocks();
    void dialog(size_t index, const Dialog& d);
    std::string menu_items(const std::vector<MenuItem>& items, const std::string& name);
    void entry(const Name& type, const Name& name, const std::string& data, const std::string& size);

    const Script& m_script;
    std::ostringstream m_out;
    // Rows wait here because the entries array can be written only after everything its rows point
    // to has been declared.
    std::vector<std::string> m_entries;
};

// data and size are C++ expressions, pasted in as they are: for the first dialog, "&dialog_0" and
// "sizeof dialog_0".
void Generator::entry(const Name& type, const Name& name, const std::string& data, const std::string& size) {
    m_entries.push_back("    {.type = " + name_init(type) + ",\n     .name = " + name_init(name) +
                        ",\n     .data = " + data + ",\n     .size = " + size + "},\n");
}

void Generator::data(size_t index, const DataResource& d) {
    std::string var = "data_" + std::to_string(index);
    // An empty resource still has an address; its size stays 0.
    m_out << "alignas(4) constexpr unsigned char " << var << "[] = {";
    if (d.bytes.empty())
        m_out << "0";
    // A line break goes before bytes 0, 24, 48 and so on. The cast makes a byte print as a number,
    // where a character type would print as a character.
    for (size_t i = 0; i < d.bytes.size(); ++i)
        m_out << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(d.bytes[i]) << ",";
    m_out << "\n};\n\n";
    // Counted from the script's bytes instead of with sizeof, which would give 1 for the
    // placeholder of an empty resource.
    std::string size = std::to_string(d.bytes.size());
    entry(d.type, d.name, var, size);
    // LoadIcon looks for the group; a lookup of the icon itself finds the same file.
    if (d.type.name.empty() && d.type.id == k_rt_group_icon)
        entry(Name{{}, k_rt_icon}, d.name, var, size);
}

void Generator::string_blocks() {
    // Blocks of 16 strings, block id / 16 + 1, each string a length and its units.
    std::map<uint16_t, std::vector<const std::u16string*>> blocks;
    for (const auto& [id, s] : m_script.strings) {
        // String 35 goes to block 3 (35 / 16 + 1), slot 3 (35 % 16). resize() fills a new block
        // with nulls and leaves one already in use alone, since that has its 16 slots.
        auto& block = blocks[static_cast<uint16_t>(id / 16 + 1)];
        block.resize(16, nullptr);
        block[id % 16] = &s.text;
    }
    for (const auto& [number, strings] : blocks) {
        std::string var = "strings_" + std::to_string(number);
        m_out << "constexpr char16_t " << var << "[] = {";
        // All 16 slots are written, an absent one as length 0. Nothing but the lengths tells where
        // a string starts, so a gap left out would shift the later ones.
        for (const std::u16string* s : strings) {
            size_t n = s ? s->size() : 0;
            m_out << "\n    " << n << ",";
            for (size_t i = 0; i < n; ++i)
                m_out << " " << static_cast<unsigned>((*s)[i]) << ",";
        }
        m_out << "\n};\n\n";
        entry(Name{{}, k_rt_string}, Name{{}, number}, var, "sizeof " + var);
    }
}

void Generator::dialog(size_t index, const Dialog& d) {
    std::string var = "dialog_" + std::to_string(index);
    // The array must precede the template that names it. With no controls none is written, because
    // C++ has no arrays of length zero, and control_data becomes nullptr.
    if (!d.controls.empty()) {
        m_out << "constexpr olza::DialogControl " << var << "_controls[] = {\n";
        for (const Control& c : d.controls) {
            m_out << "    {.class_name = " << u16_literal(c.class_name) << ",\n"
                  << "     .text = " << name_init(c.text) << ",\n"
                  << "     .id = " << c.id << ",\n"
                  << "     .style = " << hex32(c.style) << ",\n"
                  << "     .exstyle = " << hex32(c.exstyle) << ",\n"
                  << "     .help_id = " << c.help_id << "u,\n"
                  << "     .x = " << c.x << ",\n"
                  << "     .y = " << c.y << ",\n"
                  << "     .cx = " << c.cx << ",\n"
                  << "     .cy = " << c.cy << "},\n";
        }
        m_out << "};\n\n";
    }
    // Designated initializers must follow the order in which the struct declares its members; this
    // holds for the controls above as well.
    m_out << "constexpr olza::DialogTemplate " << var << " = {\n"
          << "    .extended = " << (d.extended ? "true" : "false") << ",\n"
          << "    .style = " << hex32(d.style) << ",\n"
          << "    .exstyle = " << hex32(d.exstyle) << ",\n"
          << "    .help_id = " << d.help_id << "u,\n"
          << "    .x = " << d.x << ",\n"
          << "    .y = " << d.y << ",\n"
          << "    .cx = " << d.cx << ",\n"
          << "    .cy = " << d.cy << ",\n"
          << "    .caption = " << u16_literal(d.caption) << ",\n"
          << "    .menu = " << name_init(d.menu) << ",\n"
          << "    .window_class = " << name_init(d.window_class) << ",\n"
          << "    .font_size = " << d.font_size << ",\n"
          << "    .font_face = " << u16_literal(d.font_face) << ",\n"
          << "    .font_weight = " << d.font_weight << ",\n"
          << "    .font_italic = " << static_cast<unsigned>(d.font_italic) << ",\n"
          << "    .font_charset = " << static_cast<unsigned>(d.font_charset) << ",\n"
          << "    .control_data = " << (d.controls.empty() ? "nullptr" : var + "_controls") << ",\n"
          << "    .control_count = " << d.controls.size() << ",\n"
          << "};\n\n";
    // sizeof covers the template struct alone; the controls are reached through its pointer.
    entry(Name{{}, k_rt_dialog}, d.name, "&" + var, "sizeof " + var);
}

// Emits the arrays of a menu's items, innermost first, and returns the array's name.
std::string Generator::menu_items(const std::vector<MenuItem>& items, const std::string& name) {
    // Runs parallel to items, with an empty string where there is no submenu. It must be complete
    // before the array below is opened, as each recursive call writes whole declarations to the
    // same stream. The submenu of item 2 in menu_0_items is named menu_0_items_2.
    std::vector<std::string> children;
    for (size_t i = 0; i < items.size(); ++i)
        children.push_back(items[i].items.empty()
                               ? std::string()
                               : menu_items(items[i].items, name + "_" + std::to_string(i)));
    m_out << "constexpr olza::MenuItemTemplate " << name << "[] = {\n";
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        m_out << "    {.text = " << u16_literal(item.text) << ", .id = " << item.id
              << ", .flags = " << hex32(item.flags)
              << ", .item_data = " << (children[i].empty() ? "nullptr" : children[i])
              << ", .item_count = " << item.items.size() << "},\n";
    }
    m_out << "};\n\n";
    return name;
}

std::string Generator::run(const std::string& script_name) {
    std::string quoted;
    for (char c : script_name)
        quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);

    m_out << "// Generated by olza-rc from " << script_name << "; edit the script, not this file.\n"
          << "#include \"platform/user/dlgtemplate.h\"\n"
          << "#include \"platform/user/menutemplate.h\"\n"
          << "#include \"platform/user/resource_table.h\"\n\n"
          << "#include <string_view>\n\n"
          << "namespace {\n\n";
    for (size_t i = 0; i < m_script.dialogs.size(); ++i)
        dialog(i, m_script.dialogs[i]);
    for (size_t i = 0; i < m_script.menus.size(); ++i) {
        const Menu& m = m_script.menus[i];
        std::string var = "menu_" + std::to_string(i);
        // An empty menu still gets its template and its table row, with a null item_data and a
        // count of 0.
        std::string items = m.items.empty() ? std::string() : menu_items(m.items, var + "_items");
        m_out << "constexpr olza::MenuTemplate " << var
              << " = {.item_data = " << (items.empty() ? "nullptr" : items)
              << ", .item_count = " << m.items.size() << "};\n\n";
        entry(Name{{}, k_rt_menu}, m.name, "&" + var, "sizeof " + var);
    }
    string_blocks();
    for (size_t i = 0; i < m_script.data.size(); ++i)
        data(i, m_script.data[i]);

    // A script without resources gives a source with no table and no registration, since an
    // entries array of length zero would not compile.
    if (m_entries.empty()) {
        m_out << "} // namespace\n";
        return m_out.str();
    }
    m_out << "constexpr olza::ResourceEntry entries[] = {\n";
    for (const std::string& e : m_entries)
        m_out << e;
    // The registration object comes last and is the only one written here that is not constexpr:
    // the table and what it points to are constants, ready before any constructor runs at load.
    m_out << "};\n\n"
          << "constexpr olza::ResourceTable table = {.entries = entries, .count = " << m_entries.size()
          << ", .script = \"" << quoted << "\"};\n\n"
          << "// Enters the table when the library is loaded; the registry finds the library from the\n"
          << "// table's address.\n"
          << "const olza::ResourceRegistration registration(&table);\n\n"
          << "} // namespace\n";
    return m_out.str();
}

} // namespace

std::string generate_source(const Script& script, const std::string& script_name) {
    return Generator(script).run(script_name);
}

} // namespace olza::rc
