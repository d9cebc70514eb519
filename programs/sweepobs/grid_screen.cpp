/*
 * Lets the user choose the vertical and horizontal pitch of the grid and shows the resulting rows,
 * columns and total. The screen works on its own copy of the grid record, updated when a pitch
 * field loses the focus, and stores it only when the user goes on to the sweep. Once point records
 * exist the pitches are locked; ticking the reset box unlocks them, and the points are deleted
 * only after a confirmation on leaving by Back or Next.
 */
#include "programs/sweepobs/grid_screen.h"

#include "programs/sweepobs/face_grid.h"
#include "programs/sweepobs/program.h"
#include "programs/sweepobs/result_dialog.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"

namespace olza::sweepobs {

namespace {

// In metres. A direction shorter than this takes no pitch.
constexpr double kSmallestExtent = 0.001;

} // namespace

// The ranges cover all control numbers between their two ends, so the pitch fields and the buttons
// must keep consecutive numbers in the resource header.
BEGIN_MESSAGE_MAP(GridScreen, ModelessScreen)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FACE_PITCH_V, IDC_FACE_PITCH_H, OnPitchLeft)
ON_BN_CLICKED(IDC_FACE_RESET, OnReset)
ON_COMMAND_RANGE(IDC_FACE_END, IDC_FACE_NEXT, OnButton)
END_MESSAGE_MAP()

GridScreen::GridScreen() : ModelessScreen(IDD_FACE_GRID) {}

BOOL GridScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    const FaceWork& w = FaceWork::Get();
    m_grid = w.grid();
    SetText(IDC_FACE_TITLE, w.part().title);
    SetText(IDC_FACE_METHOD_NAME, kMethodNames[w.def().method == records::kFaceSlope ? 1 : 0]);
    SetText(IDC_FACE_EXTENT_V, format(u"%.3lfm", m_grid.verticalExtent));
    SetText(IDC_FACE_EXTENT_H, format(u"%.3lfm", m_grid.horizontalExtent));
    // The pitch limits run from 0.01 to the extent itself, so a pitch longer than the face is
    // outside them.
    LinkEdit(m_pitchV, IDC_FACE_PITCH_V, m_grid.verticalPitch, 0.01, m_grid.verticalExtent, 2, 1);
    LinkEdit(m_pitchH, IDC_FACE_PITCH_H, m_grid.horizontalPitch, 0.01, m_grid.horizontalExtent, 2, 1);
    ShowStored();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void GridScreen::ShowStored() {
    const FaceWork& w = FaceWork::Get();
    int stored = 0;
    FacePointRecord r;
    // The total counts the points whose status is no longer new, not the planned ones; each record
    // is read from the store for it.
    for (int i = 0; i < w.pointCount(); ++i)
        if (w.GetPointRecord(i, &r) && r.status != records::kFacePointNew)
            ++stored;
    SetText(IDC_FACE_STORED, format(u"%d点", stored));
    const bool points = w.pointCount() > 0;
    CheckDlgButton(IDC_FACE_RESET, BST_UNCHECKED);
    Enable(IDC_FACE_RESET, points);
    Enable(IDC_FACE_RESULTS, points);
    // The point records follow the stored grid's order, so the pitches must not change while there
    // are points.
    EnablePitches(!points);
    ShowCounts();
}

void GridScreen::EnablePitches(bool on) {
    Enable(IDC_FACE_PITCH_V, on && m_grid.verticalExtent >= kSmallestExtent);
    Enable(IDC_FACE_PITCH_H, on && m_grid.horizontalExtent >= kSmallestExtent);
}

void GridScreen::ShowCounts() {
    SetText(IDC_FACE_ROWS, format(u"%d点", m_grid.rows));
    SetText(IDC_FACE_COLUMNS, format(u"%d点", m_grid.columns));
    // Two counts of at most 9999 multiply to 99980001, which fits a 32-bit long; from 10000 on,
    // only asterisks are shown.
    const long total = static_cast<long>(m_grid.rows) * m_grid.columns;
    SetText(IDC_FACE_TOTAL, total >= 10000 ? std::u16string(u"****点") : format(u"%ld点", total));
    Show(IDC_FACE_OVER, total > kMaxGridPoints);
}

