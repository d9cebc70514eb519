/*
 * Runs the memo window around the drawing library. Start-up subclasses the controls, lays them out
 * and only then starts the library in the editing area; the stored settings and the tool box
 * follow. From then on the tool box reports tool changes by WM_APP, and the handler shows the
 * option buttons that fit. Closing asks before discarding, writes the settings back and ends the
 * library.
 */
#include "photonote/memo_dlg.h"

#include "photonote/memo_box.h"
#include "photonote/memo_library.h"
#include "photonote/profile.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/controls/icon.h"
#include "platform/user/paint.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

using memotool::call;
using memotool::kFaceColour;
using memotool::memo_library;

BEGIN_MESSAGE_MAP(CMemoDlg, CDialog)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_SAVE, OnSave)
ON_MESSAGE(WM_APP, OnTool)
ON_MESSAGE(WM_APP + 1, OnRedrawOptions)
END_MESSAGE_MAP()

CMemoDlg::CMemoDlg(std::u16string background, std::u16string save_path)
    : CDialog(IDD_PHOTONOTE, nullptr), m_background(std::move(background)), m_save_path(std::move(save_path)),
      m_column_brush(CreateSolidBrush(kFaceColour)) {}

BOOL CMemoDlg::OnInitDialog() {
    CWaitCursor wait;
    CDialog::OnInitDialog();
    HICON icon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_PHOTONOTE));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0, SWP_FRAMECHANGED);
    // Maximised before lay_out(), which measures the client area.
    ShowWindow(SW_SHOWMAXIMIZED);
    UpdateWindow();

    // Subclassing comes before lay_out(): the tool box drops its borders and takes its picture's
    // size here, and the layout is built from that size.
    m_toolbox.SubclassDlgItem(IDC_TOOLBOX, this);
    m_colour.SubclassDlgItem(IDC_COLOR, this);
    m_line.SubclassDlgItem(IDC_LINE, this);
    m_clear.SubclassDlgItem(IDC_CLEAR, this);
    m_erase.SubclassDlgItem(IDC_ERASE, this);
    m_stamp.SubclassDlgItem(IDC_STAMP, this);
    m_stamp_size.SubclassDlgItem(IDC_STAMP_SIZE, this);
    lay_out();

    const auto& lib = memo_library();
    HWND area = ::GetDlgItem(m_hWnd, IDC_EDIT_AREA);
    // Anything but 0 is a failed start, and so is a missing library, as call() then gives -1.
    if (call(lib.Stt, -1, area, m_background.c_str()) != 0) {
        ShowWindow(SW_HIDE);
        memotool::ShowMemoBox(IDS_CANNOT_START, MB_OK | MB_ICONHAND);
        m_start_failed = true;
        EndDialog(-1);
        return FALSE;
    }
    call(lib.SetColor, -1, memotool::profile_get(u"Color", 3));
    call(lib.SetWidth, -1, memotool::profile_get(u"Width", 2));
    call(lib.SetEraseSize, -1, memotool::profile_get(u"EraseSize", 2));
    // Moves the highlight to the library's current tool, which also brings up its option buttons
    // through OnTool.
    m_toolbox.Synchronize();
    redraw_options();
    return TRUE;
}

