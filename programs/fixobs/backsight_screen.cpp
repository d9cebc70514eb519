/*
 * Takes the backsight observation on one dialog that serves as two pages, face left (0) and face
 * right (1), chosen by `m_page`. `m_record` holds what is stored and `SetUpPage` fills the fields
 * from it; `OnNext` checks the typed or measured values, moves them into the record, recomputes
 * the means and writes it. Only after a successful write does it go to the second face or, through
 * `Leave`, to the optional distance check and the next screen. `m_turn` remembers whether the
 * instrument was turned for face right, so that it can be turned back.
 */
#include "programs/fixobs/backsight_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/target_history.h"
#include "programs/fixobs/work_record.h"

#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"
#include "programs/fixobs/no_value.h"

namespace olza::fixobs {

namespace {

// Disabling goes with hiding so that an unused distance field cannot take input. `OnNext` later
// asks only for the distances that are visible.
void Show(CWnd* w, bool on) {
    w->ShowWindow(on ? SW_SHOW : SW_HIDE);
    w->EnableWindow(on ? TRUE : FALSE);
}

} // namespace

BEGIN_MESSAGE_MAP(BacksightScreen, FaceScreen)
ON_BN_CLICKED(IDC_FIX_MEASURE, OnMeasureBox)
ON_BN_CLICKED(IDC_FIX_BS_CHECK, OnCheckBox)
ON_BN_CLICKED(IDC_FIX_BUTTON3, OnSet)
ON_BN_CLICKED(IDC_FIX_BS_INPUT, OnBacksightInput)
ON_BN_CLICKED(IDC_FIX_BUTTON4, OnBack)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_FIX_BUTTON5, OnNext)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BacksightScreen::BacksightScreen() : FaceScreen(IDD_FIX_BACKSIGHT) {}

