// The survey library's dialogs and menu, read back through the run-time calls and compared with
// values worked out by hand from survey.rc: the styles each statement gives by default, NOT,
// symbols from resource.h, Japanese text.

#include "resource_test.h"

#include "platform/core/constants.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/menutemplate.h"
#include "platform/user/resource.h"
#include "platform/user/styles.h"

#include <string>
#include <vector>

namespace olza::test {
namespace {

using DialogTemplateTest = ResourceTest;

// Every row of k_controls starts from these two styles and adds the bits of its own statement.
constexpr DWORD child = WS_CHILD | WS_VISIBLE;

// One expected control. The rows are matched to the template's controls by position, so a
// statement added to the script needs its row at the same place. The statement field takes no part
// in the comparison; it only labels a failure.
struct ControlCase {
    const char* statement;
    const char16_t* class_name;
    const char16_t* text;
    // Nonzero only in the ICON row, where the control's text is resource id 103 and the characters
    // are empty.
    WORD text_id;
    // 0xFFFF is -1 cut to a WORD, that is 65536 - 1 = 65535; the LTEXT and RTEXT rows have it.
    WORD id;
    // Compared as a whole, so a default bit that NOT should have removed fails the row just as a
    // missing bit does. The row with NOT WS_BORDER, for instance, keeps WS_TABSTOP but expects no
    // border.
    DWORD style;
    DWORD exstyle;
    SHORT x, y, cx, cy;
};

// In script order.
const ControlCase k_controls[] = {
    {"LTEXT", u"Static", u"器械高", 0, 0xFFFF, child | SS_LEFT | WS_GROUP, 0, 8, 8, 48, 12},
    {"EDITTEXT ES_RIGHT | ES_AUTOHSCROLL", u"Edit", u"", 0, 1001,
     child | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 0, 60, 8, 92, 12},
    {"RTEXT", u"Static", u"目標高", 0, 0xFFFF, child | SS_RIGHT | WS_GROUP, 0, 8, 24, 48, 12},
    {"EDITTEXT NOT WS_BORDER", u"Edit", u"", 0, 1002, child | WS_TABSTOP | ES_RIGHT, WS_EX_CLIENTEDGE, 60, 24,
     92, 12},
    {"CTEXT", u"Static", u"観測", 0, 1003, child | SS_CENTER | WS_GROUP, 0, 8, 40, 144, 8},
    {"GROUPBOX", u"Button", u"モード", 0, 1004, child | BS_GROUPBOX, 0, 4, 52, 152, 52},
    {"AUTORADIOBUTTON WS_GROUP", u"Button", u"単", 0, 1005,
     child | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 12, 64, 40, 12},
    {"RADIOBUTTON", u"Button", u"連続", 0, 1006, child | BS_RADIOBUTTON | WS_TABSTOP, 0, 56, 64, 40, 12},
    {"AUTOCHECKBOX", u"Button", u"記録", 0, 1007, child | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 12, 76, 40, 12},
    {"CHECKBOX", u"Button", u"確認", 0, 1008, child | BS_CHECKBOX | WS_TABSTOP, 0, 56, 76, 40, 12},
    {"STATE3", u"Button", u"補正", 0, 1009, child | BS_3STATE | WS_TABSTOP, 0, 100, 64, 48, 12},
    {"AUTO3STATE", u"Button", u"自動", 0, 1010, child | BS_AUTO3STATE | WS_TABSTOP, 0, 100, 76, 48, 12},
    {"PUSHBUTTON NOT WS_TABSTOP", u"Button", u"詳細...", 0, 1011, child | BS_PUSHBUTTON, 0, 12, 88, 40, 12},
    {"COMBOBOX CBS_DROPDOWNLIST | WS_VSCROLL", u"ComboBox", u"", 0, 1012,
     child | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0, 8, 108, 92, 60},
    {"ICON by id", u"Static", u"", 103, 1013, child | SS_ICON, 0, 132, 108, 0, 0},
    {"LISTBOX LBS_SORT | WS_VSCROLL", u"ListBox", u"", 0, 1014,
     child | LBS_NOTIFY | WS_BORDER | LBS_SORT | WS_VSCROLL, 0, 8, 124, 144, 32},
    {"SCROLLBAR", u"ScrollBar", u"", 0, 1015, child | SBS_HORZ, 0, 8, 160, 144, 8},
    {"CONTROL of another class", u"msctls_progress32", u"進捗", 0, 1016, child | WS_BORDER, 0, 8, 172, 96, 8},
    {"CONTROL \"button\"", u"Button", u"Tap", 0, 0x3F9, child | BS_AUTOCHECKBOX | WS_TABSTOP,
     WS_EX_STATICEDGE, 108, 172, 44, 8},
    {"DEFPUSHBUTTON", u"Button", u"OK", 0, IDOK, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 60, 184, 44, 12},
    {"PUSHBUTTON", u"Button", u"キャンセル", 0, IDCANCEL, child | BS_PUSHBUTTON | WS_TABSTOP, 0, 108, 184, 44,
     12},
};

// Checks the fields of the dialog itself; its controls have their own test below. The lookup is
// done with ASSERT because everything after it reads through the pointer.
TEST_F(DialogTemplateTest, DialogexHeaderHoldsStyleFontCaptionAndMenu) {
    Library survey(u"rctest_survey");
    ASSERT_NE(survey.get(), nullptr);
    const DialogTemplate* d = find_dialog_template(survey.get(), 100);
    ASSERT_NE(d, nullptr);
    // Set for this dialog and clear for the plain one named Setup, so it tells the two kinds of
    // statement apart.
    EXPECT_TRUE(d->extended);
    // FONT adds DS_SETFONT to the style written.
    EXPECT_EQ(d->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
    EXPECT_EQ(d->exstyle, WS_EX_CAPTIONOKBTN);
    EXPECT_EQ(d->x, 0);
    EXPECT_EQ(d->y, 0);
    EXPECT_EQ(d->cx, 160);
    EXPECT_EQ(d->cy, 200);
    EXPECT_EQ(d->caption, u"器械点");
    EXPECT_EQ(d->font_size, 9);
    EXPECT_EQ(d->font_face, u"ＭＳ ゴシック");
    EXPECT_EQ(d->font_weight, 400);
    EXPECT_EQ(d->font_italic, 0);
    EXPECT_EQ(d->font_charset, 0x80);
    // The menu can be given by number or by name, so the kind is checked before the number. 101 is
    // the menu that the menu test reads.
    EXPECT_TRUE(d->menu.by_id());
    EXPECT_EQ(d->menu.id, 101);
    EXPECT_TRUE(d->window_class.empty());
    // Views of terminated literals: data() can go to CreateWindow as it is.
    EXPECT_EQ(d->caption.data()[d->caption.size()], u'\0');
}

// Walks the template's controls and k_controls in step, one index for both. SCOPED_TRACE names the
// statement, since the loop's checks share the same source lines for every row.
TEST_F(DialogTemplateTest, EveryControlStatementGetsItsClassDefaultStyleAndPlace) {
    Library survey(u"rctest_survey");
    // Passes the id as a resource name, where the header test passes a plain number; both forms
    // must reach dialog 100.
    const DialogTemplate* d = find_dialog_template(survey.get(), MAKEINTRESOURCE(100));
    ASSERT_NE(d, nullptr);
    auto controls = d->controls();
    // Has to stop the test on a mismatch: with more controls than rows, the loop would read past
    // the end of k_controls.
    ASSERT_EQ(controls.size(), std::size(k_controls));
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlCase& want = k_controls[i];
        const DialogControl& c = controls[i];
        SCOPED_TRACE(want.statement);
        EXPECT_EQ(c.class_name, want.class_name);
        EXPECT_EQ(c.text.name, want.text);
        EXPECT_EQ(c.text.id, want.text_id);
        EXPECT_EQ(c.id, want.id);
        // The message repeats both values in hex, where a single differing style bit is easy to
        // spot.
        EXPECT_EQ(c.style, want.style) << std::hex << c.style << " != " << want.style;
        EXPECT_EQ(c.exstyle, want.exstyle);
        EXPECT_EQ(c.x, want.x);
        EXPECT_EQ(c.y, want.y);
        EXPECT_EQ(c.cx, want.cx);
        EXPECT_EQ(c.cy, want.cy);
        // Reads one unit past the end of the view, which is allowed only because the view covers a
        // literal with its terminator.
        EXPECT_EQ(c.class_name.data()[c.class_name.size()], u'\0');
    }
}

// A DIALOG without STYLE is a pop-up with a border and a system menu; CAPTION adds the title
// bar. A name is found without regard to case and without FONT there is no font.
TEST_F(DialogTemplateTest, PlainDialogByNameGetsTheDefaultStyle) {
    Library survey(u"rctest_survey");
    // All three spellings must find the one template, whose caption keeps the spelling Setup.
    for (const char16_t* name : {u"Setup", u"SETUP", u"setup"}) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
        const DialogTemplate* d = find_dialog_template(survey.get(), name);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->extended);
        // In Win32 WS_CAPTION already includes the WS_BORDER bit, so the two overlap here.
        // DS_SETFONT is absent because the dialog names no font.
        EXPECT_EQ(d->style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION);
        EXPECT_EQ(d->x, 10);
        EXPECT_EQ(d->y, 20);
        EXPECT_EQ(d->caption, u"Setup");
        // Size 0 together with an empty face is how a template says that it has no font.
        EXPECT_EQ(d->font_size, 0);
        EXPECT_TRUE(d->font_face.empty());
        // Guards the index on the next line, which needs at least one control.
        ASSERT_EQ(d->controls().size(), 1u);
        EXPECT_EQ(d->controls()[0].id, 0xFFFF);
    }
}

