/*
 * Lays out the points of a measuring grid in a figure and runs the buttons, picks and pop-up list
 * that start, stop and resume measuring them. Opening the screen rebuilds the targets from the
 * stored grid and fills m_list with grid indexes; m_position is a place in that list, not itself a
 * grid index. OnStart and OnRestart settle the list and the position, then hand over to
 * StartSequence. No separate state variable tells the phases apart: the handlers read the caption
 * of IDC_FACE_NEXT, which is 開始 before the start, 停止 while running and 再開 once stopped.
 */
#include "programs/sweepobs/sweep_screen.h"

#include "programs/sweepobs/program.h"
#include "programs/sweepobs/restart_dialog.h"
#include "programs/sweepobs/result_dialog.h"
#include "programs/sweepobs/sweep_plan.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/write_error_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/cursor.h"

namespace olza::sweepobs {

// The command range takes in every id from IDC_FACE_END to IDC_FACE_NEXT, so the buttons' order in
// the resource header matters: an id moved out of the range no longer reaches OnSweepCommand.
BEGIN_MESSAGE_MAP(SweepScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnSweepEvent)
ON_MESSAGE(WM_FACE_SWEEPDONE, OnSweepDone)
ON_COMMAND_RANGE(IDC_FACE_END, IDC_FACE_NEXT, OnSweepCommand)
ON_CBN_SELCHANGE(IDC_FACE_POINT_MENU, OnPointMenu)
ON_WM_DESTROY()
END_MESSAGE_MAP()

SweepScreen::SweepScreen() : ModelessScreen(IDD_FACE_SWEEP) {}

const char16_t* SweepScreen::MethodTitle() const {
    return kMethodNames[m_def.method == records::kFaceSlope ? 1 : 0];
}

BOOL SweepScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    // Switched off until the screen is complete and on again at the end. An early return added in
    // between would have to restore this and the wait cursor.
    TSLINKProcessEnable(0);
    HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    FaceWork& w = FaceWork::Get();
    SetText(IDC_FACE_TITLE, w.part().title);
    LinkEdits(m_startNo, IDC_FACE_START_NO, m_startName, IDC_FACE_START_NAME);
    // Point 1 with an empty name is proposed if GetNextPointNo leaves both values as they are.
    int next = 1;
    std::u16string nextName;
    GetNextPointNo(&next, &nextName);
    m_startNo.SetPnonm(next, nextName.c_str());

    m_grid = w.grid();
    m_def = w.def();
    SetText(IDC_FACE_METHOD_NAME, MethodTitle());
    const bool slope = m_def.method == records::kFaceSlope;
    m_targets = slope ? BuildSlopeGrid(w, m_def, m_grid) : BuildVerticalGrid(w, m_def, m_grid);
    const int n = static_cast<int>(m_targets.size());

    // One stored record with a point number is enough to open the screen as a resumed run: the
    // start fields are hidden and OnStart can't be reached, as the button reads 再開.
    bool numbered = false;
    FacePointRecord r;
    for (int i = 0; i < w.pointCount(); ++i)
        if (w.GetPointRecord(i, &r) && r.pointNo != 0)
            numbered = true;
    if (numbered) {
        Show(IDC_FACE_START_LABEL, false);
        Show(IDC_FACE_START_NO, false);
        Show(IDC_FACE_START_NAME, false);
        SetText(IDC_FACE_BACK, u"");
        SetText(IDC_FACE_NEXT, u"再開");
    } else {
        GotoDlgCtrl(GetDlgItem(IDC_FACE_START_NO));
    }

