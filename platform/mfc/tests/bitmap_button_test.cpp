// CBitmapButton: faces by id and by name, the face for each state on the screen, sizing to the
// up face, and a dialog that loads its button's faces and is answered from inside its loop.

#include "window_test.h"

#include "commctrl/commctrl_resource.h"

#include "platform/mfc/bitmap_button.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/geometry.h"
#include "platform/testkit/ui.h"

namespace olza::test {
namespace {

// Each colour identifies one face, so a single pixel tells which was drawn. The faces loaded by id
// are red for up, green for down, blue for focus and grey for disabled; those found by name are
// yellow for SAVEU and cyan for SAVED.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);

// Gives each test a visible parent with one plain owner-drawn button, m_item. The tests attach
// their own CBitmapButton to it, by SubclassDlgItem or AutoLoad.
class BitmapButtonTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        // A pop-up without a border at the origin makes the parent's client coordinates equal
        // screen coordinates, which the fixed pixel and rectangle checks rely on.
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
        // Owner-drawn, as the templates make them; its text names the faces for AutoLoad.
        m_item = CreateWindowEx(0, u"Button", u"SAVE", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 40, 40, 60, 30,
                                m_parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_SAVE)),
                                nullptr, nullptr);
        ASSERT_NE(m_item, nullptr);
    }
    void TearDown() override {
        // Done before the base teardown, so an answer queued for a dialog that never opened is not
        // left for a later test.
        testkit::forget_pending_answers();
        MfcWindowTest::TearDown();
    }

    // The colour in the middle of the button's face (20 x 12 from its corner at 40, 40).
    static COLORREF face() {
        // Painting happens while messages are handled, so the queue must be emptied before the
        // pixel is read.
        pump_until_idle();
        return screen_pixel(50, 45);
    }

    CWnd m_parent;
    HWND m_item = nullptr;
};

TEST_F(BitmapButtonTest, EachStateShowsItsFace) {
    CBitmapButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDC_SAVE, &m_parent));
    ASSERT_TRUE(button.LoadBitmaps(IDB_FACE_UP, IDB_FACE_DOWN, IDB_FACE_FOCUS, IDB_FACE_DISABLED));
    button.SizeToContent();
    CRect r;
    button.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(40, 40, 60, 52)) << "the up face's size, in place";
    button.Invalidate();
    EXPECT_EQ(face(), kRed) << "up";
    button.SetState(TRUE);
    EXPECT_EQ(face(), kGreen) << "pushed";
    // Released before the focus is set, so the pushed face cannot hide the focus face.
    button.SetState(FALSE);
    button.SetFocus();
    EXPECT_EQ(face(), kBlue) << "focused";
    button.EnableWindow(FALSE);
    EXPECT_EQ(face(), kGrey) << "disabled";
}

TEST_F(BitmapButtonTest, FacesLeftOutOrMissingFallBackToUp) {
    struct Case {
        const char* name;
        UINT up, down, focus;
        BOOL loaded;
        COLORREF pushed;
    };
    // An id of 0 means the face is not wanted and still counts as success. An id that cannot be
    // found makes LoadBitmaps return FALSE, yet the up face is loaded and also stands in for the
    // pushed one.
    const Case cases[] = {
        {"up only", IDB_FACE_UP, 0, 0, TRUE, kRed},
        {"up and down", IDB_FACE_UP, IDB_FACE_DOWN, 0, TRUE, kGreen},
        {"a missing down face", IDB_FACE_UP, IDB_MISSING, IDB_FACE_FOCUS, FALSE, kRed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CBitmapButton button;
        ASSERT_TRUE(button.SubclassDlgItem(IDC_SAVE, &m_parent));
        EXPECT_EQ(button.LoadBitmaps(k.up, k.down, k.focus), k.loaded);
        button.Invalidate();
        EXPECT_EQ(face(), kRed);
        button.SetState(TRUE);
        EXPECT_EQ(face(), k.pushed);
        // The button is released and detached so that the next case can subclass the same window
        // and starts from the up face.
        button.SetState(FALSE);
        button.UnsubclassWindow();
    }
    // Never attached to a window: loading faces does not need one.
    CBitmapButton bare;
    EXPECT_FALSE(bare.LoadBitmaps(IDB_MISSING));
    EXPECT_FALSE(bare.LoadBitmaps(0u, IDB_FACE_DOWN)) << "the up face is required";
    EXPECT_NE(bare.m_bitmapSel.GetSafeHandle(), nullptr) << "the faces found stay loaded";
}

TEST_F(BitmapButtonTest, LoadingAgainReplacesTheFaces) {
    CBitmapButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDC_SAVE, &m_parent));
    ASSERT_TRUE(button.LoadBitmaps(IDB_FACE_UP, IDB_FACE_DOWN));
    // Only an up face is named this time, so a down face found afterwards could only be left over
    // from the first load.
    ASSERT_TRUE(button.LoadBitmaps(u"SAVEU"));
    EXPECT_EQ(button.m_bitmapSel.GetSafeHandle(), nullptr) << "the old down face is gone";
    button.Invalidate();
    EXPECT_EQ(face(), kYellow);
}

TEST_F(BitmapButtonTest, AutoLoadTakesTheFacesNamedAfterTheText) {
    CBitmapButton button;
    // One call attaches the object, loads the faces and sizes the button; the checks below cover
    // all three without a call to SizeToContent.
    ASSERT_TRUE(button.AutoLoad(IDC_SAVE, &m_parent)) << "SAVEU and SAVED; no focus or disabled face";
    EXPECT_EQ(button.m_hWnd, m_item);
    CRect r;
    button.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(24, 16));
    button.Invalidate();
    EXPECT_EQ(face(), kYellow);
    button.SetState(TRUE);
    EXPECT_EQ(face(), kCyan);
    // Detached first, so the second object can try the same window under a text that matches no
    // bitmap.
    button.UnsubclassWindow();

    SetWindowText(m_item, u"NOPE");
    CBitmapButton unnamed;
    EXPECT_FALSE(unnamed.AutoLoad(IDC_SAVE, &m_parent)) << "no NOPEU bitmap";
}

// A dialog whose OK button loads its faces by name when the dialog starts.
class PicturesDialog : public CDialog {
public:
    PicturesDialog() : CDialog(IDD_PICTURES) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Runs after the base class has started the dialog, when the OK button exists to be
        // subclassed. The result is kept for the test to check once the dialog has closed.
        m_loaded = m_save.AutoLoad(IDOK, this);
        return TRUE;
    }

    CBitmapButton m_save;
    BOOL m_loaded = FALSE;
};

// DoModal does not return until the dialog ends, so the answer is queued beforehand and runs
// inside the modal loop. It must read the pixel before the tap, because the tap on the OK button
// closes the dialog. Starting shown at 0, which is black, keeps an answer that never ran from
// passing as yellow.
TEST_F(BitmapButtonTest, ModalDialogIsAnsweredByTappingItsBitmapButton) {
    PicturesDialog dialog;
    COLORREF shown = 0;
    testkit::on_next_modal([&](HWND d) {
        HWND save = GetDlgItem(d, IDOK);
        RECT r{};
        GetWindowRect(save, &r);
        // Two pixels in from the corner lies on the face wherever the dialog was placed, so the
        // position is taken from the window and not fixed.
        shown = screen_pixel(r.left + 2, r.top + 2);
        testkit::tap(save);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_loaded);
    EXPECT_EQ(shown, kYellow) << "the dialog was shown with the button's up face";
}

} // namespace
} // namespace olza::test
