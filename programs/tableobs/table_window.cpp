/*
 * Runs the main window from set-up to teardown. OnInitDialog creates the buttons and the map,
 * fills the map from leftover data, from the work record in the shared state or as new, and then
 * adds plug-in host, lists, hot keys and save timer. The plug-in host reports TS and GPS changes
 * through a callback to SetButtonState, and the owner-drawn buttons take label and colours from
 * current state at each paint. Timer saves and the exit save share m_autoSaveWork. EndPrompt only
 * posts a message to the host window; OnDestroy does the teardown and reads m_endAnswered to
 * decide whether the map tables are kept.
 */
#include "programs/tableobs/table_window.h"

#include "programs/tableobs/area_frame.h"
#include "programs/tableobs/pen_colours.h"
#include "programs/tableobs/save_map.h"
#include "programs/tableobs/station_take_over.h"
#include "programs/tableobs/table_state.h"
#include "programs/tableobs/tableobs_resource.h"

#include "common/shell_messages.h"
#include "libs/geopane/geopane_window.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "libs/tslink/tslink.h"
#include "outside/attrkit/attrkit.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/cursor.h"
#include "platform/user/hotkey.h"
#include "platform/user/queue.h"

namespace olza::tableobs {
namespace {

constexpr UINT_PTR kAutoSaveTimer = 1;
// The two hot-key ids have the same values as VK_LEFT and VK_RIGHT. OnHotKey compares these ids,
// not the key codes, so registering, handling and unregistering must use the same constants.
constexpr int kHotKeyLeft = 37;
constexpr int kHotKeyRight = 39;

} // namespace

BEGIN_MESSAGE_MAP(PlaneTableWindow, TDialog)
ON_WM_DRAWITEM()
ON_WM_HOTKEY()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

PlaneTableWindow::PlaneTableWindow(HWND host) : TDialog(IDD_TABLE_MAIN), m_host(host) {}

// The order matters: the layout needs the client size, the map needs the layout, and loading needs
// the map window. The wait cursor and the disabled link processing last until the set-up is nearly
// done.
BOOL PlaneTableWindow::OnInitDialog() {
    TDialog::OnInitDialog();
    PlaneTableState& state = PlaneTableState::Get();
    HeiDbInit();
    TSLINKProcessEnable(0);
    const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    // Stays 1 unless leftover data exists and the user accepts it. The question is asked only when
    // MapWin_ChkDat reports something, and Cancel leaves 1, so the map is created as a new one.
    int fresh = 1;
    if (MapWin_ChkDat() != 0 &&
        TMessageBox(u"正常終了できていないため\n以前のデータが残っています。\n読み込みますか？", u"確認",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
        fresh = 0;

    ShowWindow(SW_SHOWNORMAL);
    JZokuseiFileLoad();
    RECT client{};
    GetClientRect(&client);
    const TableLayout layout = table_layout(client);
    CreateButtons(layout);
    MapWin_Crt(this, layout.map.left, layout.map.top, layout.map.right, layout.map.bottom, fresh);
    // The button column stands over the map's left edge: the map is centred and fitted beside it.
    MapWin_SetSysEdge(layout.buttons[0].right);
    if (fresh == 0) {
        // The leftover map belongs to no work record until it is saved.
        state.workNo = 0;
        state.workName.clear();
        // The station set up before the cut comes back with the map, or the surveyor hears why not.
        if (TakeOverStation() == TakeOver::Lost)
            TMessageBox(u"前回の器械点または後視点が地図にありません。\n器械設置をやり直してください。",
                        u"確認", MB_OK | MB_ICONEXCLAMATION);
    } else if (state.workNo != 0) {
        WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
        // A failed path lookup becomes -1, so MapWin_LodDat is never called with a path that was
        // not found. Only the picture-left-out result keeps the work record; other nonzero results
        // detach the map from it.
        const int32_t loaded = JDbPart0fil(state.workNo, index, data) != 0 ? -1 : MapWin_LodDat(data);
        if (loaded == kMapWinPictureLeftOut) {
            // Points and lines are there; only the picture could not be placed on the map.
            const std::u16string text = u"作業データ「" + state.workName +
                                        u"」の\n背景画像の位置が正しくないため、\n背景画像を除いて開きます。";
            TMessageBox(text.c_str(), u"警告", MB_OK | MB_ICONEXCLAMATION);
        } else if (loaded != 0) {
            // Listed without a map it can read (its file lost, or left so by a save cut short):
            // said, and the map opens as a new one, saved only into a work record of its own.
            const std::u16string text = u"作業データ「" + state.workName +
                                        u"」の\n平板データが読み込めません。\n新しい平板として開きます。";
            TMessageBox(text.c_str(), u"エラー", MB_OK | MB_ICONHAND);
            state.workNo = 0;
            state.workName.clear();
        }
    }
    m_cad.Reset();
    // Set after Reset and before a plug-in can be launched, so the first state report already
    // reaches the buttons.
    m_cad.onButtonState = [this](int k) { SetButtonState(k); };
    m_area = std::make_unique<AreaSet>(this);
    m_area->Create(IDD_TABLE_AREA, this);
    CreateLists();
    CreatePalettes();
    m_menu.LoadMenu(IDR_TABLE_MENU);
    m_ts = m_gps = 0;
    RegisterHotKey(m_hWnd, kHotKeyLeft, MOD_CONTROL, VK_LEFT);
    RegisterHotKey(m_hWnd, kHotKeyRight, MOD_CONTROL, VK_RIGHT);
    LOGFONT font{};
    // The bold font is the dialog's own font with weight 800. Without a dialog font m_bold stays
    // empty, and OnDrawItem falls back to the normal font for TS and GPS.
    if (CFont* own = GetFont(); own != nullptr && own->GetLogFont(&font) != 0) {
        font.lfWeight = 800;
        m_bold.CreateFontIndirect(&font);
    }
    gc_Init();
    JknIniSokusen();
    ShowAreaFrame();
    MapWin_DrwAll();
    SetCursor(cursor);
    TSLINKProcessEnable(1);
    StartAutoSaveTimer();
    // Setting these after the timer has started is harmless, because WM_TIMER is handled only once
    // messages are dispatched again, after this method has moved on.
    m_savingNow = false;
    m_autoSaveWork = 0;
    return TRUE;
}

// Owned buttons are drawn by OnDrawItem; the edge buttons are plain.
void PlaneTableWindow::CreateButtons(const TableLayout& layout) {
    // Ids are counted up from IDC_TABLE_SYSTEM in the order of the layout's rectangles. OnDrawItem
    // and ToggleButtonColumn treat the column as one id range, so the nine ids must stay
    // consecutive.
    for (int i = 0; i < 9; ++i) {
        const RECT& r = layout.buttons[static_cast<size_t>(i)];
        const int id = IDC_TABLE_SYSTEM + i;
        HWND button =
            ::CreateWindowEx(0, u"BUTTON", ButtonLabel(id).c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                             r.left, r.top, r.right - r.left, r.bottom - r.top, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        ::SendMessage(button, WM_SETFONT,
                      reinterpret_cast<WPARAM>(GetFont() ? GetFont()->m_hObject : nullptr), 0);
    }
    // The edge buttons lie outside that id range, so hiding the column leaves them on screen to
    // bring it back.
    const std::pair<int, RECT> edges[] = {{IDC_TABLE_LEFT_EDGE, layout.leftEdge},
                                          {IDC_TABLE_RIGHT_EDGE, layout.rightEdge}};
    for (const auto& [id, r] : edges) {
        HWND button = ::CreateWindowEx(0, u"BUTTON", id == IDC_TABLE_LEFT_EDGE ? u"<" : u">",
                                       WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        ::SendMessage(button, WM_SETFONT,
                      reinterpret_cast<WPARAM>(GetFont() ? GetFont()->m_hObject : nullptr), 0);
    }
}

// Pen, layer and snap labels are read afresh at each call, so a change shows only after the button
// is repainted. The pen number is stored from 0 and shown from 1, so colour 0 reads "P:1"; the
// layer number is shown as stored.
std::u16string PlaneTableWindow::ButtonLabel(int id) const {
    switch (id) {
    case IDC_TABLE_SYSTEM:
        return u"ｼｽﾃﾑ";
    case IDC_TABLE_FILE:
        return u"ﾌｧｲﾙ";
    case IDC_TABLE_CHECK:
        return u"ﾁｪｯｸ";
    case IDC_TABLE_COMMAND:
        return u"ｺﾏﾝﾄﾞ";
    case IDC_TABLE_PEN:
        return format(u"P:%d", JknGetColorNo() + 1);
    case IDC_TABLE_LAYER:
        return format(u"L:%d", JknGetLayNo());
    case IDC_TABLE_SNAP:
        return JknGetSnap() != 0 ? u"ﾋﾟｯｸ" : u"ﾌﾘｰ";
    case IDC_TABLE_TS:
        return u"TS";
    case IDC_TABLE_GPS:
        return u"GPS";
    default:
        return {};
    }
}

// The pen button shows the current pen colour itself, with a text colour chosen to go with it. TS
// and GPS turn yellow while their state is nonzero.
PlaneTableWindow::Look PlaneTableWindow::ButtonLook(int id) const {
    constexpr COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), yellow = RGB(255, 255, 0);
    switch (id) {
    case IDC_TABLE_COMMAND:
        return {black, RGB(255, 204, 0)};
    case IDC_TABLE_PEN:
        return {pen_text_colour(JknGetColorNo()), pen_colour(JknGetColorNo())};
    case IDC_TABLE_LAYER:
        return {black, white};
    case IDC_TABLE_SNAP:
        return JknGetSnap() != 0 ? Look{black, white} : Look{white, RGB(0, 0, 128)};
    case IDC_TABLE_TS:
        return {black, m_ts != 0 ? yellow : white};
    case IDC_TABLE_GPS:
        return {black, m_gps != 0 ? yellow : white};
    default:
        return {black, RGB(0, 128, 0)};
    }
}

// Paints into a memory bitmap and copies it to the button in one step, which avoids flicker. Ids
// outside the column are ignored.
void PlaneTableWindow::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id < IDC_TABLE_SYSTEM || id > IDC_TABLE_GPS || item == nullptr)
        return;
    const RECT full = item->rcItem;
    const int width = full.right - full.left, height = full.bottom - full.top;
    HDC memory = CreateCompatibleDC(item->hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(item->hDC, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT r{0, 0, width, height};
    DrawFrameControl(memory, &r, DFC_BUTTON,
                     DFCS_BUTTONPUSH | ((item->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
    RECT inner{2, 2, width - 2, height - 2};
    HBRUSH grey = CreateSolidBrush(RGB(160, 160, 160));
    FillRect(memory, &inner, grey);
    DeleteObject(grey);
    // Pen, layer and snap get a sunken frame, and the face shrinks by its 2 pixels. On a 50 by 25
    // button the inner area goes from 2,2,48,23 to 4,4,46,21.
    if (id >= IDC_TABLE_PEN && id <= IDC_TABLE_SNAP) {
        DrawEdge(memory, &inner, EDGE_SUNKEN, BF_RECT);
        inner = {inner.left + 2, inner.top + 2, inner.right - 2, inner.bottom - 2};
    }
    const Look look = ButtonLook(id);
    HBRUSH face = CreateSolidBrush(look.face);
    FillRect(memory, &inner, face);
    DeleteObject(face);
    const bool bold = (id == IDC_TABLE_TS || id == IDC_TABLE_GPS) && m_bold.m_hObject != nullptr;
    HGDIOBJ oldFont =
        SelectObject(memory, bold ? m_bold.m_hObject : (GetFont() ? GetFont()->m_hObject : nullptr));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, look.text);
    const std::u16string label = ButtonLabel(id);
    DrawText(memory, label.c_str(), -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    BitBlt(item->hDC, full.left, full.top, width, height, memory, 0, 0, SRCCOPY);
    // The old font and bitmap go back first, because a bitmap still selected into a device context
    // cannot be deleted.
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// Repaints at once through UpdateWindow instead of waiting for the next paint message. A button
// that does not exist is skipped.
void PlaneTableWindow::Redraw(int id) {
    if (HWND button = ::GetDlgItem(m_hWnd, id)) {
        ::SetWindowText(button, ButtonLabel(id).c_str());
        ::InvalidateRect(button, nullptr, TRUE);
        ::UpdateWindow(button);
    }
}

// Items that depend on current data are greyed or enabled at each opening, since the menu is
// loaded once and keeps its last state. The index is the submenu's position in the menu, not an
// id.
void PlaneTableWindow::PopUp(int index, int buttonId) {
    CMenu* popup = m_menu.GetSubMenu(index);
    if (popup == nullptr)
        return;
    if (buttonId == IDC_TABLE_FILE)
        popup->EnableMenuItem(ID_TABLE_BACK_DELETE,
                              MF_BYCOMMAND | (MapdbHai_Cnt() < 1 ? MF_GRAYED : MF_ENABLED));
    if (buttonId == IDC_TABLE_TS)
        popup->EnableMenuItem(ID_TABLE_TS_SIGHT, MF_BYCOMMAND | (HeiDbChkBs() == 0 ? MF_GRAYED : MF_ENABLED));
    RECT button{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, buttonId), &button);
    // Opens at the button's top-right corner, so the column stays uncovered. The chosen command is
    // sent to this window.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, button.right, button.top, this);
}

void PlaneTableWindow::Launch(int command) {
    HideOpenList();
    m_cad.Launch(m_hWnd, command);
}

// Differs from Launch in that no running plug-in can cause the new command to be refused for an
// occupied slot.
void PlaneTableWindow::LaunchExclusive(int command) {
    HideOpenList();
    m_cad.CloseAll();
    m_cad.Launch(m_hWnd, command);
}

// One number carries both the button and its state: 0 and 1 are TS off and on, 2 and 3 are GPS off
// and on. So 3 gives m_gps = 1. Whatever is not 0 or 1 lands in the GPS branch, so callers must
// keep to 0 to 3.
void PlaneTableWindow::SetButtonState(int k) {
    if (k == 0 || k == 1) {
        m_ts = k;
        Redraw(IDC_TABLE_TS);
    } else {
        m_gps = k - 2;
        Redraw(IDC_TABLE_GPS);
    }
}

// The first button's visibility stands for the whole column, so no separate flag is kept. The
// arrow on the edge button shows which way the next press moves the column.
void PlaneTableWindow::ToggleButtonColumn() {
    const bool show = ::IsWindowVisible(::GetDlgItem(m_hWnd, IDC_TABLE_SYSTEM)) == FALSE;
    for (int id = IDC_TABLE_SYSTEM; id <= IDC_TABLE_GPS; ++id)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), show ? SW_SHOW : SW_HIDE);
    MapWin_SetSysBtn(show ? 1 : 0);
    SetDlgItemText(IDC_TABLE_LEFT_EDGE, show ? u"<" : u">");
}

// Here the map window holds the state, so it is asked first and then given the opposite.
void PlaneTableWindow::ToggleMapButtons() {
    const int show = MapWin_GetMapBtn() != 0 ? 0 : 1;
    MapWin_SetMapBtn(show);
    SetDlgItemText(IDC_TABLE_RIGHT_EDGE, show != 0 ? u">" : u"<");
}

void PlaneTableWindow::DeleteBackground() {
    if (TMessageBox(u"背景データを削除します。\nよろしいですか？", u"背景データ削除",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    MapdbHai_Ini();
    MapWin_Drw();
}

// The setting is in minutes and SetTimer wants milliseconds: 5 minutes becomes 300000. With saving
// switched off or a count of zero or less, no timer runs.
void PlaneTableWindow::StartAutoSaveTimer() {
    int minutes = 0;
    if (JknGetAutoSave(&minutes) != 0 && minutes > 0)
        SetTimer(kAutoSaveTimer, static_cast<UINT>(minutes) * 60000u, nullptr);
}

// The flag drops a tick that arrives while a save is still running, which can happen if something
// inside SaveMap dispatches messages. The dropped tick is not made up; the next one saves.
void PlaneTableWindow::OnTimer(UINT_PTR id) {
    if (id != kAutoSaveTimer || m_savingNow)
        return;
    m_savingNow = true;
    SaveMap(this, SaveMode::Automatic, &m_autoSaveWork);
    m_savingNow = false;
}

void PlaneTableWindow::OnHotKey(UINT id, UINT, UINT) {
    if (id == kHotKeyLeft)
        ToggleButtonColumn();
    else if (id == kHotKeyRight)
        ToggleMapButtons();
}

// Lists and plug-ins are closed before the question is asked, so after Cancel the program goes on
// without them.
void PlaneTableWindow::EndPrompt() {
    HideOpenList();
    m_cad.CloseAll();
    const std::u16string text =
        format(u"%sを終了します。\nデータを保存しますか？\n", PlaneTableState::Get().title.c_str());
    switch (TMessageBox(text.c_str(), u"登録確認", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // Only a result of 0 ends the program; after any other result the window stays open with
        // the map intact on screen. The flag is set before the message is posted, so OnDestroy
        // finds it whenever the host acts.
        if (SaveMap(this, SaveMode::AtExit, &m_autoSaveWork) == 0) {
            m_endAnswered = true;
            ::PostMessage(m_host, WM_PROGDONE, 0, 0);
        }
        break;
    case IDNO:
        m_endAnswered = true;
        ::PostMessage(m_host, WM_PROGDONE, 0, 0);
        break;
    default:
        break;
    }
}

// WM_DESTROY arrives while the child windows still exist, so plug-ins, lists and map can be closed
// in a chosen order. The timer goes first so that no automatic save starts during teardown.
void PlaneTableWindow::OnDestroy() {
    KillTimer(kAutoSaveTimer);
    MapdbTmp_DelAllMax();
    gc_Fini();
    m_cad.CloseAll();
    UnregisterHotKey(m_hWnd, kHotKeyLeft);
    if (m_area && m_area->GetSafeHwnd() != nullptr)
        m_area->DestroyWindow();
    for (auto& palette : m_palettes)
        if (palette && palette->GetSafeHwnd() != nullptr)
            palette->DestroyWindow();
    m_area.reset();
    // Each list's window is destroyed before its object is released; the handle check covers a
    // list whose window was never created or is already gone.
    for (auto* list : {&m_figureList, &m_pointList, &m_bookList, &m_gpsList}) {
        if (*list && (*list)->GetSafeHwnd() != nullptr)
            (*list)->DestroyWindow();
        list->reset();
    }
    UnregisterHotKey(m_hWnd, kHotKeyRight);
    // Ended by the host (olza's exit), not through the end prompt: nobody chose to save or to
    // drop the map, so its tables stay as after a kill and the next start offers them.
    if (!m_endAnswered)
        Mapdb_Lck();
    // Comes after the Mapdb_Lck decision above, so the tables are already marked to be kept when
    // the map is deleted.
    MapWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::tableobs