    KakWin_Crt();
    // IDC_FACE_PICK is the command id under which OnCommand later receives the picks made in the
    // figure.
    KakWin_Lnk(GetSafeHwnd(), IDC_FACE_FIGURE, IDC_FACE_PICK, 1024);
    KakWin_SclBarDsp(0);
    m_symbols.Setup();
    DrawGridLines(slope, m_grid);
    // A grid short of point records (an append the store refused, or a program killed while they
    // were appended) is made whole: a grid point without a record could never be measured.
    for (int i = w.pointCount(); i < n; ++i)
        if (w.AddPointRecord(FacePointRecord{}) != 0) {
            w.WriteError();
            break;
        }
    // The first point still new becomes the place to go on from. With points 0 to 7 measured and 8
    // new, start is 8; with none new it stays -1 and the position falls back to 0.
    int start = -1;
    for (int i = 0; i < n && i < w.pointCount(); ++i) {
        w.GetPointRecord(i, &r);
        EnterPoint(i, r);
        if (start < 0 && r.status == records::kFacePointNew)
            start = i;
    }
    KakWin_Drw(0);
    KakWin_Dsp(1);
    KakWin_DrwFlg(1);
    // List place and grid index are equal here, so start can serve as m_position, and continuing
    // from the restart dialog works even before anything was turned to.
    m_list.resize(n);
    for (int i = 0; i < n; ++i)
        m_list[i] = i;
    m_position = start < 0 ? 0 : start;
    m_startTick = GetTickCount();
    m_count = 0;
    SetCursor(before);
    TSLINKProcessEnable(1);
    ShowWindow(SW_SHOWNORMAL);
    // FALSE keeps the dialog manager from moving the focus away from the start number chosen
    // above.
    return FALSE;
}

// Figure entries count from 1, so grid point 0 is entry 1; OnFigurePick takes the 1 off again. A
// point without a number is entered with an empty name.
void SweepScreen::EnterPoint(int k, const FacePointRecord& r) {
    const FigurePos p = GridFigurePos(m_def.method == records::kFaceSlope, m_grid, k);
    const std::u16string name = r.pointNo != 0 ? ListName(r.pointNo) : std::u16string();
    KakWin_SelPntHan(m_symbols.ForStatus(r.status));
    KakWin_EntPnt(k + 1, r.pointNo, name.c_str(), p.x, p.y);
    if (r.status == records::kFacePointMeasured)
        EnterIn3D(k, r);
}

void SweepScreen::EnterIn3D(int k, const FacePointRecord& r) {
    const PointXyz p = LookupPointXyz(FaceWork::Get(), r.pointNo);
    if (p.result != 0)
        return;
    KakWin_SelPntHan(m_symbols.ForStatus(records::kFacePointMeasured));
    KakWin_EntPnt3(k + 1, r.pointNo, p.name.c_str(), p.x, p.y, p.z);
}

// IDC_FACE_3D isn't among the disabled buttons, as it is the way back: its caption 解除 makes the
// next press switch the view off.
void SweepScreen::Show3D(bool on) {
    for (int id : {IDC_FACE_END, IDC_FACE_RESULTS, IDC_FACE_BACK, IDC_FACE_NEXT})
        Enable(id, !on);
    KakWin_Dsp3D(on ? 1 : 0);
    KakWin_Drw(0);
    if (on)
        ::SetFocus(KakWin_Wnd());
    SetText(IDC_FACE_3D, on ? u"解除" : u"３次元");
}

void SweepScreen::OnDestroy() {
    TSLINKStopDist();
    m_symbols.Save();
    KakWin_Del();
    m_targets.clear();
    m_list.clear();
    TDialog::OnDestroy();
}

void SweepScreen::ShowProgressControls(bool on) {
    Show(IDC_FACE_PROGRESS, on);
    Show(IDC_FACE_PROGRESS_TEXT, on);
    Show(IDC_FACE_MEASURING, on);
}

// The text counts from 1 and the bar from 0: position 4 of 24 reads "[  5/ 24]" with the bar at 4.
void SweepScreen::ShowProgress() {
    SetText(IDC_FACE_PROGRESS_TEXT, format(u"[%3d/%3d]", m_position + 1, static_cast<int>(m_list.size())));
    SendDlgItemMessage(IDC_FACE_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(m_position), 0);
}

