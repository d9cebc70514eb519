/*
 * Lets the user pick a condition from a popup menu and complete it in a dialog that composes the
 * memo as values change. ChooseConditionMemo runs the menu and then the dialog. OnInitDialog
 * enables the inputs the code asks for, and from then on OnCommand calls Compose at each relevant
 * change. The caller's string is the starting point for every composition and is written only by
 * OnOK, so cancelling leaves it as it was.
 */
#include "programs/xsecobs/memo_screen.h"

#include "programs/xsecobs/xsecobs_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/menu.h"
#include "platform/user/menu.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/static.h"

namespace olza::xsecobs {

namespace {

constexpr double kMin = 0.001, kMax = 99.999;

// Makes an empty edit a nullopt, which ComposeMemo needs to tell a missing value from a number.
std::optional<double> Value(TEditDbl& edit) {
    const double v = edit.GetVal();
    if (edit.IsNull())
        return std::nullopt;
    return v;
}

} // namespace

// The memo pointer is kept, not copied: the string must outlive the dialog.
MemoScreen::MemoScreen(const MemoCode& code, std::u16string caption, std::u16string* memo, CWnd* parent)
    : TDialog(IDD_XSEC_MEMO, parent), m_code(code), m_caption(std::move(caption)), m_memo(memo) {}

BOOL MemoScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowText(m_caption.c_str());
    CheckDlgButton(IDC_XSEC_MEMO_APPEND, BST_CHECKED);
    // Far outside the permitted range, so no valid entry can equal the value that stands for an
    // empty field.
    const double none = 1.0e9;
    LinkEdit(m_height, IDC_XSEC_MEMO_H, none, kMin, kMax, 3, 2);
    LinkEdit(m_width, IDC_XSEC_MEMO_W, none, kMin, kMax, 3, 2);
    LinkEdit(m_length, IDC_XSEC_MEMO_L, none, kMin, kMax, 3, 2);
    CheckRadioButton(IDC_XSEC_LEFT, IDC_XSEC_RIGHT, IDC_XSEC_LEFT);
    CheckRadioButton(IDC_XSEC_MEMO_START, IDC_XSEC_MEMO_END, IDC_XSEC_MEMO_START);
    const uint8_t in = m_code.inputs;
    // The same bits steer ComposeMemo, so a value in a disabled field cannot get into the memo.
    GetDlgItem(IDC_XSEC_MEMO_H)->EnableWindow((in & kMemoHeight) != 0);
    GetDlgItem(IDC_XSEC_MEMO_W)->EnableWindow((in & kMemoWidth) != 0);
    GetDlgItem(IDC_XSEC_MEMO_L)->EnableWindow((in & kMemoLength) != 0);
    for (UINT id : {IDC_XSEC_MEMO_START, IDC_XSEC_MEMO_END})
        GetDlgItem(id)->EnableWindow((in & kMemoStartEnd) != 0);
    for (UINT id : {IDC_XSEC_LEFT, IDC_XSEC_RIGHT})
        GetDlgItem(id)->EnableWindow((in & kMemoSide) != 0);
    CWnd* picture = GetDlgItem(IDC_XSEC_MEMO_PICTURE);
    // A code without a picture skips the loading, and a bitmap that fails to load hides the
    // control in the same way.
    const bool shown = m_code.picture != 0 && m_picture.LoadBitmap(m_code.picture);
    picture->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (shown)
        picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_picture)));
    // Setting up the edits and buttons can itself send commands. They are ignored until this
    // point, so the first composition sees all the controls in their initial state.
    m_ready = true;
    Compose();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

LRESULT MemoScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class paints first; the picture is set on top of the finished repaint.
    const LRESULT result = TDialog::WindowProc(message, wParam, lParam);
    // The picture is set again with every repaint of the screen while it is shown.
    if (message == WM_PAINT && m_ready) {
        CWnd* picture = GetDlgItem(IDC_XSEC_MEMO_PICTURE);
        if (picture != nullptr && picture->IsWindowVisible())
            picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                                 reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_picture)));
    }
    return result;
}

BOOL MemoScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The base class handles the command before the memo is composed, and its result is returned
    // unchanged, so composing does not alter how the command is treated.
    const BOOL handled = TDialog::OnCommand(wParam, lParam);
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    const bool edit = (id == IDC_XSEC_MEMO_H || id == IDC_XSEC_MEMO_W || id == IDC_XSEC_MEMO_L) && code == EN_CHANGE;
    const bool button = (id == IDC_XSEC_MEMO_START || id == IDC_XSEC_MEMO_END || id == IDC_XSEC_LEFT ||
                         id == IDC_XSEC_RIGHT || id == IDC_XSEC_MEMO_APPEND) &&
                        code == BN_CLICKED;
    if (m_ready && (edit || button))
        Compose();
    return handled;
}

// Each composition starts again from the caller's memo and not from the text shown, so typing
// several digits does not append the code several times. While a required field is empty the last
// composed text stays on screen.
void MemoScreen::Compose() {
    MemoInputs in;
    in.height = Value(m_height);
    in.width = Value(m_width);
    in.length = Value(m_length);
    in.end = IsDlgButtonChecked(IDC_XSEC_MEMO_END) == BST_CHECKED;
    in.right = IsDlgButtonChecked(IDC_XSEC_RIGHT) == BST_CHECKED;
    in.append = IsDlgButtonChecked(IDC_XSEC_MEMO_APPEND) == BST_CHECKED;
    in.current = *m_memo;
    if (const std::optional<std::u16string> memo = ComposeMemo(m_code, in))
        SetDlgItemText(IDC_XSEC_MEMO_TEXT, memo->c_str());
}

void MemoScreen::OnOK() {
    CString text;
    // The text shown is what counts, even when a field has been emptied since it was composed.
    GetDlgItemText(IDC_XSEC_MEMO_TEXT, text);
    std::u16string memo(text.GetString());
    if (memo.size() > kMemoRoom)
        memo.resize(kMemoRoom);
    // Returning without the base call keeps the dialog open for another try.
    if (memo.empty()) {
        TMessageBox(u"データを入力してください。", u"入力エラー", MB_ICONHAND);
        return;
    }
    *m_memo = memo;
    TDialog::OnOK();
}

// Returns true only when the dialog was closed with OK, and only then has the memo changed. A menu
// that cannot be loaded, a menu closed without a choice and a cancelled dialog all give false. The
// position is in screen coordinates, as TrackPopupMenu takes it.
bool ChooseConditionMemo(CWnd* parent, int x, int y, std::u16string* memo) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_XSEC_MEMO_MENU))
        return false;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return false;
    // The chosen command comes back rather than as a message to the owner.
    const UINT command = static_cast<UINT>(::TrackPopupMenu(popup->GetSafeHmenu(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                            x, y, 0, parent ? parent->GetSafeHwnd() : nullptr, nullptr));
    // Closing the menu without a choice yields 0, which has no entry in the table.
    const MemoCode* code = MemoCodeOfCommand(command);
    if (code == nullptr)
        return false;
    MemoScreen screen(*code, std::u16string(code->name), memo, parent);
    return screen.DoModal() == IDOK;
}

} // namespace olza::xsecobs
