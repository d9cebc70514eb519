// TDialog: its run-time class seen from a derived screen, the command hold around the modal
// run, the input-state registration, colours, fonts, Enter as Tab, the input-mode label, the
// placement above the instrument status bar and the member message box.

#include "libs/formkit/tests/controls/fields_fixture.h"

#include "libs/formkit/input_mode_label.h"

#include "platform/mfc/data_exchange.h"
#include "platform/mfc/module_state.h"
#include "platform/screen/screen.h"
#include "platform/user/metrics.h"

namespace formkit_test {
namespace {

using DialogTest = FieldsTest;

// A screen of a program library: its own run-time class record on TDialog's.
class SurveyScreen : public TDialog {
    // Declares the static class record and the GetRuntimeClass override; IMPLEMENT_DYNAMIC below
    // defines them. Without the pair the screen would answer with TDialog's record, as
    // FieldsDialog does in the first test.
    DECLARE_DYNAMIC(SurveyScreen)
public:
    SurveyScreen() : TDialog(IDD_PLAIN) {}
};
// The second argument has to be the direct base: it becomes m_pBaseClass, the link that IsKindOf
// follows upwards.
IMPLEMENT_DYNAMIC(SurveyScreen, TDialog)

// A screen whose field is bound by data exchange before TDialog's initialisation ends.
class ExchangeScreen : public TDialog {
public:
    ExchangeScreen() : TDialog(IDD_EDIT_CAPTION_OK) {}
    BOOL OnInitDialog() override {
        // Must come first: the base initialisation runs the data exchange, so m_early is already
        // bound when this returns. m_late is linked only afterwards, which gives the font test one
        // field on each side of that moment.
        TDialog::OnInitDialog();
        LinkEdit(m_late, IDC_EDIT2, u"", 10);
        return TRUE;
    }
    // DDX_Control subclasses the window on the first exchange; on later ones m_early already has a
    // handle and is left as it is.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEXT, m_early); }
    CEdit m_early;
    TEditStr m_late;
};

// Checks the chain of class records from both ends: the static records by their base pointers, and
// live objects through the virtual GetRuntimeClass and IsKindOf.
TEST_F(DialogTest, RunTimeClassesAndVirtualTablesReachDerivedScreens) {
    EXPECT_STREQ(RUNTIME_CLASS(TDialog)->m_lpszClassName, "TDialog");
    EXPECT_EQ(RUNTIME_CLASS(TDialog)->m_pBaseClass, RUNTIME_CLASS(CDialog));
    // 0xFFFF and a null create function are what MFC stores for a class that is dynamic only: it
    // can be identified at run time, but neither serialised nor created from its record.
    EXPECT_EQ(RUNTIME_CLASS(TDialog)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(TDialog)->m_pfnCreateObject, nullptr);
    SurveyScreen screen;
    EXPECT_EQ(screen.GetRuntimeClass(), RUNTIME_CLASS(SurveyScreen));
    EXPECT_TRUE(screen.IsKindOf(RUNTIME_CLASS(TDialog)));
    EXPECT_TRUE(screen.IsKindOf(RUNTIME_CLASS(CDialog)));
    FieldsDialog fields;
    // FieldsDialog has no record of its own, so the inherited override answers with that of its
    // nearest base that has one.
    EXPECT_EQ(fields.GetRuntimeClass(), RUNTIME_CLASS(TDialog));

    // One field object with the record it must report, that record's direct base and the class
    // name stored in it.
    struct Kind {
        const CObject* object;
        const CRuntimeClass* cls;
        const CRuntimeClass* base;
        const char* name;
    };
    // Two fields sit one level deeper than the rest: TEditPno derives from TEditInt and TEditPnm
    // from TEditStr, while the others hang directly below TEdit or TCombo.
    const Kind kinds[] = {
        {&fields.m_int, RUNTIME_CLASS(TEditInt), RUNTIME_CLASS(TEdit), "TEditInt"},
        {&fields.m_dbl, RUNTIME_CLASS(TEditDbl), RUNTIME_CLASS(TEdit), "TEditDbl"},
        {&fields.m_dms, RUNTIME_CLASS(TEditDms), RUNTIME_CLASS(TEdit), "TEditDms"},
        {&fields.m_text, RUNTIME_CLASS(TEditStr), RUNTIME_CLASS(TEdit), "TEditStr"},
        {&fields.m_pno, RUNTIME_CLASS(TEditPno), RUNTIME_CLASS(TEditInt), "TEditPno"},
        {&fields.m_pnm, RUNTIME_CLASS(TEditPnm), RUNTIME_CLASS(TEditStr), "TEditPnm"},
        {&fields.m_combo, RUNTIME_CLASS(TComboStr), RUNTIME_CLASS(TCombo), "TComboStr"},
        {&fields.m_list, RUNTIME_CLASS(TComboInt), RUNTIME_CLASS(TCombo), "TComboInt"},
        {&fields.m_comboDbl, RUNTIME_CLASS(TComboDbl), RUNTIME_CLASS(TCombo), "TComboDbl"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The object is reached through a CObject pointer, so the answer comes from its virtual
        // table and not from the static type of the member.
        EXPECT_EQ(k.object->GetRuntimeClass(), k.cls);
        EXPECT_EQ(k.cls->m_pBaseClass, k.base);
        EXPECT_STREQ(k.cls->m_lpszClassName, k.name);
    }
    EXPECT_EQ(RUNTIME_CLASS(TEdit)->m_pBaseClass, RUNTIME_CLASS(CEdit));
    EXPECT_EQ(RUNTIME_CLASS(TCombo)->m_pBaseClass, RUNTIME_CLASS(CComboBox));
}

// Follows the hold count through two nested modal runs: 0, 1 with the outer dialog, 2 with the
// inner one, 1 when that has ended, and 0 at the end.
TEST_F(DialogTest, ModalRunHoldsTheCommandButtonsAndNestedRunsKeepThemHeld) {
    FieldsDialog outer;
    // -1 is no possible count, so a callback that never ran shows up in the comparisons below.
    int inner_holds = -1;
    int between = -1;
    int result = run_modal(outer, [&](HWND) {
        // The hold is already taken when the callback starts, before any input reaches the dialog.
        EXPECT_EQ(instrument().command_holds(), 1);
        PlainDialog inner(IDD_PLAIN);
        run_modal(inner, [&](HWND) { inner_holds = instrument().command_holds(); });
        // Sampled after the inner run has returned and before Esc ends the outer one; this is the
        // moment at which a release of too many holds would show.
        between = instrument().command_holds();
        press(VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(inner_holds, 2);
    EXPECT_EQ(between, 1) << "the inner dialog gave back the outer one's hold";
    EXPECT_EQ(instrument().command_holds(), 0);
    // Two takes and two releases: each dialog calls the instrument itself, even when the buttons
    // are already held by the outer one.
    EXPECT_EQ(instrument().call_count("TSLINKCommandEnable"), 4);
    EXPECT_EQ(instrument().unbalanced_releases(), 0);
    // The keypad is never held by a dialog itself.
    EXPECT_EQ(instrument().keybd_holds_peak(), 0);
}

// A modeless dialog runs no modal loop and so leaves the buttons alone, yet it still has to tell
// the instrument when its window comes and goes.
TEST_F(DialogTest, ModelessDialogsTakeNoHoldButRegisterForTheInputState) {
    FieldsDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_FIELDS));
    // Kept in a local because m_hWnd is cleared when the window is destroyed, and the handle is
    // still needed for the checks after that.
    HWND window = dialog.m_hWnd;
    pump();
    EXPECT_EQ(instrument().command_holds(), 0);
    EXPECT_TRUE(instrument().inp_dialog_registered(window));
    dialog.DestroyWindow();
    EXPECT_FALSE(instrument().inp_dialog_registered(window));
    std::vector<FakeInpDialogCall> calls = instrument().inp_dialog_calls();
    // Exactly one registration and one removal, in that order. The size is asserted because the
    // lines below index both entries.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].wnd, window);
    EXPECT_EQ(calls[0].on, 1);
    EXPECT_EQ(calls[1].on, 0);
}

TEST_F(DialogTest, WithoutAnInstrumentLibraryDialogsStillRun) {
    // Has to happen before the dialog is built, so that its whole life, from initialisation to
    // closing, passes without the library.
    olza_tslink_unload_for_tests();
    FieldsDialog dialog;
    int result = run_modal(dialog, [&](HWND dlg) {
        enter_text(item(dlg, IDC_INT), u"42");
        press(VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Read after the window has gone: the value lives in the field object, and leaving by Esc does
    // not put the initial one back once the text has been taken.
    EXPECT_EQ(dialog.m_int.GetVal(), 42);
}

// Asks the dialog for a background brush the way a control does before painting, and returns the
// brush's colour. The device context is set to OPAQUE first, so a TRANSPARENT found afterwards in
// bk_mode can only have been set by the message handler.
COLORREF brush_colour(HWND dialog, UINT message, HWND control, int* bk_mode) {
    HDC dc = ::GetDC(dialog);
    ::SetBkMode(dc, OPAQUE);
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessage(dialog, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    *bk_mode = ::GetBkMode(dc);
    ::ReleaseDC(dialog, dc);
    LOGBRUSH lb{};
    // No brush, or a handle that GetObject cannot describe, gives CLR_INVALID, which equals none
    // of the colours in the table below.
    if (brush == nullptr || ::GetObject(brush, sizeof lb, &lb) == 0)
        return CLR_INVALID;
    return lb.lbColor;
}

TEST_F(DialogTest, GreyButtonsOnALightGreenDialog) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        // A control above 0 is the id of a child window; 0 and -1 both stand for the dialog's own
        // window.
        struct Case {
            UINT message;
            int control;
            COLORREF colour;
        };
        // A COLORREF holds blue, green and red from the high byte down: 0xE6FFE6 is full green
        // with slightly less blue and red, 0xC0C0C0 is an even grey.
        const Case cases[] = {
            {WM_CTLCOLORBTN, IDOK, 0xC0C0C0},
            {WM_CTLCOLORDLG, 0, 0xE6FFE6},
            {WM_CTLCOLORSTATIC, -1, 0xE6FFE6},
            {WM_CTLCOLORSCROLLBAR, 0, 0xE6FFE6},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            int mode = 0;
            EXPECT_EQ(brush_colour(dlg, c.message, c.control > 0 ? item(dlg, c.control) : dlg, &mode),
                      c.colour);
            EXPECT_EQ(mode, TRANSPARENT);
        }
        // Edit fields keep the default processing: not the dialog's green.
        int mode = 0;
        // The brush may be any other colour, or none at all; mode is only filled because the
        // helper needs somewhere to write it.
        EXPECT_NE(brush_colour(dlg, WM_CTLCOLOREDIT, item(dlg, IDC_TEXT), &mode), 0xE6FFE6u);
        // The dialog's client area as painted.
        RECT r{};
        ::GetWindowRect(item(dlg, IDC_INT), &r);
        // Four pixels right of the integer field and two below its top edge, so the point lies on
        // bare dialog background. This proves the painting itself, where the brushes above only
        // prove the answers to messages.
        EXPECT_EQ(olza::screen_pixel(r.right + 4, r.top + 2), 0xE6FFE6u);
    });
}

TEST_F(DialogTest, GothicFontOnlyForFieldsBoundByDataExchange) {
    ExchangeScreen screen;
    run_modal(screen, [&](HWND dlg) {
        LOGFONT gothic{};
        // GetLogFont needs an existing font, so a missing handle ends the callback here.
        ASSERT_NE(screen.GetGothicFont()->GetSafeHandle(), nullptr);
        screen.GetGothicFont()->GetLogFont(&gothic);
        EXPECT_EQ(std::u16string(gothic.lfFaceName), u"ＭＳ ゴシック");
        LOGFONT own{};
        ::GetObject(reinterpret_cast<HFONT>(::SendMessage(dlg, WM_GETFONT, 0, 0)), sizeof own, &own);
        // Only the face differs from the dialog's own font; height and weight are taken over, so
        // the Gothic fields match the text around them in size.
        EXPECT_EQ(gothic.lfHeight, own.lfHeight);
        EXPECT_EQ(gothic.lfWeight, own.lfWeight);
        // Returns the font handle a control reports. Handles are compared, not font descriptions,
        // so equality means the very same font object.
        auto font_of = [&](int id) {
            return reinterpret_cast<HGDIOBJ>(::SendMessage(item(dlg, id), WM_GETFONT, 0, 0));
        };
        EXPECT_EQ(font_of(IDC_TEXT), screen.GetGothicFont()->GetSafeHandle());
        // Linked after TDialog's initialisation had ended, so the field kept another font. The
        // explicit call below is what such a field needs.
        EXPECT_NE(font_of(IDC_EDIT2), screen.GetGothicFont()->GetSafeHandle());
        screen.SetGothicFont(&screen.m_late);
        EXPECT_EQ(font_of(IDC_EDIT2), screen.GetGothicFont()->GetSafeHandle());
    });
}

// Enter on each kind of control, by the rules of the dialog it sits in.
TEST_F(DialogTest, EnterMovesLikeTabExceptOnButtonsAndInEmptyCaptionOkDialogs) {
    // One press of Enter: the starting state, then either the result the dialog closes with or the
    // control that has the focus while it stays open.
    struct Case {
        const char* what;
        UINT dialog;
        int focus;       // 0: nothing has the focus
        int disable;     // a control disabled first, 0 none
        int result;      // k_left_open: the dialog stays
        int focus_after; // when it stays
    };
    // Where the dialog stays open, the focus tells the rules apart: a pressed button keeps it, a
    // converted Enter passes it on. In the last row the only other field is disabled, so the Tab
    // comes round to IDC_TEXT again; there it is k_left_open that shows Enter was converted and
    // did not close the dialog.
    const Case cases[] = {
        {"edit field moves on", IDD_FIELDS, IDC_INT, 0, k_left_open, IDC_DBL},
        {"focused push button is pressed", IDD_FIELDS, IDCANCEL, 0, IDCANCEL, 0},
        {"push button of its own stays pressed", IDD_ENTER_RULES, IDC_PUSH, 0, k_left_open, IDC_PUSH},
        {"owner-drawn button counts as push button", IDD_ENTER_RULES, IDC_OWNERDRAW, 0, k_left_open,
         IDC_OWNERDRAW},
        {"check box moves on", IDD_ENTER_RULES, IDC_CHECK, 0, k_left_open, IDC_EDIT2},
        {"edit field with id IDOK is not converted", IDD_ENTER_RULES, IDOK, 0, IDOK, 0},
        {"edit field in a caption-OK dialog moves on", IDD_ENTER_RULES, IDC_TEXT, 0, k_left_open, IDOK},
        {"caption-OK dialog of static texts lets Enter close", IDD_STATICS_CAPTION_OK, 0, 0, IDOK, 0},
        {"caption-OK dialog with one enabled field converts", IDD_EDIT_CAPTION_OK, IDC_TEXT, IDC_EDIT2,
         k_left_open, IDC_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so a disabled control or a moved focus does not carry over into
        // the next one.
        PlainDialog dialog(c.dialog);
        int result = run_modal(dialog, [&](HWND dlg) {
            if (c.disable != 0)
                ::EnableWindow(item(dlg, c.disable), FALSE);
            if (c.focus != 0)
                focus(item(dlg, c.focus));
            else
                ::SetFocus(nullptr);
            press(VK_RETURN);
            // Once the dialog has closed, its controls are gone and there is no focus left to
            // compare; those rows are judged by the result alone.
            if (c.result == k_left_open) {
                EXPECT_EQ(focus_id(), c.focus_after);
            }
        });
        EXPECT_EQ(result, c.result);
    }
}

// The label's square on the screen, shrunk as it is drawn, and whether it shows the label box.
struct LabelProbe {
    // On the left edge of the drawn box, halfway down; expected in the caption text colour.
    POINT border;
    // One pixel right of that edge and three below the top of the square; expected in the window
    // colour that fills the box.
    POINT inside;
};

LabelProbe probe(HWND dialog) {
    // The square is relative to the window's top left corner, not to the client area, so the
    // window's screen position is added. With a window at x = 100 and a square at 200, the border
    // is probed at 302 and the inside at 303.
    RECT square = olza::formkit::input_mode_label_square(dialog);
    RECT window{};
    ::GetWindowRect(dialog, &window);
    LabelProbe p{};
    p.border = POINT{window.left + square.left + 2, window.top + (square.top + square.bottom) / 2};
    p.inside = POINT{window.left + square.left + 3, window.top + square.top + 3};
    return p;
}

bool label_shown(HWND dialog) {
    // Lets pending paint messages reach the screen first; otherwise the pixels could still show
    // the state before the last message.
    pump();
    LabelProbe p = probe(dialog);
    // Both pixels have to match, since a caption that happens to have one of the two colours must
    // not pass for a label.
    return olza::screen_pixel(p.border.x, p.border.y) == ::GetSysColor(COLOR_CAPTIONTEXT) &&
           olza::screen_pixel(p.inside.x, p.inside.y) == ::GetSysColor(COLOR_WINDOW);
}

// Steps one dialog through its input states. WM_INPSTATE carries the index in its first parameter:
// 3, like the initial 255, leaves the caption bare, while 0 draws the label.
TEST_F(DialogTest, InputModeLabelIsDrawnOnlyWhenActiveAndCaptioned) {
    PlainDialog dialog(IDD_PLAIN);
    run_modal(dialog, [&](HWND dlg) {
        // The reading check learns from the screen whether the label stands on its caption.
        EXPECT_FALSE(label_shown(dlg)) << "index 255 after initialisation draws nothing";
        EXPECT_FALSE(olza::caption_label_shown(dlg));
        ::SendMessage(dlg, WM_INPSTATE, 3, 0);
        EXPECT_FALSE(label_shown(dlg));
        EXPECT_FALSE(olza::caption_label_shown(dlg));
        ::SendMessage(dlg, WM_INPSTATE, 0, 0);
        EXPECT_TRUE(label_shown(dlg)) << "WM_INPSTATE 0 draws at once";
        EXPECT_TRUE(olza::caption_label_shown(dlg));
        ::SetWindowText(dlg, u"新しい題");
        // Setting the text repaints the caption and would wipe the label, so it has to be drawn
        // again along with the new title.
        EXPECT_TRUE(label_shown(dlg)) << "a new caption keeps the label";
    });
}

TEST_F(DialogTest, InputModeLabelIsNotDrawnForAnInactiveDialog) {
    PlainDialog dialog(IDD_PLAIN);
    run_modal(dialog, [&](HWND dlg) {
        // A visible window outside the dialog, used only to take the activation away from it.
        HWND other = ::CreateWindowEx(0, u"Static", u"other", WS_POPUP | WS_VISIBLE, 0, 600, 100, 30, nullptr,
                                      nullptr, nullptr, nullptr);
        ::SetActiveWindow(other);
        pump();
        // The dialog must really have lost the activation, or the check below would be about the
        // wrong state.
        ASSERT_NE(::GetActiveWindow(), dlg);
        ::SendMessage(dlg, WM_INPSTATE, 1, 0);
        ::InvalidateRect(dlg, nullptr, TRUE);
        EXPECT_FALSE(label_shown(dlg));
        ::DestroyWindow(other);
    });
}

TEST_F(DialogTest, InputModeLabelIsNotDrawnWithoutACaption) {
    PlainDialog dialog(IDD_NO_CAPTION);
    run_modal(dialog, [&](HWND dlg) {
        // The square is computed for a dialog without a caption as well, which gives the pixel
        // where a label would have landed.
        LabelProbe p = probe(dlg);
        pump();
        // Without a caption there is no known colour to expect at that point, so the pixel is
        // compared with itself from before the message and the repaint.
        COLORREF before = olza::screen_pixel(p.inside.x, p.inside.y);
        ::SendMessage(dlg, WM_INPSTATE, 0, 0);
        ::InvalidateRect(dlg, nullptr, TRUE);
        pump();
        EXPECT_EQ(olza::screen_pixel(p.inside.x, p.inside.y), before);
    });
}

TEST_F(DialogTest, InputModeLabelMovesLeftOfTheCaptionButtons) {
    int caption = ::GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        UINT dialog;
        int buttons; // close and caption OK buttons the label moves past
    };
    // IDD_PLAIN has nothing for the label to move past; the caption-OK dialog has the close button
    // and the OK, hence 2.
    for (Case c : {Case{IDD_PLAIN, 0}, Case{IDD_EDIT_CAPTION_OK, 2}}) {
        SCOPED_TRACE(c.dialog);
        PlainDialog dialog(c.dialog);
        run_modal(dialog, [&](HWND dlg) {
            RECT client{};
            ::GetClientRect(dlg, &client);
            RECT square = olza::formkit::input_mode_label_square(dlg);
            // Counted leftwards from the client area's right edge: the label's own width, the
            // frame, then one button width for each button. With a client width of 240, a caption
            // of 24, a frame of 3 and buttons of 18, two buttons give 240 - 24 - 3 - 36 = 177.
            EXPECT_EQ(square.left, client.right - caption - ::GetSystemMetrics(SM_CXDLGFRAME) -
                                       c.buttons * ::GetSystemMetrics(SM_CXSIZE));
            EXPECT_EQ(square.top, ::GetSystemMetrics(SM_CYBORDER));
            EXPECT_EQ(square.right - square.left, caption);
            // Never over the OK, which is wider than the caption is high.
            const RECT ok = olza::caption_ok_button(dlg);
            RECT window{};
            ::GetWindowRect(dlg, &window);
            // An empty rectangle means there is no OK to collide with. The button is given in
            // screen coordinates, so the label's right edge is shifted by the window's position
            // before the two are compared.
            if (ok.right > ok.left) {
                EXPECT_LE(window.left + square.right, ok.left);
            }
            ::SendMessage(dlg, WM_INPSTATE, 2, 0);
            EXPECT_TRUE(label_shown(dlg));
        });
    }
}

TEST_F(DialogTest, ShowNormalFillsTheWorkAreaAboveTheStatusBar) {
    RECT area = olza::screen_work_area();
    // Covers the lowest 40 pixels of the work area, so a dialog shown normally has to end at
    // area.bottom - 40: at 280 when the area ends at 320.
    HWND bar = ::CreateWindowEx(0, u"Static", u"status", WS_POPUP | WS_VISIBLE, 0, area.bottom - 40,
                                area.right - area.left, 40, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        HWND status_bar;
        int show;
        LONG bottom; // 0: the rectangle stays as it was
    };
    // Spans y from -100 to -60, entirely above the screen, so no room may be given up for it.
    HWND above = ::CreateWindowEx(0, u"Static", u"elsewhere", WS_POPUP, 0, -100, 100, 40, nullptr, nullptr,
                                  nullptr, nullptr);
    const Case cases[] = {
        {"with the status bar", bar, SW_SHOWNORMAL, area.bottom - 40},
        {"a status bar outside the work area is ignored", above, SW_SHOWNORMAL, area.bottom},
        {"without it", nullptr, SW_SHOWNORMAL, area.bottom},
        {"hiding only hides", bar, SW_HIDE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar's window is known only through the instrument, so it is set before the dialog
        // runs; null means there is none.
        instrument().set_hwnd(c.status_bar);
        PlainDialog dialog(IDD_PLAIN);
        run_modal(dialog, [&](HWND dlg) {
            RECT before{};
            ::GetWindowRect(dlg, &before);
            dialog.ShowWindow(c.show);
            pump();
            RECT after{};
            ::GetWindowRect(dlg, &after);
            // Hiding must leave the rectangle alone, so it is compared with the one taken before
            // the call and not with the work area.
            if (c.bottom == 0) {
                EXPECT_FALSE(::IsWindowVisible(dlg));
                EXPECT_EQ(after.bottom, before.bottom);
                EXPECT_EQ(after.left, before.left);
            } else {
                EXPECT_TRUE(::IsWindowVisible(dlg));
                EXPECT_EQ(after.left, area.left);
                EXPECT_EQ(after.top, area.top);
                EXPECT_EQ(after.right, area.right);
                EXPECT_EQ(after.bottom, c.bottom);
            }
        });
    }
    ::DestroyWindow(above);
    ::DestroyWindow(bar);
}

TEST_F(DialogTest, MemberMessageBoxUsesTheApplicationTitleForANullCaption) {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // The title is process-wide state that outlives this dialog, so the pointer is kept and put
    // back after the run.
    LPCTSTR saved = state->m_lpszCurrentAppName;
    state->m_lpszCurrentAppName = u"観測";
    PlainDialog dialog(IDD_PLAIN);
    std::u16string caption;
    std::u16string given;
    int keypad = -1;
    int answer = 0;
    int given_answer = 0;
    run_modal(dialog, [&](HWND) {
        // Registered before the call because TMessageBox returns only once the box is answered;
        // the callback is the one chance to look at the box while it is open.
        on_next_modal([&](HWND box) {
            caption = text_of(box);
            // Sampled while the box is up: the keypad is held once for the box, although the
            // dialog below holds only the command buttons.
            keypad = instrument().keybd_holds();
            // Esc answers a message box only if it has a Cancel button, hence MB_OKCANCEL in both
            // calls.
            press(VK_ESCAPE);
        });
        answer = dialog.TMessageBox(u"保存しますか？", nullptr, MB_OKCANCEL);
        on_next_modal([&](HWND box) {
            given = text_of(box);
            press(VK_ESCAPE);
        });
        // A caption that is given wins over the application title, which is still the replaced one
        // at this point.
        given_answer = dialog.TMessageBox(u"確認", u"題", MB_OKCANCEL);
    });
    state->m_lpszCurrentAppName = saved;
    EXPECT_EQ(caption, u"観測");
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(keypad, 1);
    EXPECT_EQ(given, u"題");
    EXPECT_EQ(given_answer, IDCANCEL);
    // Both boxes have given back their hold on the keypad.
    EXPECT_EQ(instrument().keybd_holds(), 0);
}

} // namespace
} // namespace formkit_test