static std::u16string ButtonText(CWnd* w, int id) {
    WCHAR text[64] = {};
    w->GetDlgItemText(id, text, 64);
    return text;
}

// Whichever button was pressed, distance measuring is stopped and the three flags are cleared
// before the captions are looked at. The captions are compared literally, so a text changed here
// or in the dialog resource must be changed in the comparisons too.
void SweepScreen::OnSweepCommand(UINT id) {
    TSLINKStopDist();
    const bool wasRunning = m_running;
    m_running = m_turned = m_single = false;
    SetText(IDC_FACE_METHOD_NAME, MethodTitle());
    FaceProgram& program = FaceProgram::Get();
    const std::u16string text = ButtonText(this, static_cast<int>(id));
    const std::u16string state = ButtonText(this, IDC_FACE_NEXT);
    switch (id) {
    case IDC_FACE_END:
        if (text == u"終了") {
            program.RequestEnd();
            return;
        }
        if (state == u"停止") {
            if (Box(u"自動計測を中止します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONQUESTION) ==
                IDOK) {
                program.ShowFaceScreen(IDD_FACE_GRID);
                return;
            }
            // Cancelled: the sequence was stopped by the button; aim at its point again and go on.
            if (wasRunning || m_currentIndex >= 0 || m_position < static_cast<int>(m_list.size())) {
                if (m_position < static_cast<int>(m_list.size())) {
                    TurnToPoint(m_list[m_position]);
                    m_running = true;
                }
            }
            return;
        }
        // Neither ending nor running: back to the grid screen without a question.
        program.ShowFaceScreen(IDD_FACE_GRID);
        return;
    case IDC_FACE_RESULTS: {
        ResultDialog results(FaceWork::Get());
        results.DoModal();
        return;
    }
    case IDC_FACE_3D:
        Show3D(text != u"解除");
        return;
    case IDC_FACE_BACK:
        // An empty caption marks the button as out of use, as set by OnStart and by opening a
        // numbered grid.
        if (!text.empty())
            program.ShowFaceScreen(IDD_FACE_GRID);
        return;
    case IDC_FACE_NEXT:
        if (text == u"開始")
            OnStart();
        else if (text == u"停止") {
            // m_list and m_position are left alone, which is what lets OnRestart continue from
            // here.
            SetText(IDC_FACE_NEXT, u"再開");
            ShowProgressControls(false);
        } else
            OnRestart();
        return;
    default:
        return;
    }
}

void SweepScreen::OnStart() {
    if (m_startNo.IsNull()) {
        Box(u"登録開始点を指示してください。", u"入力エラー", MB_ICONHAND);
        GotoDlgCtrl(GetDlgItem(IDC_FACE_START_NO));
        return;
    }
    // The whole grid is counted, excluded points too.
    const int points = static_cast<int>(m_targets.size());
    if (!NumbersFit(m_startNo.GetPno(), NumberStep(), points)) {
        Box(u"点番号が制限を超える為、開始できません。\n入力を確認してください。", u"入力エラー",
            MB_ICONHAND);
        GotoDlgCtrl(GetDlgItem(IDC_FACE_START_NO));
        return;
    }
    // A refused point record was said by the work record's own box; a point the coordinate
    // list refused is said here.
    if (const int numbered = AssignPointNumbers(); numbered != 0) {
        if (numbered == -2)
            Box(formkit::WriteErrorText(), formkit::WriteErrorCaption(), MB_ICONHAND);
        return;
    }
    // Captions change only after the numbers were accepted, so after a refusal the button still
    // reads 開始 and can be pressed again.
    SetText(IDC_FACE_BACK, u"");
    SetText(IDC_FACE_END, u"中止");
    SetText(IDC_FACE_NEXT, u"停止");
    Show(IDC_FACE_START_LABEL, false);
    Show(IDC_FACE_START_NO, false);
    Show(IDC_FACE_START_NAME, false);
    m_list.resize(m_targets.size());
    for (size_t i = 0; i < m_list.size(); ++i)
        m_list[i] = static_cast<int>(i);
    m_position = 0;
    StartSequence();
}

void SweepScreen::OnRestart() {
    FaceWork& w = FaceWork::Get();
    // A record that can't be read leaves its status at 0.
    std::vector<int16_t> statuses(m_targets.size(), 0);
    FacePointRecord r;
    for (size_t i = 0; i < statuses.size(); ++i)
        if (w.GetPointRecord(static_cast<int>(i), &r))
            statuses[i] = r.status;
    RestartDialog dialog(statuses, m_lastTurned, !m_list.empty());
    const int mode = static_cast<int>(dialog.DoModal());
    // The range test relies on all restart modes lying between these two values. Any other result
    // leaves list, position and the caption 再開 untouched.
    if (mode < kRestartCurrent || mode > kRestartContinue) {
        ShowProgressControls(false);
        return;
    }
    // Continuing keeps the old list and position; the other modes build a new list and begin at
    // its first place.
    if (mode != kRestartContinue) {
        m_list = RestartList(mode, statuses, m_lastTurned);
        m_position = 0;
    }
    SetText(IDC_FACE_NEXT, u"停止");
    SetText(IDC_FACE_END, u"中止");
    StartSequence();
}

bool SweepScreen::Excluded(int k) const {
    FacePointRecord r;
    return FaceWork::Get().GetPointRecord(k, &r) && r.status == records::kFacePointExcluded;
}

BOOL SweepScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    // For this id lParam carries the figure entry, not a control's window handle, and 0 means no
    // entry.
    if (LOWORD(wParam) == IDC_FACE_PICK && lParam != 0)
        OnFigurePick(static_cast<int>(lParam));
    return ModelessScreen::OnCommand(wParam, lParam);
}

