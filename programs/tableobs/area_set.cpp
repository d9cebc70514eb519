/*
 * Lets the user edit the observation area and take its reference point from the map. AreaSet hides
 * itself while PicDlg waits for a map point; PicDlg leaves the coordinates in PlaneTableState and
 * posts kCadPick to its owner, or kCadClose on cancel, and either message brings AreaSet back. A
 * picked point only fills the edit fields: the settings change on OK, which also redraws the
 * frame. Both windows are hidden rather than destroyed between uses, so their controls keep their
 * contents.
 */
#include "programs/tableobs/area_set.h"

#include "programs/tableobs/area_frame.h"
#include "programs/tableobs/table_state.h"
#include "programs/tableobs/tableobs_resource.h"

#include "common/cad_contract.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tableprefs/tableprefs.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/styles.h"

namespace olza::tableobs {

BEGIN_MESSAGE_MAP(PicDlg, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

PicDlg::PicDlg(CWnd* owner) : TDialog(IDD_TABLE_PICK, owner), m_owner(owner) {}

BOOL PicDlg::OnInitDialog() {
    TDialog::OnInitDialog();
    return TRUE;
}

// Mode 1 asks for the centre, any other value for the origin. The map's events are then directed
// to this window and a pick is requested, which comes back to OnCommand as kCadPick.
void PicDlg::Open(int mode) {
    SetWindowText(mode == 1 ? u"中心点を指示してください。" : u"原点を指示してください。");
    ShowWindow(SW_SHOW);
    MapWin_EvtWnd(this);
    MapWin_SetPicEvt(kCadPick, 0, 1, 1);
}

void PicDlg::OnActivate(UINT state, CWnd*, BOOL) {
    // Each activation claims the map's events and requests the pick again, so the prompt is armed
    // whenever the user returns to it.
    if (state != WA_INACTIVE) {
        MapWin_EvtWnd(this);
        MapWin_SetPicEvt(kCadPick, 0, 1, 1);
    }
}

BOOL PicDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != kCadPick)
        return TDialog::OnCommand(wParam, lParam);
    // A pick that arrives after the prompt was hidden is swallowed, so it neither changes the
    // stored point nor notifies the owner.
    if (!IsWindowVisible())
        return TRUE;
    int32_t count = 0, id = 0;
    MapPntRec point{};
    // Anything but a map point leaves the prompt armed.
    if (MapWin_GetPicCnt(&count) != 0 || count < 1 || MapWin_GetPicIdxId(0, &id) != 0 ||
        MapdbPnt_Get(id, &point) != 0)
        return TRUE;
    SoundBeep(1, 0);
    // Stored before the message is posted, because the owner reads the point from here when it
    // handles kCadPick.
    PlaneTableState::Get().pickX = point.x;
    PlaneTableState::Get().pickY = point.y;
    MapWin_EvtWnd(nullptr);
    ShowWindow(SW_HIDE);
    ::PostMessage(m_owner->GetSafeHwnd(), WM_COMMAND, kCadPick, 0);
    return TRUE;
}

// Leaves the stored point alone and posts kCadClose; without that message the owner would stay
// hidden.
void PicDlg::OnCancel() {
    MapWin_EvtWnd(nullptr);
    ShowWindow(SW_HIDE);
    ::PostMessage(m_owner->GetSafeHwnd(), WM_COMMAND, kCadClose, 0);
}