void CMemoDlg::lay_out() {
    const memotool::Dpi dpi = memotool::Dpi::of_screen();
    RECT client{};
    GetClientRect(&client);
    RECT save{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_SAVE), &save);
    // The layout works in client coordinates, while the window rectangle is in screen ones.
    ScreenToClient(&save);
    RECT box{};
    m_toolbox.GetWindowRect(&box);
    m_layout = memotool::lay_out(client, SIZE{box.right - box.left, box.bottom - box.top}, save, dpi);
    auto place = [this](int id, const RECT& r) {
        ::MoveWindow(::GetDlgItem(m_hWnd, id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    };
    place(IDC_TOOLBOX, m_layout.toolbox);
    place(IDC_COLOR, m_layout.colour);
    place(IDC_ERASE, m_layout.erase);
    place(IDC_LINE, m_layout.line);
    place(IDC_CLEAR, m_layout.clear);
    place(IDC_STAMP, m_layout.stamp);
    place(IDC_STAMP_SIZE, m_layout.stamp_size);
    place(IDC_SAVE, m_layout.save);
    place(IDC_EDIT_AREA, m_layout.area_inside);
    Invalidate(TRUE);
}

void CMemoDlg::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // Two passes of half the thickness make the frame: at 144 DPI s(1) is 2, the frame 4 and each
    // pass 2 lines.
    const int lines = m_layout.frame / 2;
    auto sunken = [&](RECT r) {
        // Each step one pixel inside the last: the outer shadows first, then black and the face.
        auto pass = [&](COLORREF top_left, COLORREF bottom_right) {
            for (int i = 0; i < lines; ++i) {
                olza::GdiObject<HBRUSH> tl(CreateSolidBrush(top_left)), br(CreateSolidBrush(bottom_right));
                const RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
                const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom},
                    right{r.right - 1, r.top, r.right, r.bottom};
                FillRect(dc, &top, tl);
                FillRect(dc, &left, tl);
                // Bottom and right go last, so the corners they share with top and left take their
                // colour.
                FillRect(dc, &bottom, br);
                FillRect(dc, &right, br);
                r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            }
        };
        pass(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNSHADOW));
        pass(RGB(0, 0, 0), kFaceColour);
        return r;
    };
    const RECT inside = sunken(m_layout.column);
    FillRect(dc, &inside, m_column_brush);
    // Only the frame is drawn, as the library's window covers its inside.
    sunken(m_layout.area);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CMemoDlg::PreTranslateMessage(MSG* msg) {
    // Neither Esc nor Enter closes the window.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Left empty because the base class would end the dialog.
void CMemoDlg::OnOK() {}

void CMemoDlg::OnCancel() {
    // A cancel (from outside: the keys never reach here) closes as the caption's button does.
    OnClose();
}

void CMemoDlg::OnClose() {
    const auto& lib = memo_library();
    // -1 is also what a missing library gives; the window then closes with nothing stored or
    // ended.
    const int state = call(lib.IsEdit, -1);
    if (state != -1) {
        if (state == 1 && memotool::ShowMemoBox(IDS_DISCARD_AND_CLOSE,
                                                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return;
        // The settings are read before End, while editing is still open; the numbers stand in for
        // a missing entry.
        memotool::profile_put(u"Color", call(lib.GetColor, 3));
        memotool::profile_put(u"Width", call(lib.GetWidth, 2));
        memotool::profile_put(u"EraseSize", call(lib.GetEraseSize, 2));
        // If the stamp tool was never chosen, the stored stamp settings were not handed to the
        // library, and writing its values back would overwrite them.
        if (m_stamp_loaded) {
            memotool::profile_put(u"Stamp", call(lib.GetStamp, 5));
            memotool::profile_put(u"StampSize", call(lib.GetStampSize, 1));
        }
        call(lib.End, -1);
    }
    EndDialog(IDCANCEL);
}

void CMemoDlg::OnSave() {
    int result = -1;
    {
        // Only while writing: the box that follows gets the arrow back.
        CWaitCursor wait;
        // Without the library the result is -1, so the failure box is shown.
        result = call(memo_library().Save, -1, m_save_path.c_str());
    }
    if (result == 0)
        memotool::ShowMemoBox(IDS_SAVED, MB_OK | MB_ICONINFORMATION);
    else
        memotool::ShowMemoBox(IDS_SAVE_FAILED, MB_OK | MB_ICONHAND);
}

void CMemoDlg::show(CWnd& button, bool visible) {
    button.ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

LRESULT CMemoDlg::OnTool(WPARAM wparam, LPARAM) {
    // The sign survives the way through LONG_PTR, so a tool of -1 arrives as -1 and hides all the
    // option buttons.
    const int tool = static_cast<int>(static_cast<LONG_PTR>(wparam));
    const auto& lib = memo_library();
    // Done on the first choice of tool 3 only, so a later return to it keeps what was picked
    // meanwhile.
    if (tool == 3 && !m_stamp_loaded) {
        call(lib.SetStamp, -1, memotool::profile_get(u"Stamp", 5));
        call(lib.SetStampSize, -1, memotool::profile_get(u"StampSize", 1));
        m_stamp_loaded = true;
    }
    // Tool 4 swaps colour and line for erase and clear, which lie in the same places.
    const bool pen = tool == 0 || tool == 1 || tool == 2 || tool == 5 || tool == 3;
    show(m_colour, pen);
    show(m_line, pen);
    show(m_stamp, tool == 3);
    show(m_stamp_size, tool == 3);
    show(m_clear, tool == 4);
    show(m_erase, tool == 4);
    return 0;
}

LRESULT CMemoDlg::OnRedrawOptions(WPARAM, LPARAM) {
    redraw_options();
    return 0;
}

void CMemoDlg::redraw_options() {
    m_colour.Redraw();
    m_line.Redraw();
    m_clear.Redraw();
    m_erase.Redraw();
    m_stamp.Redraw();
    m_stamp_size.Redraw();
}