void SweepScreen::OnFigurePick(int entry) {
    const std::u16string state = ButtonText(this, IDC_FACE_NEXT);
    // Picks are ignored while the button reads 停止, so the pop-up can't interfere with a run.
    if ((state != u"再開" && state != u"開始") || entry <= 0 || entry > static_cast<int>(m_targets.size()))
        return;
    HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_FACE_POINT_MENU);
    SendDlgItemMessage(IDC_FACE_POINT_MENU, CB_RESETCONTENT, 0, 0);
    // OnPointMenu goes by position: 0 turns to the point, 1 switches between excluded and
    // included.
    SendDlgItemMessage(IDC_FACE_POINT_MENU, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"旋回する"));
    SendDlgItemMessage(IDC_FACE_POINT_MENU, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(Excluded(entry - 1) ? u"対象に戻す" : u"対象外にする"));
    // Next to the pick, its size and stacking unchanged.
    int px = 0, py = 0;
    if (KakWin_GetLstPicCrd(&px, &py) == 0)
        ::SetWindowPos(list, nullptr, px + 12, py, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(list, SW_SHOW);
    SendDlgItemMessage(IDC_FACE_POINT_MENU, CB_SHOWDROPDOWN, TRUE, 0);
    m_selected = entry - 1;
}

void SweepScreen::OnPointMenu() {
    const auto choice = static_cast<int>(SendDlgItemMessage(IDC_FACE_POINT_MENU, CB_GETCURSEL, 0, 0));
    SendDlgItemMessage(IDC_FACE_POINT_MENU, CB_SHOWDROPDOWN, FALSE, 0);
    Show(IDC_FACE_POINT_MENU, false);
    const int k = m_selected;
    // CB_GETCURSEL gives -1 when nothing is chosen; the list is then just closed.
    if (k < 0 || k >= static_cast<int>(m_targets.size()) || choice < 0)
        return;
    if (choice == 0) {
        TurnToPoint(k);
        // Cleared after the turn so that it stays a single one; the cancelled stop in
        // OnSweepCommand sets the flag at the same place to go on with the sequence.
        m_running = false;
        return;
    }
    ExcludeOrInclude(k);
}

} // namespace olza::sweepobs