namespace {

// One direction's pitch from its field: the count it gives, or none with a beep when too many.
void UpdateCount(TEditDbl& field, double extent, double* pitch, int32_t* count) {
    // An empty field means no pitch, which leaves the single row or column at the start.
    if (field.IsNull()) {
        *pitch = records::kFaceNone;
        *count = 1;
        return;
    }
    *pitch = field.GetVal();
    *count = GridCount(extent, *pitch);
    // GridCount returns 0 for too many: an extent of 200 at pitch 0.01 would need 20001. The pitch
    // is dropped in both the field and the record, so the two agree.
    if (*count == 0) {
        *pitch = records::kFaceNone;
        *count = 1;
        field.SetVal(records::kFaceNone);
        MessageBeep(static_cast<UINT>(-1));
    }
}

} // namespace

void GridScreen::UpdateRowCount() {
    UpdateCount(m_pitchV, m_grid.verticalExtent, &m_grid.verticalPitch, &m_grid.rows);
    ShowCounts();
}

void GridScreen::UpdateColCount() {
    UpdateCount(m_pitchH, m_grid.horizontalExtent, &m_grid.horizontalPitch, &m_grid.columns);
    ShowCounts();
}

void GridScreen::OnPitchLeft(UINT id) {
    if (id == IDC_FACE_PITCH_V)
        UpdateRowCount();
    else
        UpdateColCount();
}

void GridScreen::OnReset() {
    // Ticking only unlocks the fields; nothing is deleted yet.
    if (IsDlgButtonChecked(IDC_FACE_RESET) == BST_CHECKED) {
        EnablePitches(true);
        return;
    }
    // Unticking discards the pitches typed meanwhile and brings back the stored ones that the
    // existing points belong to.
    m_grid = FaceWork::Get().grid();
    EnablePitches(false);
    m_pitchV.SetVal(m_grid.verticalPitch);
    m_pitchH.SetVal(m_grid.horizontalPitch);
    ShowCounts();
}

bool GridScreen::ConfirmReset() {
    if (Box(u"登録点データを初期化します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) !=
        IDOK)
        return false;
    // False also when the store refused the deletion, so callers stay on this screen as they do
    // after a cancel.
    return FaceWork::Get().DeletePointRecords();
}

void GridScreen::OnButton(UINT id) {
    FaceProgram& program = FaceProgram::Get();
    const bool reset = IsDlgButtonChecked(IDC_FACE_RESET) == BST_CHECKED;
    switch (id) {
    case IDC_FACE_END:
        program.RequestEnd();
        return;
    case IDC_FACE_RESULTS: {
        ResultDialog results(FaceWork::Get());
        results.DoModal();
        return;
    }
    case IDC_FACE_BACK:
        if (reset) {
            if (ConfirmReset())
                program.ShowFaceScreen(IDD_FACE_CORNER, 1);
            return;
        }
        // With points recorded, Back skips the corner screen, as new corners would no longer match
        // them.
        program.ShowFaceScreen(FaceWork::Get().pointCount() > 0 ? IDD_FACE_SETUP : IDD_FACE_CORNER, 1);
        return;
    case IDC_FACE_NEXT:
        // Tested before the reset is confirmed, so that no points are deleted for a grid that
        // cannot be measured anyway.
        if (static_cast<long>(m_grid.rows) * m_grid.columns > kMaxGridPoints) {
            Box(u"制限点数を超えるため、計測できません。", u"制限オーバー", MB_ICONHAND);
            return;
        }
        if (reset && !ConfirmReset())
            return;
        // StoreAll has already reported a refusal; the screen stays open so the user can try
        // again.
        if (!FaceWork::Get().StoreAll(m_grid))
            return;
        program.ShowFaceScreen(IDD_FACE_SWEEP);
        return;
    default:
        return;
    }
}

} // namespace olza::sweepobs
