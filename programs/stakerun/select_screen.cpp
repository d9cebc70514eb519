/*
 * Runs the screen where the next point is chosen, checked and handed on to the turning screen. The
 * number in m_no decides which point is shown and started; StakeSelectIndex fills it from a list
 * position and StakeShowPointInfo derives the displayed values from it. Start runs
 * StakeStartCheck, which also makes the point the current one, and then builds the target overlay
 * and switches screens. The figure, the video and the info dialogs are reached through two window
 * messages, which this screen also posts to itself. Whatever changes coordinates has to refresh
 * the values and the overlay and drop the figure.
 */
#include "programs/stakerun/select_screen.h"

#include "programs/stakerun/info_dialog.h"
#include "programs/stakerun/list_dialog.h"
#include "programs/stakerun/program.h"
#include "programs/stakerun/stake_overlay.h"
#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_calc_dialog.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_settings.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/formkit/keyboard_held.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"
#include "programs/stakerun/stakerun_constants.h"

#include <vector>

namespace olza::stakerun {

using namespace olza::stake;

namespace {

// Both messages carry a code in wParam. For kStep, 80 opens the info on the current point and 81
// hides the figure and turns to the video; for kEvent, 80 opens the info on the video picks and 81
// shows the figure.
constexpr UINT kStep = WM_USER + 1;
constexpr UINT kEvent = WM_USER + 100;

} // namespace

BEGIN_MESSAGE_MAP(SelectScreen, TDialog)
ON_COMMAND_RANGE(IDC_SEL_SIDE1, IDC_SEL_SIDE6, OnSide)
ON_BN_CLICKED(IDC_SEL_POINT_XY, OnPointXY)
ON_BN_CLICKED(IDC_SEL_DROP, OnDrop)
ON_CBN_SELCHANGE(IDC_SEL_DROP_LIST, OnDropChosen)
ON_BN_CLICKED(IDC_SEL_START, OnStart)
ON_EN_KILLFOCUS(IDC_SEL_NO, OnPointLeft)
ON_EN_KILLFOCUS(IDC_SEL_NAME, OnPointLeft)
ON_CBN_KILLFOCUS(IDC_SEL_TARGET_HEIGHT, OnHeightLeft)
ON_MESSAGE(kEvent, OnInstrumentEvent)
ON_MESSAGE(kStep, OnStep)
END_MESSAGE_MAP()

SelectScreen::SelectScreen() : TDialog(IDD_STAKE_SELECT) {}

SelectScreen::~SelectScreen() = default;

BOOL SelectScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    StakeState& s = StakeStateOf();
    // Read before ShowPage, which uses it to decide whether the video button gets a label.
    m_camera = StakeHasCamera();
    SetDlgItemText(IDC_STAKE_TITLE, s.entry.text.c_str());
    ShowPage(1);
    const bool threeD = StakeIs3D();
    // Without 3D the height is fixed at 0.0 and the field is disabled, so StakeStartCheck does not
    // ask for it either.
    LinkCombo(m_height, IDC_SEL_TARGET_HEIGHT, threeD ? StakeLoadFs() : 0.0, -9.999, 99.999, 3, 2);
    GetDlgItem(IDC_SEL_TARGET_HEIGHT)->EnableWindow(threeD);
    for (const std::u16string& item : StakeLoadFsHistory())
        m_height.AddString(item.c_str());
    LinkEdits(m_no, IDC_SEL_NO, m_name, IDC_SEL_NAME);
    m_drop.SubclassDlgItem(IDC_SEL_DROP_LIST, this);
    m_drop.ShowWindow(SW_HIDE);
    StakeFillPointCombo();
    // The number and name fields must be linked by now, because this writes the current point into
    // them.
    StakeSelectIndex(s.current);
    TSLINKSetBackSight(-1);
    TSLINKClrAppNoNm();
    TSLINKSetMsrMode(4, 1);
    StakeBuildOverlay();
    // Coming back from a stakeout begun in the video or the figure reopens that view. The messages
    // are posted, not sent, so they are handled after this method has finished setting up the
    // screen.
    if (s.startedFrom == kStartedFromVideo)
        PostMessage(kStep, 81, 0);
    else if (s.startedFrom == kStartedFromFigure)
        PostMessage(kEvent, 81, 0);
    // Cleared once used, so that the next opening does not reopen a view by itself.
    s.startedFrom = kStartedNowhere;
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Relabels the same six buttons; m_page is what tells OnSide which meaning a press has. An empty
// label does not disable its button.
void SelectScreen::ShowPage(int page) {
    m_page = page;
    const bool connected = TSLINKGetStatus(0) != 0;
    if (page == 1) {
        const char16_t* labels[] = {
            u"P2→", u"終了", u"リスト", u"確認図", m_camera ? u"VIDEO" : u"", connected ? u"旋回" : u""};
        for (int i = 0; i < 6; ++i)
            SetDlgItemText(IDC_SEL_SIDE1 + i, labels[i]);
    } else {
        const char16_t* labels[] = {u"P1→", u"<前へ", u"", u"交点", u"前点", u"次点"};
        for (int i = 0; i < 6; ++i)
            SetDlgItemText(IDC_SEL_SIDE1 + i, labels[i]);
    }
}

double SelectScreen::TargetHeight() {
    const double v = m_height.GetVal();
    // A number this large, far above the field's limit of 99.999, counts as no height and becomes
    // 0.0, so it does not enter the target calculation.
    return v >= 999999998.0 ? 0.0 : v;
}

void SelectScreen::CloseFigure() {
    // The window may already be gone while the object still exists, hence the handle test. It is
    // destroyed before the object that wraps it is released.
    if (m_figure && m_figure->GetSafeHwnd() != nullptr)
        m_figure->DestroyWindow();
    m_figure.reset();
}

void SelectScreen::ShowFigure() {
    if (m_camera)
        TSLINKDlgExecute(11);
    // The figure is created on first use and kept; OnStep merely hides it, so a later call shows
    // the same window again. After CloseFigure a new one is built.
    if (!m_figure) {
        m_figure = std::make_unique<FigureDialog>(this);
        m_figure->Create(IDD_STAKE_FIGURE, this);
    }
    // Done on every showing, since a kept figure may have been hidden for some time.
    StakeFigureDirection();
    m_figure->ShowWindow(SW_SHOWNORMAL);
}

void SelectScreen::StakeSelectIndex(int index) {
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    // An index outside the list, such as 0 with an empty list, leaves the number field as it is,
    // and the values are still refreshed.
    if (index >= 0 && index < StakeListCount())
        m_no.SetPno(StakeStateOf().list[static_cast<size_t>(index)].pointNo);
    StakeShowPointInfo();
}

void SelectScreen::StakeShowPointInfo() {
    // All four texts are emptied first, so an early return below cannot leave the values of the
    // previous point on the screen.
    for (int id : {IDC_SEL_DONE, IDC_SEL_ANGLE, IDC_SEL_DISTANCE, IDC_SEL_HEIGHT})
        SetDlgItemText(id, u"");
    const int number = m_no.GetPno();
    if (number == kNone)
        return;
    const int index = StakeFindByNumber(number);
    // A number that is not in the list gives a negative index; its angle and distance are still
    // shown, just without the done mark.
    if (index >= 0 && StakeStateOf().list[static_cast<size_t>(index)].done != 0)
        SetDlgItemText(IDC_SEL_DONE, u"測設済");
    int ha = 0;
    double hd = 0, vd = kNoDist;
    if (StakeGroundValues(number, &ha, &hd, &vd) != 0)
        return;
    WCHAR text[64] = {};
    TSLINKGenAngleString(ha, -1, text);
    SetDlgItemText(IDC_SEL_ANGLE, text);
    TSLINKGenDistString(hd, 8, text);
    SetDlgItemText(IDC_SEL_DISTANCE, text);
    // vd starts as kNoDist and keeps that value when no height difference is available, in which
    // case the height stays blank.
    if (vd != kNoDist) {
        TSLINKGenDistString(vd, 8, text);
        SetDlgItemText(IDC_SEL_HEIGHT, text);
    }
}

void SelectScreen::StakeFillPointCombo() {
    m_drop.ResetContent();
    for (const StakeRecord& r : StakeStateOf().list) {
        if (r.done != 0)
            continue;
        // The number is padded to five places so that the names line up: point 12 gives three
        // spaces, then 12 and a colon, then the name.
        const int at = m_drop.AddString(
            (format(u"%5ld:", static_cast<long>(r.pointNo)) + StakePointNameText(r.pointNo)).c_str());
        // The item carries the point number, not its list position, because done points are left
        // out and the positions in the two lists differ.
        m_drop.SetItemData(at, static_cast<DWORD_PTR>(r.pointNo));
    }
}

// Walks from the shown point in steps of -1 or 1 to the nearest point not yet done. From index 1
// with index 2 done, a step of 1 lands on index 3. It does not wrap round, and the shown point
// stays when none is found or when it is not in the list.
void SelectScreen::Neighbour(int step) {
    const int number = m_no.GetPno();
    const int from = number == kNone ? -1 : StakeFindByNumber(number);
    if (from < 0)
        return;
    const std::vector<StakeRecord>& list = StakeStateOf().list;
    for (int i = from + step; i >= 0 && i < static_cast<int>(list.size()); i += step)
        if (list[static_cast<size_t>(i)].done == 0) {
            StakeSelectIndex(i);
            return;
        }
}

void SelectScreen::OnSide(UINT id) {
    const int page = m_page;
    switch (id) {
    case IDC_SEL_SIDE1:
        ShowPage(page == 1 ? 2 : 1);
        return;
    case IDC_SEL_SIDE2:
        if (page == 1) {
            // The end time is stamped only when the list has points. A failed write is reported,
            // but the program still ends.
            if (StakeListCount() > 0 && StakeStampEndTime() != 0)
                StakeShowWriteError(GetSafeHwnd());
            TSLINKClrPntObject();
            CloseFigure();
            StakePostEnd();
        } else {
            // The second page goes back to the set-up instead of ending, so no end time is stamped
            // here.
            TSLINKClrPntObject();
            CloseFigure();
            StakeSwitchScreen(IDD_STAKE_SETUP);
        }
        return;
    case IDC_SEL_SIDE3:
        if (page == 1) {
            formkit::KeyboardHeld held;
            ListDialog list(m_no.GetPno(), this);
            // The list dialog leaves its choice in the current index, which is read back only
            // after OK.
            if (list.DoModal() == IDOK)
                StakeSelectIndex(StakeGetCurrent());
        }
        return;
    case IDC_SEL_SIDE4:
        if (page == 1) {
            PostMessage(kEvent, 81, 0);
        } else {
            // The result is kept outside the block so that the dialog and the keyboard guard are
            // destroyed before the screen is rebuilt.
            int rc = IDCANCEL;
            {
                formkit::KeyboardHeld held;
                StakeCalcDialog calc(this);
                rc = static_cast<int>(calc.DoModal());
            }
            if (rc == IDOK) {
                // The calculation may have altered points, so the drop-down, the shown values and
                // the overlay are rebuilt after this call, and the old figure is closed.
                StakeForgetPoints();
                StakeFillPointCombo();
                StakeSelectIndex(StakeGetCurrent());
                StakeBuildOverlay();
                CloseFigure();
            }
        }
        return;
    case IDC_SEL_SIDE5:
        if (page == 1)
            PostMessage(kStep, 81, 0);
        else
            Neighbour(-1);
        return;
    case IDC_SEL_SIDE6:
        if (page == 2) {
            Neighbour(1);
        } else if (m_no.GetPno() != kNone) {
            int ha = 0, za = -1;
            double hd = 0, vd = 0;
            // The instrument is turned only when the target values could be worked out, which a
            // result of 0 signals.
            if (StakeTargetValues(m_no.GetPno(), TargetHeight(), &ha, &za, &hd, &vd) == 0)
                TSLINKRotateAngle(ha, za);
        }
        return;
    default:
        return;
    }
}

void SelectScreen::OnPointXY() {
    if (m_no.GetPno() == kNone) {
        TMessageBox(u"測設点を入力してください。", u"確認", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    // Its result is not looked at: the values and the overlay are rebuilt whether or not anything
    // was entered.
    JZaInput(m_no.GetPno(), m_name.GetPnm().GetString(), StakeIs3D() ? 1 : 0);
    StakeForgetPoints();
    StakeShowPointInfo();
    StakeBuildOverlay();
    CloseFigure();
}

void SelectScreen::OnDrop() {
    const int number = m_no.GetPno();
    // Stays -1 when the shown point is done or not in the list, and the drop-down then opens with
    // nothing selected.
    int sel = -1;
    for (int i = 0; i < m_drop.GetCount(); ++i)
        if (static_cast<int>(m_drop.GetItemData(i)) == number)
            sel = i;
    m_drop.SetCurSel(sel);
    m_drop.ShowDropDown(TRUE);
    m_drop.SetFocus();
}

void SelectScreen::OnDropChosen() {
    const int sel = m_drop.GetCurSel();
    if (sel < 0)
        return;
    const int index = StakeFindByNumber(static_cast<int>(m_drop.GetItemData(sel)));
    if (index >= 0)
        StakeSelectIndex(index);
}

// Tests run from missing input, through hard stops, to warnings the user may override, and the
// list is touched only after all of them. On success the point is in the list and is the current
// one, which Start relies on.
int SelectScreen::StakeStartCheck() {
    const StakeState& s = StakeStateOf();
    if (StakeIs3D()) {
        if (m_height.IsNull()) {
            TMessageBox(u"目標高を入力してください。", u"入力エラー", MB_ICONHAND);
            m_height.SetFocus();
            return -1;
        }
        // The height and up to five history entries are saved before the point is checked, so they
        // are kept even when a later test refuses the start.
        StakeSaveFs(m_height.GetVal());
        std::vector<std::u16string> items;
        for (int i = 0; i < m_height.GetCount() && i < 5; ++i) {
            CString text;
            m_height.GetLBText(i, text);
            items.emplace_back(text.GetString());
        }
        StakeSaveFsHistory(items);
    }
    const int number = m_no.GetPno();
    if (number == kNone) {
        TMessageBox(u"測設点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return -1;
    }
    if (number == s.setup.instrumentPoint) {
        TMessageBox(u"器械点と同一点です。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return -1;
    }
    if (StakeHasXY(number) != 0) {
        TMessageBox(u"測設点座標が未登録です。", u"エラー", MB_ICONHAND);
        return -1;
    }
    if (StakeIs3D() && StakeHasZ(number) != 0 &&
        TMessageBox(u"３次元座標ではありません。\n測設を開始しますか？", u"警告",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return -1;
    double ix = 0, iy = 0, bx = 0, by = 0, px = 0, py = 0;
    StakePointXY(s.setup.instrumentPoint, &ix, &iy);
    StakePointXY(s.setup.backsightPoint, &bx, &by);
    StakePointXY(number, &px, &py);
    // Both distances are measured from the instrument point. With 50 to the backsight, 60 to the
    // point and a radius of 55, both warnings below are asked in turn; a distance equal to its
    // limit raises none.
    const double db = StakePlaneDistance(ix, iy, bx, by), dp = StakePlaneDistance(ix, iy, px, py);
    if (StakeHasRange() && dp > s.setup.radius &&
        TMessageBox(u"測設範囲外のデータです。\n測設を開始しますか？", u"警告",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return -1;
    if (dp > db && TMessageBox(u"後視距離より長いデータです。\n測設を開始しますか？", u"警告",
                               MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return -1;
    int index = StakeFindByNumber(number);
    // A point entered by hand need not be in the list yet. It is appended here, so the limit
    // applies to new points alone.
    if (index < 0) {
        if (StakeListCount() >= records::kStakeMaxPoints) {
            TMessageBox(u"最大測設点数登録されています。\nこれ以上登録できません。", u"制限エラー",
                        MB_ICONHAND);
            return -1;
        }
        StakeRecord r;
        r.pointNo = number;
        index = StakeSetRecord(-1, &r);
        if (StakeWriteRecord(index) != 0) {
            // Not stored: it leaves the list again, and the stakeout does not start.
            StakeStateOf().list.pop_back();
            StakeShowWriteError(GetSafeHwnd());
            return -1;
        }
    }
    StakeSetCurrent(index);
    // The instrument link receives either the name with number 0 or the number with an empty name,
    // depending on the input preference.
    if (GetIntJkn(u"InpHoho") != 0)
        TSLINKSetAppNoNm(0, m_name.GetPnm().GetString());
    else
        TSLINKSetAppNoNm(number, u"");
    return 0;
}

void SelectScreen::Start() {
    if (StakeStartCheck() != 0) {
        // A refused start forgets its origin, so a later start with the button is not taken for
        // one from the video or the figure.
        StakeStateOf().startedFrom = kStartedNowhere;
        return;
    }
    TSLINKSetBackSight(0);
    // Reads the current index that StakeStartCheck has just set, and startedFrom, so it cannot
    // move ahead of the checks.
    StakeTargetOverlay();
    CloseFigure();
    StakeSwitchScreen(IDD_STAKE_TURN);
}

void SelectScreen::OnStart() {
    Start();
}

// Serves both the number and the name field, since leaving either one may change the point.
void SelectScreen::OnPointLeft() {
    m_no.PutPnonm();
    StakeForgetPoints();
    StakeShowPointInfo();
}

void SelectScreen::OnHeightLeft() {
    StakeShowPointInfo();
}

void SelectScreen::Info(int mode, int startedFrom) {
    int rc = IDCANCEL;
    {
        formkit::KeyboardHeld held;
        StakerunObjDialog info(TargetHeight(), mode, this);
        rc = static_cast<int>(info.DoModal());
    }
    if (rc != IDOK)
        return;
    StakeSelectIndex(StakeGetCurrent());
    // Set before Start because StakeTargetOverlay reads it, and because this screen uses it on its
    // next opening to return to the same view.
    StakeStateOf().startedFrom = startedFrom;
    Start();
}

LRESULT SelectScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    if (code == 80) {
        // An event without any selected object is ignored, so no empty info dialog opens.
        if (TSLINKCntSelObject() > 0)
            Info(kInfoVideoPicks, kStartedFromVideo);
    } else if (code == 81) {
        ShowFigure();
    }
    return 0;
}

LRESULT SelectScreen::OnStep(WPARAM what, LPARAM) {
    if (what == 80) {
        Info(kInfoCurrentPoint, kStartedFromFigure);
    } else if (what == 81) {
        // The figure is hidden rather than destroyed, so ShowFigure can bring it back.
        if (m_figure && m_figure->GetSafeHwnd() != nullptr)
            m_figure->ShowWindow(SW_HIDE);
        if (m_camera)
            TSLINKDlgExecute(10);
    }
    return 0;
}

} // namespace olza::stakerun