BOOL BacksightScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    FixState& s = State();
    SetDlgItemText(IDC_FIX_TITLE, s.modeTitle.c_str());
    FixReadBacksight(s, &m_record);
    LinkCombo(m_target, IDC_FIX_TARGET_H, kNone, -9.9999, 99.9999, 4, 2);
    LinkEdits(m_no, IDC_FIX_BS_NO, m_name, IDC_FIX_BS_NAME);
    LinkFaceFields();
    FixLoadTargetHistory(m_target);
    m_target.SetVal(m_record.targetHeight);
    CheckDlgButton(IDC_FIX_BS_CHECK, s.flags.kousiCheck == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The page is chosen by the screen that led here: the automatic screen asks for face right
    // when two faces are observed.
    m_page = s.backsightPage;
    SetUpPage();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Refills the page from `m_record`, so anything typed but not stored is lost. It also clears
// `m_turn`, hence a turn of the instrument has to be started after it.
void BacksightScreen::SetUpPage() {
    const FixState& s = State();
    m_turn = FixFaceTurn{};
    const bool left = m_page == 0;
    for (int id : {IDC_FIX_TARGET_H, 1074, IDC_FIX_BS_INPUT})
        GetDlgItem(id)->ShowWindow(left ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_FIX_PAGE, left ? u"正側" : u"反側");
    if (!left) {
        SetDlgItemText(IDC_FIX_PROMPT, u"");
        SetDlgItemText(IDC_FIX_BUTTON3, u"");
    } else if (s.cond.backsightSet == 1) {
        SetDlgItemText(IDC_FIX_PROMPT, u"後視点を視準後、水平角を\n後視方向角にセットしてください。");
        SetDlgItemText(IDC_FIX_BUTTON3, u"方向ｾｯﾄ");
    } else {
        SetDlgItemText(IDC_FIX_PROMPT, u"後視点を視準後、水平角を\n０度にセットしてください。");
        SetDlgItemText(IDC_FIX_BUTTON3, u"0ｾｯﾄ");
    }
    // The point can be changed on face left only, which keeps both faces on the same backsight.
    // 999999999 stands for no point, and `OnSet`, `OnBacksightInput` and `OnNext` test for it.
    m_no.EnablePnonm(left ? 1 : 0);
    m_no.SetPno(m_record.pointNo >= 1 ? m_record.pointNo : 999999999);
    const records::FixFaceBlock& b = m_record.face[m_page];
    // An unobserved face shows empty fields, not the zeros of its block; distances also need to
    // have been measured.
    m_ha.SetVal(b.observed != 0 ? b.horizontal : kNone);
    m_va.SetVal(b.observed != 0 ? b.vertical : kNone);
    const bool distances = b.observed != 0 && b.distanceMeasured != 0;
    m_sd1.SetVal(distances ? b.slope1 : kNone);
    m_sd2.SetVal(distances && s.cond.distanceCount == 2 ? b.slope2 : kNone);
    // A face right not yet observed takes over the choice made on face left: with face 0 measured
    // and face 1 unobserved, the box is ticked whatever face 1 holds. Once observed, it shows its
    // own flag.
    const bool measure = !left && m_record.face[1].observed == 0 ? m_record.face[0].distanceMeasured != 0
                                                                 : b.distanceMeasured != 0;
    CheckDlgButton(IDC_FIX_MEASURE, measure ? BST_CHECKED : BST_UNCHECKED);
    ApplyMeasureBox();
}

void BacksightScreen::ApplyMeasureBox() {
    const bool on = IsDlgButtonChecked(IDC_FIX_MEASURE) == BST_CHECKED;
    Show(&m_sd1, on);
    Show(&m_sd2, on && State().cond.distanceCount == 2);
    // The distance check needs a measured distance, so it goes off with it; `OnCheckBox` keeps the
    // same rule from the other side.
    if (!on)
        CheckDlgButton(IDC_FIX_BS_CHECK, BST_UNCHECKED);
}

void BacksightScreen::OnMeasureBox() {
    ApplyMeasureBox();
}

void BacksightScreen::OnCheckBox() {
    if (IsDlgButtonChecked(IDC_FIX_BS_CHECK) == BST_CHECKED &&
        IsDlgButtonChecked(IDC_FIX_MEASURE) != BST_CHECKED) {
        CheckDlgButton(IDC_FIX_MEASURE, BST_CHECKED);
        // Ticking a box from code sends no click message, so `OnMeasureBox` does not run and the
        // distance fields have to be shown here.
        ApplyMeasureBox();
    }
}

bool BacksightScreen::MeasuresDistance() const {
    return IsDlgButtonChecked(IDC_FIX_MEASURE) == BST_CHECKED;
}

// Sets the horizontal circle to 0 or, when `backsightSet` is 1, to the direction from station to
// backsight, which needs the coordinates of both. The instrument is set only after a yes.
void BacksightScreen::OnSet() {
    const FixState& s = State();
    if (s.cond.backsightSet != 1) {
        if (TMessageBox(u"水平角を0度に設定します。\nよろしいですか？", u"確認",
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
            TSLINKInputHAngle(0);
        return;
    }
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        TMessageBox(u"後視点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    double sx = 0, sy = 0, bx = 0, by = 0;
    if (FixPointXY(s.stationPoint, &sx, &sy) != 0 || FixPointXY(m_no.GetPno(), &bx, &by) != 0) {
        TMessageBox(u"後視点座標が未登録です。", u"確認", MB_ICONHAND);
        return;
    }
    double distance = 0, direction = 0;
    // The station goes first: with the points swapped the direction would be off by half a turn.
    Calc_larecsub(sx, sy, bx, by, &distance, &direction);
    // Rounded once, before both the question and the setting, so the angle confirmed and the angle
    // sent come from the same value.
    direction = FixRoundAngle(direction);
    WCHAR text[64] = {};
    Calc_angpr(direction, 9, 0, Display().angHoho, text);
    const std::u16string question = format(u"水平角を[%s]に設定します。\nよろしいですか？", text);
    if (TMessageBox(question.c_str(), u"確認", MB_YESNO | MB_ICONQUESTION) == IDYES)
        TSLINKInputHAngle(FixDmsToSec(FixToDms(direction)));
}

void BacksightScreen::OnBacksightInput() {
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        TMessageBox(u"後視点No/名称を入力してください。", u"確認", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    CString name = m_name.GetPnm();
    JZaInput(m_no.GetPno(), name.GetString(), 0);
}

// Face right goes back to face left within the same dialog; only from face left is the screen
// left.
void BacksightScreen::OnBack() {
    if (m_page == 1) {
        m_page = 0;
        SetUpPage();
        return;
    }
    FixSwitchScreen(IDD_FIX_STATION);
}

void BacksightScreen::OnEnd() {
    if (State().openedWithWork != 0)
        FixPostEnd();
    else
        FixSwitchScreen(IDD_FIX_MENU);
}

// The checks run from missing input to wrong face, and the first that fails returns with the
// record and the store untouched.
void BacksightScreen::OnNext() {
    FixState& s = State();
    const bool left = m_page == 0;
    if (left && !Given(m_target, m_target.IsNull() != FALSE, u"目標高を入力してください。"))
        return;
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        TMessageBox(u"後視点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    // Taken before the page can change; the same two flags decide which distances are demanded and
    // which `TakeFace` is told of.
    const bool sd1Shown = m_sd1.IsWindowVisible() != FALSE, sd2Shown = m_sd2.IsWindowVisible() != FALSE;
    if (!Given(m_ha, m_ha.IsNull() != FALSE, u"水平角を入力してください。") ||
        !Given(m_va, m_va.IsNull() != FALSE, u"鉛直角を入力してください。") ||
        (sd1Shown && !Given(m_sd1, m_sd1.IsNull() != FALSE, u"斜距離を入力してください。")) ||
        (sd2Shown && !Given(m_sd2, m_sd2.IsNull() != FALSE, u"斜距離を入力してください。")))
        return;
    // Checked on face left only, as the point cannot be changed on face right.
    if (left && FixHasXY(m_no.GetPno()) != 0) {
        TMessageBox(u"後視点座標が未登録です。", u"確認", MB_ICONHAND);
        return;
    }
    const double va = m_va.GetVal();
    // The face is judged from the vertical angle itself, so a typed value is held to the same rule
    // as a measured one.
    const bool faceLeft = FixIsFaceLeft(va) != 0;
    if (!left && faceLeft) {
        TMessageBox(u"反で観測してください。", u"確認", MB_ICONHAND);
        return;
    }
    if (left && !faceLeft) {
        TMessageBox(u"正で観測してください。", u"確認", MB_ICONHAND);
        return;
    }
    m_no.PutPnonm();
    const bool measured = IsDlgButtonChecked(IDC_FIX_MEASURE) == BST_CHECKED;
    s.flags.kousiCheck = IsDlgButtonChecked(IDC_FIX_BS_CHECK) == BST_CHECKED ? 1 : 0;
    if (left)
        TakeFaceLeft(records::kFixKindBacksight, m_no.GetPno(), m_target.GetVal());
    TakeFace(m_page, measured, sd1Shown, sd2Shown);
    // The means depend on the face just taken, so they come after `TakeFace` and before the write;
    // `DistanceCheck` uses them later.
    FixStoreMeans(s, &m_record);
    s.flags.kousiSD = measured ? 1 : 0;
    // A backsight the store refused (after its box) is not built on: the page stays as typed for
    // 次へ> to store it again, and no observation is reduced against a backsight not stored.
    if (FixWriteBacksight(s, m_record) != 0) {
        // Brings `m_record` back to what is stored, without `SetUpPage`, which would overwrite the
        // typed fields.
        FixReadBacksight(s, &m_record);
        return;
    }

    if (!left) {
        // Only a turn noted in `m_turn` is undone; otherwise the instrument stays as it stands.
        // The note is cleared first so that pressing the button again does not reverse it twice.
        if (m_turn.full || m_turn.semi) {
            m_turn = FixFaceTurn{};
            if (TSLINKGetAngleFace() == 1) {
                TSLINKClrFace2String();
                TSLINKReverseAngle();
            }
        }
        Leave();
    } else if (s.cond.faceCount == 1) {
        Leave();
    } else {
        // The focus moves first, so that it does not rest on the target height, which `SetUpPage`
        // is about to hide.
        m_ha.SetFocus();
        m_page = 1;
        SetUpPage();
        // After `SetUpPage`, which would clear `m_turn` again. A face right already observed is
        // only shown, and the instrument is not turned for it.
        if (FixConnected() && m_record.face[1].observed == 0)
            FixTurnToFaceRight(this, &m_turn);
    }
}

bool BacksightScreen::DistanceCheck() {
    if (IsDlgButtonChecked(IDC_FIX_BS_CHECK) != BST_CHECKED)
        return true;
    const FixState& s = State();
    double sx = 0, sy = 0, bx = 0, by = 0, distance = 0, direction = 0;
    FixPointXY(s.stationPoint, &sx, &sy);
    FixPointXY(m_record.pointNo, &bx, &by);
    Calc_larecsub(sx, sy, bx, by, &distance, &direction);
    // Both distances are rounded before the subtraction, so the difference agrees with the two
    // figures above it: 50.000 m from coordinates and 49.997 m observed give 0.003 m. The observed
    // slope is first reduced to the horizontal, as the coordinate distance is one in plan.
    const double coordinate = FixRoundDist(distance);
    const double observed =
        FixRoundDist(FixHorizDist(FixToRadians(m_record.meanVertical), m_record.meanSlope));
    const std::u16string text =
        format(u"座標点間距離：%sm\n観測点間距離：%sm\n点間距離差　：%sm", FixFmtDist(coordinate, 8).c_str(),
               FixFmtDist(observed, 8).c_str(), FixFmtDist(coordinate - observed, 8).c_str());
    return TMessageBox(text.c_str(), u"後視点間検査", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

// Cancelling the check stays on the screen, although the observation has been stored by then.
void BacksightScreen::Leave() {
    if (!DistanceCheck())
        return;
    // The reference direction comes from face left, even when face right was observed last.
    if (m_record.face[0].observed != 0)
        TSLINKSetBackSight(FixDmsToSec(m_record.face[0].horizontal));
    FixSwitchScreen(State().mode == 0 ? IDD_FIX_ENTRY : IDD_FIX_AUTO);
}

// Reached on each way out of the screen; the target heights are read from the combo box while it
// still exists, before the base class finishes.
void BacksightScreen::OnDestroy() {
    WriteBackSetting90();
    FixSaveTargetHistory(m_target);
    FaceScreen::OnDestroy();
}

} // namespace olza::fixobs
