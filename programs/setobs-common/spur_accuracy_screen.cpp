/*
 * Shows the accuracy check as a list with a summary below it and hands a chosen table entry back
 * to its caller. OnInitDialog builds the columns and starts a short timer; the timer runs Compute
 * once, which fills the list and m_points in step. The button and a double click both end in
 * GoToSelected, which turns the selected row into a table index through m_points. Results leave by
 * m_index and the dialog's end code.
 */
#include "programs/setobs-common/spur_accuracy_screen.h"

#include "programs/setobs-common/list_cells.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/spur_accuracy.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/window.h"

namespace olza::setobs {

namespace {

constexpr UINT_PTR kComputeTimer = 1;
constexpr UINT kComputeDelayMs = 60;

} // namespace

BEGIN_MESSAGE_MAP(SpurAccuracyScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

SpurAccuracyScreen::SpurAccuracyScreen(int* index, CWnd* parent)
    : TDialog(IDD_SPUR_ACCURACY, parent), m_index(index) {}

BOOL SpurAccuracyScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    // Taken once at opening and kept for the computation that follows on the timer.
    m_verticalZeroMode = TSLINKGetCnfMode(10);
    HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_SA_LIST);
    AddListColumn(list, 0, u"Chk", LVCFMT_LEFT, 35);
    AddListColumn(list, 1, u"No", LVCFMT_RIGHT, 50);
    AddListColumn(list, 2, u"名称", LVCFMT_LEFT, 100);
    AddListColumn(list, 3, u"較差", LVCFMT_RIGHT, 55);
    AddListColumn(list, 4, u"距離差", LVCFMT_RIGHT, 55);
    AddListColumn(list, 5, u"定数", LVCFMT_LEFT, 80);
    ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // The dialog is up before the computation starts.
    SetTimer(kComputeTimer, kComputeDelayMs, nullptr);
    TSLINKSetFace2String(u"正に精度結果表示");
    return TRUE;
}

void SpurAccuracyScreen::OnTimer(UINT_PTR id) {
    if (id != kComputeTimer)
        return;
    // Windows timers repeat, so it is stopped first. Compute can open a message box, which handles
    // messages, and a timer still running would start Compute again beneath it.
    KillTimer(kComputeTimer);
    Compute();
}

void SpurAccuracyScreen::Compute() {
    // Declared outside the inner block because the message and the summary fields use it after the
    // list is drawing again.
    SpurAccuracy result;
    HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_SA_LIST);
    {
        formkit::ReportsHeld held;
        ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        // Emptied together with the list, since the row number serves as the index into m_points.
        m_points.clear();
        result = ComputeSpurAccuracy(m_verticalZeroMode);
        for (const SpurAccuracyRow& r : result.rows) {
            LVITEM item{};
            item.mask = LVIF_TEXT;
            // The count of points so far is the next free row, so rows are appended in the order
            // of the result.
            item.iItem = static_cast<int>(m_points.size());
            // The item structure wants a writable pointer even though inserting only reads the
            // text.
            item.pszText = const_cast<LPWSTR>(r.mark.c_str());
            const int row =
                static_cast<int>(::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
            SetListCell(list, row, 1, r.no);
            SetListCell(list, row, 2, r.name);
            SetListCell(list, row, 3, r.difference);
            SetListCell(list, row, 4, r.distance);
            SetListCell(list, row, 5, r.constant);
            // Pushed once per inserted row; leaving a row out here would make the later ones jump
            // to a wrong point.
            m_points.push_back(r.point);
        }
        // The differences and constants side by side on the screen's width; the name takes
        // what is left.
        formkit::FitColumnsToTexts(list, 2);
        ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
    }
    // Checked after redrawing is back on, so the list behind the message isn't frozen. Ending with
    // IDCANCEL leaves the caller's index as it was.
    if (result.backsightMissing) {
        TMessageBox(u"後視点データが不足している為、\n精度検査が行えません。", u"計算エラー", MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    SetDlgItemText(IDC_SA_LARGEST_NO, result.largestNo.c_str());
    SetDlgItemText(IDC_SA_SMALLEST_NO, result.smallestNo.c_str());
    SetDlgItemText(IDC_SA_LARGEST, result.largest.c_str());
    SetDlgItemText(IDC_SA_SMALLEST, result.smallest.c_str());
    SetDlgItemText(IDC_SA_SPREAD, result.spread.c_str());
    SetDlgItemText(IDC_SA_JUDGEMENT, result.judgement.c_str());
    ::InvalidateRect(list, nullptr, TRUE);
}

void SpurAccuracyScreen::GoToSelected() {
    HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_SA_LIST);
    const int row =
        static_cast<int>(::SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // The list answers -1 when no row is selected, for instance after a double click on its empty
    // area; the dialog then stays open with the message.
    if (row < 0 || row >= static_cast<int>(m_points.size())) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
        return;
    }
    *m_index = SpurAccuracyTarget(m_points[static_cast<size_t>(row)]);
    // The index is written before the dialog ends, since the caller reads it as soon as DoModal
    // returns this code.
    EndDialog(IDC_SA_GO_TO);
}

BOOL SpurAccuracyScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_SA_GO_TO:
            GoToSelected();
            return TRUE;
        case IDC_SA_LIMITS:
            TMessageBox(SpurAccuracyLimitsText().c_str(), u"制限値確認", MB_ICONINFORMATION);
            return TRUE;
        default:
            break;
        }
    }
    // Other commands, OK and Cancel among them, go on to the base class.
    return TDialog::OnCommand(wParam, lParam);
}

BOOL SpurAccuracyScreen::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NMHDR*>(lParam);
    // The notification code alone isn't enough: other controls can send a double click too, so the
    // sender is checked as well.
    if (notify->code == NM_DBLCLK && notify->idFrom == IDC_SA_LIST) {
        *pResult = 0;
        GoToSelected();
        return TRUE;
    }
    return TDialog::OnNotify(wParam, lParam, pResult);
}

void SpurAccuracyScreen::OnDestroy() {
    // Covers a dialog closed within the first 60 ms, before OnTimer has stopped the timer;
    // stopping it a second time does no harm.
    KillTimer(kComputeTimer);
    TDialog::OnDestroy();
}

} // namespace olza::setobs
