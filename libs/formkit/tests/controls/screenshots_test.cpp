// Pictures of the sample dialog for people to look at: every kind of field, filled in, with
// the input-mode label; the hold menu open; the fields disabled.

#include "libs/formkit/tests/controls/fields_fixture.h"

namespace formkit_test {
namespace {

using ScreenshotTest = FieldsTest;

// Gives the combo box and the list their entries when the dialog starts, then drives the open
// dialog through typing, a pen hold and disabling, saving a picture at each stage. The checks only
// ask that each picture was saved; what it shows is left to the eye.
void fill(FieldsDialog& d) {
    d.m_combo.AddString(u"北側");
    d.m_combo.AddString(u"南側");
    for (const char16_t* text : {u"0", u"1", u"2"})
        d.m_list.AddString(text);
}

TEST_F(ScreenshotTest, SampleDialogWithEveryKindOfField) {
    ASSERT_EQ(JZaAppendNoName(12, u"BM-12"), 0);
    FieldsDialog dialog;
    dialog.m_on_init = fill;
    run_modal(dialog, [&](HWND dlg) {
        ASSERT_TRUE(dialog.m_linked);
        enter_text(item(dlg, IDC_DMS), u"123.4556");
        enter_text(item(dlg, IDC_NAME16), u"A-12");
        enter_text(item(dlg, IDC_PNO), u"12");
        enter_text(item(dlg, IDC_COMBO_STR), u"東側");
        focus(item(dlg, IDC_INT));
        ::SendMessage(dlg, WM_INPSTATE, 1, 0);
        EXPECT_FALSE(olza::testkit::save_screenshot("formkit_fields").empty());

        bool shot = false;
        RECT r{};
        ::GetWindowRect(item(dlg, IDC_PNO), &r);
        // Set before the pen goes down, because the menu opens while advance(500) runs. The
        // callback lifts the pen, takes the picture and closes the menu.
        olza::testkit::on_next_menu([&](HMENU) {
            olza::input_stylus_up((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            pump();
            shot = !olza::testkit::save_screenshot("formkit_hold_menu").empty();
            olza::testkit::close_menu();
        });
        olza::input_stylus_down((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        pump();
        advance(500);
        // Stays false if no menu opened, so this also proves that the hold brought one up.
        EXPECT_TRUE(shot);

        for (int id : {IDC_INT, IDC_DBL, IDC_DMS, IDC_NAME16, IDC_TEXT, IDC_PNO, IDC_PNM, IDC_COMBO_STR,
                       IDC_COMBO_LIST, IDC_COMBO_DBL})
            ::EnableWindow(item(dlg, id), FALSE);
        // Lets the fields repaint in their disabled look before the picture is taken.
        pump();
        EXPECT_FALSE(olza::testkit::save_screenshot("formkit_fields_disabled").empty());
    });
}

} // namespace
} // namespace formkit_test
