/*
 * Lets the user tick stored stations, runs the field-book calculation on them and then turns the
 * same dialog into a result list. OnInitDialog fills the station list from the context's slots,
 * and Start carries the ticks back into each slot's calcFlag before it opens FieldBookScreen. That
 * modal screen reports through a callback into AddResult, so the result rows are gathered before
 * Start swaps the lists. The program number decides which dialog template, control ids and result
 * columns are used.
 */
#include "programs/setobs-common/calc_station_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/field_book_screen.h"
#include "programs/setobs-common/list_cells.h"
#include "programs/setobs-common/pick_screen_spread.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/controls/button.h"

namespace olza::setobs {

namespace {

// A list view keeps the one-based state image number in bits 12 to 15: 1 << 12 = 0x1000 is the
// first image, 2 << 12 = 0x2000 the second.
constexpr UINT kUnticked = 0x1000;
constexpr UINT kTicked = 0x2000;

// Compares the whole image field, so a row without a state image (0) counts as unticked.
bool Ticked(HWND list, int row) {
    return (::SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK) &
            LVIS_STATEIMAGEMASK) == kTicked;
}

void SetTick(HWND list, int row, bool on) {
    LVITEM item{};
    // The mask limits the change to the tick image; selection and focus of the row stay as they
    // are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = on ? kTicked : kUnticked;
    ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

} // namespace

CalcStationScreen::CalcStationScreen(FieldBookStore store)
    : TDialog(Ctx().control() ? IDD_CALC_STATIONS : IDD_SPUR_CALC_STATIONS), m_store(store) {}

// The two dialog templates hold the same controls under different ids. Lookups go through here so
// that they match the template chosen in the constructor.
int CalcStationScreen::Id(int ctrl, int spur) const {
    return Ctx().control() ? ctrl : spur;
}

HWND CalcStationScreen::Stations() const {
    return ::GetDlgItem(GetSafeHwnd(), Id(IDC_KC_LIST, IDC_SKC_LIST));
}

HWND CalcStationScreen::Results() const {
    return ::GetDlgItem(GetSafeHwnd(), Id(IDC_KC_RESULTS, IDC_SKC_RESULTS));
}

BOOL CalcStationScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const Context& c = Ctx();
    SpreadOverWorkArea(GetSafeHwnd(), {Id(IDC_KC_LIST, IDC_SKC_LIST), Id(IDC_KC_RESULTS, IDC_SKC_RESULTS)},
                       {});
    CheckDlgButton(Id(IDC_KC_ALL, IDC_SKC_ALL), BST_CHECKED);
    HWND list = Stations();
    // The bitmap is cut into images 16 pixels wide, with pure red as the transparent colour.
    if (m_states.Create(IDB_CHECK_STATES, 16, 1, RGB(255, 0, 0)))
        ::SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE,
                      reinterpret_cast<LPARAM>(m_states.GetSafeHandle()));
    const char16_t* heads[] = {u"Seq", u"器械点No", u"器械点名称", u"後視点No", u"後視点名称"};
    const int widths[] = {70, 70, 100, 70, 100};
    // Columns 1 and 3 hold point numbers and are right-aligned.
    for (int i = 0; i < 5; ++i)
        AddListColumn(list, i, heads[i], i == 1 || i == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[i]);
    FullRowSelect(list);
    // 352 shows neither the mark nor the error text.
    const bool marks = c.programNo != 352;
    HWND results = Results();
    // Without marks the column stays, empty and with width 0, so the values keep columns 1 to 5 in
    // all programs.
    AddListColumn(results, 0, marks ? u"結果" : u"", LVCFMT_LEFT, marks ? 40 : 0);
    const char16_t* resultHeads[] = {u"器械点", u"後視点", u"視準点", u"水平角", u"水平距離"};
    const int resultWidths[] = {55, 55, 55, 80, 80};
    for (int i = 0; i < 5; ++i)
        AddListColumn(results, i + 1, resultHeads[i], LVCFMT_RIGHT, resultWidths[i]);
    // Column 6 exists only under this condition, and AddResult has to test the same one before it
    // fills the cell.
    if (marks)
        AddListColumn(results, 6, u"エラー内容", LVCFMT_LEFT, 200);
    FullRowSelect(results);

    formkit::ReportsHeld held;
    ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
    int rows = 0;
    for (int i = 0; i < c.stationCount; ++i) {
        const StationSlot& s = c.stations[static_cast<size_t>(i)];
        // Slots of another kind, such as inserted or empty ones, get no row, so row and slot
        // numbers can differ: with stations in slots 0 and 2 only, rows 0 and 1 show the numbers 1
        // and 3.
        if (s.kind != c.stationKind())
            continue;
        // The slot index i is handed over with the row, because the row position alone does not
        // lead back to the slot.
        const int row =
            AddListRow(list, rows++, format(u"%3d", i + 1), i, s.calcFlag != 0 ? kTicked : kUnticked);
        SetListCell(list, row, 1, format(u"%5d", s.stationPoint));
        SetListCell(list, row, 2, PointNameOf(s.stationPoint));
        SetListCell(list, row, 3, format(u"%5d", s.backsightPoint));
        SetListCell(list, row, 4, PointNameOf(s.backsightPoint));
    }
    ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
    return TRUE;
}

