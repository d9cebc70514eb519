/*
 * Lists the stored stations and hands the choice back through the caller's int. OnInitDialog
 * builds a row for each slot whose record can be read and tags it with the slot index; OnNotify
 * answers clicks in the list, while OnOK and the new-station button in OnCommand end the dialog
 * with a result. The caller's value is written just before EndDialog(IDOK), so a cancelled search
 * leaves it as it was.
 */
#include "programs/setobs-common/station_search_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/list_cells.h"
#include "programs/setobs-common/pick_screen_spread.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/station_table.h"

#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"

#include <cstdlib>

namespace olza::setobs {

namespace {

int ListId() {
    return Ctx().control() ? IDC_SR_LIST : IDC_SSR_LIST;
}

std::u16string Clock(const uint8_t t[3]) {
    return format(u"%02d:%02d:%02d", t[0], t[1], t[2]);
}

} // namespace

StationSearchScreen::StationSearchScreen(int* index) : TDialog(IDD_STATION_SEARCH), m_index(index) {}

HWND StationSearchScreen::List() const {
    return ::GetDlgItem(GetSafeHwnd(), ListId());
}

void StationSearchScreen::ShowCounter(int position) {
    // Positions count from 1: index 4 of 20 stations is shown as 5/20, and a new station after the
    // last as 21/20.
    SetDlgItemText(Ctx().control() ? IDC_SR_COUNTER : IDC_SSR_COUNTER,
                   format(u"%3d/%3d", position, Ctx().stationCount).c_str());
}

BOOL StationSearchScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    // Lives until the function returns, so it spans the record reads in the loop below.
    formkit::ReportsHeld held;
    const Context& c = Ctx();
    SpreadOverWorkArea(GetSafeHwnd(), {ListId()}, {c.control() ? IDC_SR_NEW : IDC_SSR_NEW});
    HWND list = List();
    const char16_t* heads[] = {u"Seq",        u"器械点No", u"器械点名称", u"後視点No",
                               u"後視点名称", u"観測日",   u"開始時刻",   u"終了時刻"};
    const int widths[] = {35, 70, 100, 70, 100, 70, 70, 70};
    for (int i = 0; i < 8; ++i)
        AddListColumn(list, i, heads[i], i == 1 || i == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[i]);
    FullRowSelect(list);
    ShowCounter(*m_index + 1);
    ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
    // Stays -1 when the current slot has no row, as with a new station; then no row is selected.
    int current = -1;
    for (int i = 0; i < c.stationCount; ++i) {
        StationRecord r;
        // Read as a station is loaded: the memos that prefill a new station end with the last one.
        if (ReadStationRecord(i, &r) != 1)
            continue;
        const StationSlot& s = c.stations[static_cast<size_t>(i)];
        // Skipped slots make rows and slots differ: if slot 2 has no record, slot 3 lands in row 2
        // but shows 4 and carries 3. The carried index still identifies the station after the rows
        // are sorted.
        const int row =
            AddListRow(list, ::SendMessage(list, LVM_GETITEMCOUNT, 0, 0), format(u"%3d", i + 1), i);
        SetListCell(list, row, 1, format(u"%5d", r.stationPoint));
        SetListCell(list, row, 2, PointNameOf(r.stationPoint));
        // Without a backsight point both cells stay blank.
        if (s.backsightPoint > 0) {
            SetListCell(list, row, 3, format(u"%5d", s.backsightPoint));
            SetListCell(list, row, 4, PointNameOf(s.backsightPoint));
        }
        SetListCell(list, row, 5, format(u"%02d/%02d/%02d", r.date[0], r.date[1], r.date[2]));
        SetListCell(list, row, 6, Clock(r.start));
        const int ended = c.control() ? r.ctrlEndFlag : r.spurEndFlag;
        SetListCell(list, row, 7, ended != 0 ? Clock(r.end) : u"--:--:--");
        if (i == *m_index)
            current = row;
    }
    ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
    if (current >= 0)
        SelectListRow(list, current);
    // A new station takes the index stationCount: with 99 stations that is 99, the hundredth
    // place, and with 100 the button is off.
    GetDlgItem(c.control() ? IDC_SR_NEW : IDC_SSR_NEW)->EnableWindow(c.stationCount <= 99);
    return TRUE;
}

void StationSearchScreen::OnOK() {
    const int row = formkit::ListSelectedRow(List());
    // With nothing selected the dialog stays open and the caller's index is untouched.
    if (row < 0) {
        ShowBox(u"データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    *m_index = formkit::ListSeqOfRow(List(), row);
    EndDialog(IDOK);
}

BOOL StationSearchScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The station count is the index just past the last used slot; StationScreen clamps it to the
    // table.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == (Ctx().control() ? IDC_SR_NEW : IDC_SSR_NEW)) {
        *m_index = Ctx().stationCount;
        EndDialog(IDOK);
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

BOOL StationSearchScreen::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NMHDR*>(lParam);
    if (notify->idFrom == static_cast<UINT_PTR>(ListId())) {
        switch (notify->code) {
        case NM_CLICK: {
            // A click beside the rows can leave nothing selected; the counter then keeps its
            // value.
            const int row = formkit::ListSelectedRow(List());
            if (row >= 0)
                ShowCounter(formkit::ListSeqOfRow(List(), row) + 1);
            *pResult = 0;
            return TRUE;
        }
        case NM_DBLCLK:
            formkit::ListDblClkOk(GetSafeHwnd(), notify, pResult);
            return TRUE;
        case LVN_COLUMNCLICK:
            // The mask is a member so that what one header click leaves in it is there for the
            // next.
            formkit::ListColumnClickWait(GetSafeHwnd(), reinterpret_cast<const NMLISTVIEW*>(lParam), pResult,
                                         &m_sortMask);
            return TRUE;
        default:
            break;
        }
    }
    return TDialog::OnNotify(wParam, lParam, pResult);
}

} // namespace olza::setobs