// Compares pointers, not contents: the list must hold the very templates that the lookups return,
// with dialog 100 ahead of Setup.
TEST_F(DialogTemplateTest, AllTemplatesOfAModuleInScriptOrder) {
    Library survey(u"rctest_survey");
    auto all = all_dialog_templates(survey.get());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], find_dialog_template(survey.get(), 100));
    EXPECT_EQ(all[1], find_dialog_template(survey.get(), u"SETUP"));
}

// An unknown dialog is the documented failure for the caller and a line naming the dialog and
// the module on the diagnostic output.
TEST_F(DialogTemplateTest, UnknownDialogFailsClearly) {
    Library survey(u"rctest_survey");
    std::u16string log;
    // Appends each piece of output, so the searches below do not depend on how a message is split
    // into calls.
    set_debug_sink([&](std::u16string_view text) { log += text; });

    // A marker value, so that the code read afterwards must have been set by this lookup and
    // cannot be left over from an earlier call.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(find_dialog_template(survey.get(), 999), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // A numbered dialog appears in the message as a bare number; a named one, further down,
    // appears in quotes.
    EXPECT_NE(log.find(u"dialog 999 not found in "), std::u16string::npos) << testing::PrintToString(log);
    // The module is named by its file, with the extension that the name given to Library leaves
    // out.
    EXPECT_NE(log.find(u"rctest_survey.dll"), std::u16string::npos) << testing::PrintToString(log);

    // Empties the log so that the next search sees only what the lookup by name writes.
    log.clear();
    SetLastError(0xdeadbeef);
    EXPECT_EQ(find_dialog_template(survey.get(), u"NoSuchDialog"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_NE(log.find(u"dialog \"NoSuchDialog\" not found"), std::u16string::npos)
        << testing::PrintToString(log);
}

// Descends from the bar into each popup through items(). Flags are compared whole, so an option
// that leaks from one item to another is caught, and each size is asserted before its items are
// indexed.
TEST_F(DialogTemplateTest, MenuIsATreeWithTheOptionsAsFlags) {
    Library survey(u"rctest_survey");
    const MenuTemplate* m = find_menu_template(survey.get(), MAKEINTRESOURCE(101));
    ASSERT_NE(m, nullptr);
    auto bar = m->items();
    ASSERT_EQ(bar.size(), 2u);

    EXPECT_EQ(bar[0].text, u"ファイル(&F)");
    // A popup with no options carries MF_POPUP and nothing else.
    EXPECT_EQ(bar[0].flags, MF_POPUP);
    auto file = bar[0].items();
    ASSERT_EQ(file.size(), 4u);
    // The ampersand and the tab stay in the text as characters; the shortcut after the tab is not
    // split off.
    EXPECT_EQ(file[0].text, u"開く(&O)\tCtrl+O");
    EXPECT_EQ(file[0].id, 32771);
    // MF_STRING is 0 in Win32, so this says that an ordinary item has no flag set.
    EXPECT_EQ(file[0].flags, MF_STRING);
    EXPECT_TRUE(file[1].text.empty());
    // The flag is what marks a separator; its text is merely empty.
    EXPECT_EQ(file[1].flags, MF_SEPARATOR);
    EXPECT_EQ(file[2].text, u"保存");
    EXPECT_EQ(file[2].id, 32772);
    EXPECT_EQ(file[2].flags, MF_GRAYED);
    EXPECT_EQ(file[3].text, u"表示");
    EXPECT_EQ(file[3].flags, MF_POPUP);
    auto view = file[3].items();
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view[0].text, u"グリッド");
    EXPECT_EQ(view[0].id, 32773);
    EXPECT_EQ(view[0].flags, MF_CHECKED);
    EXPECT_EQ(view[1].id, 32774);
    // Two options on one item are combined into one value.
    EXPECT_EQ(view[1].flags, MF_DISABLED | MF_MENUBREAK);

    EXPECT_EQ(bar[1].text, u"ヘルプ");
    EXPECT_EQ(bar[1].flags, MF_POPUP | MF_HELP);
    ASSERT_EQ(bar[1].items().size(), 1u);
    EXPECT_EQ(bar[1].items()[0].text, u"情報");
    // ID_ABOUT is written as a sum in resource.h: WM_APP is 0x8000, and 32768 + 7 = 32775. A wrong
    // expansion of the macro would show here.
    EXPECT_EQ(bar[1].items()[0].id, 32775);

    // 102 exists in this module as a bitmap, yet ids count per type, so it is no menu. The module
    // does have a menu, 101, which is why the name and not the type is reported as missing.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(find_menu_template(survey.get(), MAKEINTRESOURCE(102)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

} // namespace
} // namespace olza::test