// Gives all rows the present state of the "すべて" box. Only the list changes; the calcFlag values
// follow when Start runs.
void CalcStationScreen::TickAll() {
    const bool on = IsDlgButtonChecked(Id(IDC_KC_ALL, IDC_SKC_ALL)) == BST_CHECKED;
    HWND list = Stations();
    const int rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        SetTick(list, row, on);
}

void CalcStationScreen::Start() {
    Context& c = Ctx();
    HWND list = Stations();
    const int rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    int ticked = 0;
    for (int row = 0; row < rows; ++row) {
        // A column click can reorder the rows, so the slot is asked for by row instead of being
        // taken from the position. The range test keeps a bad value from indexing outside the
        // station array.
        const int slot = formkit::ListSeqOfRow(list, row);
        if (slot < 0 || slot >= kMaxStations)
            continue;
        const bool on = Ticked(list, row);
        // Unticked stations are written as well, otherwise a mark from an earlier selection would
        // remain. This happens before the count is tested, so a refused start leaves the listed
        // stations with calcFlag 0.
        c.stations[static_cast<size_t>(slot)].calcFlag = on ? 1 : 0;
        ticked += on ? 1 : 0;
    }
    if (ticked == 0) {
        ShowBox(u"計算データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    // The callback captures this, which is valid because DoModal returns before Start ends and the
    // calculation screen is a local of Start.
    FieldBookScreen calculation(
        [this](const FieldBookRow& row, const char16_t* text) { AddResult(row, text); }, m_store);
    calculation.DoModal();
    // The return value of DoModal is not examined, so the result view appears however the
    // calculation screen was closed. With the start button hidden, the user cannot click it for a
    // second run, and m_resultRows needs no reset.
    SetWindowText(u"野帳計算結果");
    for (int id :
         {Id(IDC_KC_LIST, IDC_SKC_LIST), Id(IDC_KC_ALL, IDC_SKC_ALL), Id(IDC_KC_START, IDC_SKC_START)})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    ::ShowWindow(Results(), SW_SHOW);
}

// Appends one row per call, in the order the calculation reports them. Only the code kBookStored
// earns the circle; every other code gets the cross.
void CalcStationScreen::AddResult(const FieldBookRow& r, const char16_t* text) {
    const bool marks = Ctx().programNo != 352;
    HWND list = Results();
    const int row =
        AddListRow(list, m_resultRows, marks ? (r.code == kBookStored ? u"○" : u"×") : u"", m_resultRows);
    ++m_resultRows;
    SetListCell(list, row, 1, format(u"%5d", r.station));
    SetListCell(list, row, 2, format(u"%5d", r.backsight));
    SetListCell(list, row, 3, format(u"%5d", r.point));
    // The conversion works in place and r is const, so it needs a copy of the angle.
    double angle = r.angle;
    Calc_dmsrad(&angle);
    WCHAR cell[128] = {};
    Calc_angpr(angle, 9, 0, 1, cell);
    SetListCell(list, row, 4, cell);
    Calc_fmpr(r.distance, 4, 3, 1, cell);
    SetListCell(list, row, 5, cell);
    if (marks)
        SetListCell(list, row, 6, text);
}

BOOL CalcStationScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == Id(IDC_KC_ALL, IDC_SKC_ALL)) {
            TickAll();
            return TRUE;
        }
        if (LOWORD(wParam) == Id(IDC_KC_START, IDC_SKC_START)) {
            Start();
            return TRUE;
        }
    }
    return TDialog::OnCommand(wParam, lParam);
}

BOOL CalcStationScreen::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NMHDR*>(lParam);
    if (notify->idFrom == static_cast<UINT_PTR>(Id(IDC_KC_LIST, IDC_SKC_LIST))) {
        switch (notify->code) {
        case NM_CLICK:
            formkit::CheckListTap(reinterpret_cast<const NMITEMACTIVATE*>(lParam), pResult);
            return TRUE;
        case NM_DBLCLK:
            formkit::CheckListDblTap(reinterpret_cast<const NMITEMACTIVATE*>(lParam), pResult);
            return TRUE;
        case LVN_COLUMNCLICK:
            // m_sortMask is a member so that the sort state lasts from one column click to the
            // next.
            formkit::ListColumnClickWait(GetSafeHwnd(), reinterpret_cast<const NMLISTVIEW*>(lParam), pResult,
                                         &m_sortMask);
            return TRUE;
        default:
            break;
        }
    }
    // The results list does not sort.
    if (notify->idFrom == static_cast<UINT_PTR>(Id(IDC_KC_RESULTS, IDC_SKC_RESULTS)) &&
        notify->code == LVN_COLUMNCLICK) {
        *pResult = 0;
        return TRUE;
    }
    return TDialog::OnNotify(wParam, lParam, pResult);
}

} // namespace olza::setobs
