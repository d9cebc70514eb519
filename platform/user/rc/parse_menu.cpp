/*
 * Reads a MENU resource into a tree of MenuItem records. menu() passes over the option lines,
 * requires BEGIN and leaves the body to menu_items(), which calls itself for each POPUP and
 * returns once it has consumed the END of its own block. menu_options() gathers the flag words
 * behind an item. The tree is registered and stored only after the outermost END.
 */
#include "parser_internal.h"

#include "platform/user/styles.h"

namespace olza::rc {
namespace {

// Bounds the recursion of menu_items(). The menu's own block is level 1, so up to 15 popups can
// sit inside one another.
constexpr int k_max_menu_depth = 16;

struct MenuOption {
    const char* keyword;
    uint32_t flag;
};

const MenuOption k_options[] = {
    {"CHECKED", MF_CHECKED},           {"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},
    {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP},
};

} // namespace

void Parser::menu(const Name& name, const Token& keyword) {
    Menu m;
    m.name = name;
    m.where = keyword.loc;
    skip_memory_options();
    skip_option_lines();
    if (!m_in.is_begin())
        m_in.fail("expected BEGIN after MENU, found " + describe(m_in.peek()));
    Token begin = m_in.next();
    menu_items(m.items, begin, 1);
    define(Name{{}, k_rt_menu}, name, keyword.loc);
    m_script.menus.push_back(std::move(m));
}

// Options follow the item, separated by commas or by spaces: MENUITEM "x", 1, CHECKED GRAYED.
uint32_t Parser::menu_options(bool after_comma) {
    // While after_comma is true an option must follow, so "CHECKED, GRAYED" and "CHECKED GRAYED"
    // give the same flags but a trailing comma is an error. Callers pass false because an item may
    // have no options at all.
    uint32_t flags = 0;
    for (;;) {
        const MenuOption* found = nullptr;
        for (const MenuOption& o : k_options)
            if (m_in.is_keyword(o.keyword))
                found = &o;
        if (found != nullptr) {
            m_in.next();
            flags |= found->flag;
            after_comma = false;
            continue;
        }
        if (after_comma)
            m_in.fail(
                "expected a menu option (CHECKED, GRAYED, INACTIVE, MENUBARBREAK, MENUBREAK, HELP), found " +
                describe(m_in.peek()));
        if (!m_in.accept_punct(","))
            return flags;
        after_comma = true;
    }
}

void Parser::menu_items(std::vector<MenuItem>& items, const Token& begin, int depth) {
    if (depth > k_max_menu_depth)
        throw Error(begin.loc, "menus are nested too deeply");
    for (;;) {
        if (m_in.at_end())
            unterminated(begin);
        if (m_in.is_end()) {
            m_in.next();
            return;
        }
        MenuItem item;
        if (m_in.accept_keyword("MENUITEM")) {
            if (m_in.accept_keyword("SEPARATOR")) {
                item.flags = MF_SEPARATOR;
            } else {
                item.text = text("for the menu item");
                comma("after the menu item's text");
                item.id = id("menu item id");
                item.flags = menu_options(false);
            }
        } else if (m_in.accept_keyword("POPUP")) {
            item.text = text("for the popup menu");
            item.flags = MF_POPUP | menu_options(false);
            if (!m_in.is_begin())
                m_in.fail("expected BEGIN after POPUP, found " + describe(m_in.peek()));
            // The popup's own BEGIN goes down with the call, so a missing END is reported against
            // the innermost open block.
            Token inner = m_in.next();
            menu_items(item.items, inner, depth + 1);
        } else {
            m_in.fail("expected MENUITEM, POPUP or END, found " + describe(m_in.peek()) +
                      " (is the END of the BEGIN at line " + std::to_string(begin.loc.line) + " missing?)");
        }
        items.push_back(std::move(item));
    }
}

} // namespace olza::rc