void PicDlg::OnDestroy() {
    // Detaches the map's events while the window still exists, so that they are not left directed
    // to a destroyed one.
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(AreaSet, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

AreaSet::AreaSet(CWnd* parent) : TDialog(IDD_TABLE_AREA, parent) {}

BOOL AreaSet::OnInitDialog() {
    TDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    // Made once together with this window and used again for each pick.
    m_pick = std::make_unique<PicDlg>(this);
    m_pick->Create(IDD_TABLE_PICK, this);
    SetDlgItemText(IDC_TABLE_AREA_NOTE,
                   u"観測領域チェック機能を使用するとＴＳもしくは\nＧＰＳ観測で観測した位置が設定した"
                   u"領域を\n超えた場合ワーニングを表示します。");
    int kind = 0, width = 0, height = 0;
    double x = 0, y = 0;
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    LinkEdit(m_x, IDC_TABLE_AREA_X, x, -9999999.999, 99999999.999, 3, 8);
    LinkEdit(m_y, IDC_TABLE_AREA_Y, y, -9999999.999, 99999999.999, 3, 8);
    LinkEdit(m_width, IDC_TABLE_AREA_WIDTH, width, 1, 9999, 4);
    LinkEdit(m_height, IDC_TABLE_AREA_HEIGHT, height, 1, 9999, 4);
    Load();
    // Made hidden with the map: X takes the focus when the window opens, so that the hidden
    // window takes neither the activation nor the keys from the map now.
    return FALSE;
}

void AreaSet::Open() {
    // Shows the controls as they stand: OnOK has stored them, or OnCancel has set them back.
    ShowWindow(SW_SHOWMAXIMIZED);
    m_x.SetFocus();
}

// Every control from the settings.
void AreaSet::Load() {
    int kind = 0, width = 0, height = 0;
    double x = 0, y = 0;
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    CheckDlgButton(IDC_TABLE_AREA_CHECK, JknGetKansokuAreaChk() != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TABLE_AREA_DRAW, JknGetKansokuAreaDsp() != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Adding 1 for the centre relies on the two radio buttons having consecutive ids, origin
    // first.
    CheckRadioButton(IDC_TABLE_AREA_ORIGIN, IDC_TABLE_AREA_CENTRE,
                     IDC_TABLE_AREA_ORIGIN + (kind == 1 ? 1 : 0));
    m_x.SetVal(x);
    m_y.SetVal(y);
    m_width.SetVal(width);
    m_height.SetVal(height);
    ShowLabel();
}

// The label follows the radio buttons, so it has to be set again after each change of them, by a
// click or by Load.
void AreaSet::ShowLabel() {
    SetDlgItemText(IDC_TABLE_AREA_POINT_LABEL,
                   IsDlgButtonChecked(IDC_TABLE_AREA_ORIGIN) == BST_CHECKED ? u"原点座標" : u"中心座標");
}

void AreaSet::ShowAgain() {
    ShowWindow(SW_SHOW);
    SetFocus();
}

BOOL AreaSet::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_TABLE_AREA_ORIGIN:
    case IDC_TABLE_AREA_CENTRE:
        ShowLabel();
        return TRUE;
    case IDC_TABLE_AREA_PICK:
        // Hidden so that the map can be reached; the kCadPick or kCadClose posted by the prompt
        // shows the window again.
        ShowWindow(SW_HIDE);
        m_pick->Open(IsDlgButtonChecked(IDC_TABLE_AREA_CENTRE) == BST_CHECKED ? 1 : 0);
        return TRUE;
    case kCadPick:
        m_x.SetVal(PlaneTableState::Get().pickX);
        m_y.SetVal(PlaneTableState::Get().pickY);
        ShowAgain();
        return TRUE;
    case kCadClose:
        ShowAgain();
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void AreaSet::OnOK() {
    // With any of the four fields empty, OK does nothing: the window stays open and no setting is
    // written.
    if (m_x.IsNull() || m_y.IsNull() || m_width.IsNull() || m_height.IsNull())
        return;
    JknPutKansokuArea(IsDlgButtonChecked(IDC_TABLE_AREA_CHECK) == BST_CHECKED ? 1 : 0,
                      IsDlgButtonChecked(IDC_TABLE_AREA_DRAW) == BST_CHECKED ? 1 : 0,
                      IsDlgButtonChecked(IDC_TABLE_AREA_CENTRE) == BST_CHECKED ? 1 : 0, m_x.GetVal(),
                      m_y.GetVal(), m_width.GetVal(), m_height.GetVal());
    ShowWindow(SW_HIDE);
    // Must follow the write above, since the frame is drawn from the settings and not from these
    // controls.
    ShowAreaFrame();
}

void AreaSet::OnCancel() {
    ShowWindow(SW_HIDE);
    // The window lives on, so without this the abandoned entries would still be there at the next
    // opening.
    Load();
}

void AreaSet::OnDestroy() {
    // The prompt's window is destroyed before its object is released, and only if it has one.
    if (m_pick && m_pick->GetSafeHwnd() != nullptr)
        m_pick->DestroyWindow();
    m_pick.reset();
    TDialog::OnDestroy();
}

} // namespace olza::tableobs
