/*
 * Reads DIALOG and DIALOGEX resources into Dialog records. dialog() takes the rectangle, then
 * option lines in whatever order they come up to BEGIN, and hands each statement of the body to
 * control(). That method finds the keyword in a table, which gives the default class, the style
 * bits and the layout of the operands. The helpers for numbers, texts and styles belong to the
 * same Parser and move its one cursor, so the order of calls is the grammar. A dialog reaches the
 * script only after its END was read and define() accepted its name.
 */
#include "parser_internal.h"

#include "platform/user/styles.h"

#include "utf8.h"

namespace olza::rc {
namespace {

// The control statements and what each stands for. Every control is also WS_CHILD | WS_VISIBLE;
// a style written in the script adds to these defaults, and NOT takes bits away.
struct ControlStatement {
    const char* keyword;
    const char16_t* class_name;
    uint32_t style;
    // Selects the operands control() reads: text_first wants a quoted text before the id, no_text
    // starts at the id, icon also takes a resource name or number and may leave out the size, and
    // generic has class and style between the id and the position.
    enum Shape { text_first, no_text, icon, generic } shape;
};

// For CONTROL the script supplies class and style, so control() overwrites the class taken from
// that row.
const ControlStatement k_statements[] = {
    {"LTEXT", u"Static", SS_LEFT | WS_GROUP, ControlStatement::text_first},
    {"RTEXT", u"Static", SS_RIGHT | WS_GROUP, ControlStatement::text_first},
    {"CTEXT", u"Static", SS_CENTER | WS_GROUP, ControlStatement::text_first},
    {"PUSHBUTTON", u"Button", BS_PUSHBUTTON | WS_TABSTOP, ControlStatement::text_first},
    {"DEFPUSHBUTTON", u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, ControlStatement::text_first},
    {"CHECKBOX", u"Button", BS_CHECKBOX | WS_TABSTOP, ControlStatement::text_first},
    {"AUTOCHECKBOX", u"Button", BS_AUTOCHECKBOX | WS_TABSTOP, ControlStatement::text_first},
    {"RADIOBUTTON", u"Button", BS_RADIOBUTTON | WS_TABSTOP, ControlStatement::text_first},
    {"AUTORADIOBUTTON", u"Button", BS_AUTORADIOBUTTON | WS_TABSTOP, ControlStatement::text_first},
    {"STATE3", u"Button", BS_3STATE | WS_TABSTOP, ControlStatement::text_first},
    {"AUTO3STATE", u"Button", BS_AUTO3STATE | WS_TABSTOP, ControlStatement::text_first},
    {"GROUPBOX", u"Button", BS_GROUPBOX, ControlStatement::text_first},
    {"EDITTEXT", u"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, ControlStatement::no_text},
    // The device has no CBS_SIMPLE combo boxes; its resource compiler makes a drop-down one.
    {"COMBOBOX", u"ComboBox", CBS_DROPDOWN | WS_TABSTOP, ControlStatement::no_text},
    {"LISTBOX", u"ListBox", LBS_NOTIFY | WS_BORDER, ControlStatement::no_text},
    {"SCROLLBAR", u"ScrollBar", SBS_HORZ, ControlStatement::no_text},
    {"ICON", u"Static", SS_ICON, ControlStatement::icon},
    {"CONTROL", u"", 0, ControlStatement::generic},
};

// The predefined classes by their usual spelling, whatever case the script uses.
const char16_t* const k_classes[] = {u"Button", u"Edit", u"Static", u"ListBox", u"ScrollBar", u"ComboBox"};

// Compares without regard to ASCII case and returns the table's spelling, so "BUTTON" becomes
// "Button". Any other name is a custom class and comes back exactly as written.
std::u16string canonical_class(const std::u16string& name) {
    std::u16string upper = upper_ascii(name);
    for (const char16_t* c : k_classes)
        if (upper_ascii(c) == upper)
            return c;
    return name;
}

} // namespace

void Parser::dialog(const Name& name, const Token& keyword, bool extended) {
    // Filled locally, so an error half way through leaves no partial dialog in the script.
    Dialog d;
    d.name = name;
    d.where = keyword.loc;
    d.extended = extended;
    skip_memory_options();
    d.x = coordinate("x");
    comma("after x");
    d.y = coordinate("y");
    comma("after y");
    d.cx = coordinate("width");
    comma("after the width");
    d.cy = coordinate("height");
    if (extended && m_in.accept_punct(","))
        d.help_id = number32("as the help id");

    // CAPTION and FONT are only noted in the loop, because STYLE assigns d.style as a whole; a bit
    // set at once would be lost if STYLE came on a later line.
    bool style_given = false;
    bool caption = false;
    bool font = false;
    for (;;) {
        if (m_in.accept_keyword("STYLE")) {
            // Starts from 0, so a written STYLE replaces the pop-up default instead of adding to
            // it.
            d.style = style_list(0);
            style_given = true;
        } else if (m_in.accept_keyword("EXSTYLE")) {
            d.exstyle = style_list(0);
        } else if (m_in.accept_keyword("CAPTION")) {
            d.caption = text("after CAPTION");
            caption = true;
        } else if (m_in.accept_keyword("FONT")) {
            dialog_font(d);
            font = true;
        } else if (m_in.accept_keyword("CLASS")) {
            // A quoted class is kept by name; anything else must be a number and is kept as an id.
            if (m_in.peek().kind == TokenKind::string)
                d.window_class.name = canonical_class(m_in.next().str);
            else
                d.window_class.id = id("dialog class");
        } else if (m_in.accept_keyword("MENU")) {
            d.menu = name_or_number("dialog's menu");
        } else if (m_in.is_keyword("LANGUAGE") || m_in.is_keyword("CHARACTERISTICS") ||
                   m_in.is_keyword("VERSION")) {
            skip_option_lines();
        } else if (m_in.is_begin()) {
            break;
        } else {
            m_in.fail(
                "expected BEGIN or a dialog option (STYLE, EXSTYLE, CAPTION, FONT, CLASS, MENU), found " +
                describe(m_in.peek()));
        }
    }
    // Without STYLE a dialog is a pop-up with a border and a system menu; CAPTION brings the
    // title bar and FONT the flag that says the template names a font.
    if (!style_given)
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    // Applies to a written style too: STYLE WS_CHILD with a CAPTION line gives WS_CHILD |
    // WS_CAPTION.
    if (caption)
        d.style |= WS_CAPTION;
    if (font)
        d.style |= DS_SETFONT;

    Token begin = m_in.next();
    for (;;) {
        // Tested on every round, as a body without END would otherwise never leave the loop.
        if (m_in.at_end())
            unterminated(begin);
        if (m_in.is_end()) {
            m_in.next();
            break;
        }
        control(d, begin);
    }
    // Throws on a duplicate, so it has to come before the dialog is stored.
    define(Name{{}, k_rt_dialog}, name, keyword.loc);
    m_script.dialogs.push_back(std::move(d));
}

void Parser::dialog_font(Dialog& d) {
    Location at = m_in.peek().loc;
    uint32_t size = number32("as the font size");
    // The limit keeps the cast to 16 bits below exact. A negative size is caught as well: -1
    // arrives as 4294967295.
    if (size == 0 || size > 0xFFFF)
        throw Error(at, "font size " + std::to_string(size) + " is out of range");
    d.font_size = static_cast<uint16_t>(size);
    comma("after the font size");
    d.font_face = text("for the font face");
    // The remaining values are optional but positional: the character set can only follow an
    // italic flag, which can only follow a weight.
    if (!m_in.is_punct(","))
        return;
    if (!d.extended)
        m_in.fail("FONT takes a weight, italic and character set only in DIALOGEX");
    m_in.next();
    d.font_weight = static_cast<uint16_t>(number32("as the font weight"));
    if (m_in.accept_punct(","))
        d.font_italic = number32("as the italic flag") ? 1 : 0;
    if (m_in.accept_punct(","))
        d.font_charset = static_cast<uint8_t>(number32("as the character set"));
}

// Reads one statement of the body and appends it to d.controls. The token begin serves only the
// error messages, which point back to the block that may lack its END.
void Parser::control(Dialog& d, const Token& begin) {
    const Token keyword = m_in.peek();
    const ControlStatement* statement = nullptr;
    // The field via names the macro a token came from. It must be empty here, so a word produced
    // by a macro is never taken for a control statement.
    if (keyword.kind == TokenKind::identifier && keyword.via.empty())
        for (const ControlStatement& s : k_statements)
            if (m_in.is_keyword(s.keyword))
                statement = &s;
    if (statement == nullptr) {
        std::string hint =
            " (is the END of the BEGIN at line " + std::to_string(begin.loc.line) + " missing?)";
        if (keyword.kind == TokenKind::identifier && keyword.via.empty())
            m_in.fail("unknown control statement '" + keyword.text + "'" + hint);
        m_in.fail("expected a control statement or END, found " + describe(keyword) + hint);
    }
    m_in.next();

    Control c;
    c.class_name = statement->class_name;
    // The bits a written style starts from. For AUTOCHECKBOX they include WS_TABSTOP, so "NOT
    // WS_TABSTOP" in the script can take it away again.
    uint32_t base = WS_CHILD | WS_VISIBLE | statement->style;
    if (statement->shape != ControlStatement::no_text) {
        const Token& t = m_in.peek();
        if (t.kind == TokenKind::string) {
            c.text.name = t.str;
            m_in.next();
        } else if (statement->shape == ControlStatement::icon ||
                   statement->shape == ControlStatement::generic) {
            // An icon or a bitmap by its resource name or number.
            c.text = name_or_number("control's icon");
        } else {
            m_in.fail("expected the control's text in quotes, found " + describe(t));
        }
        comma("after the control's text");
    }
    c.id = id("control id");
    comma("after the control id");
    if (statement->shape == ControlStatement::generic) {
        const Token& cls = m_in.peek();
        // The class may be quoted or a bare word, and both go through the same spelling table.
        if (cls.kind == TokenKind::string)
            c.class_name = canonical_class(cls.str);
        else if (cls.kind == TokenKind::identifier && cls.via.empty())
            c.class_name = canonical_class(std::u16string(cls.text.begin(), cls.text.end()));
        else
            m_in.fail("expected the control's class, found " + describe(cls));
        if (c.class_name.empty())
            m_in.fail("the control's class cannot be empty");
        m_in.next();
        comma("after the class");
        // CONTROL must give its style here, before the position; the other statements may give one
        // after the rectangle.
        c.style = style_list(base);
        comma("after the style");
    }
    c.x = coordinate("x");
    comma("after x");
    c.y = coordinate("y");
    // An icon may stop after y, and then cx and cy keep their initial values. A comma after y
    // always starts the size, so a style for an icon needs width and height before it.
    if (statement->shape == ControlStatement::icon) {
        if (m_in.accept_punct(",")) {
            c.cx = coordinate("width");
            comma("after the width");
            c.cy = coordinate("height");
        }
    } else {
        comma("after y");
        c.cx = coordinate("width");
        comma("after the width");
        c.cy = coordinate("height");
    }
    if (statement->shape != ControlStatement::generic) {
        c.style = base;
        // Without a further comma the defaults stand, and no extended style or help id can follow.
        if (!m_in.accept_punct(",")) {
            d.controls.push_back(std::move(c));
            return;
        }
        c.style = style_list(base);
    }
    if (m_in.accept_punct(",")) {
        c.exstyle = style_list(0);
        if (m_in.accept_punct(","))
            c.help_id = number32("as the help id");
    }
    d.controls.push_back(std::move(c));
}

} // namespace olza::rc
