/*
 * Shows the stored observations and changes or deletes the selected one. FillRows appends one row
 * per record from the top of the store, so a row number serves directly as the record index for
 * MapdbHvd_Get, MapdbHvd_Put and MapdbHvd_Del. Edits go to the store first and reach the list once
 * the store has accepted them. Sorting the rows or leaving a record out would break that match.
 */
#include "programs/tableobs/book_list.h"

#include "programs/tableobs/book_change.h"
#include "programs/tableobs/list_rows.h"
#include "programs/tableobs/tableobs_resource.h"

#include "common/cad_contract.h"
#include "libs/formkit/list_handlers.h"
#include "libs/geopane/geopane_window.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/focus.h"
#include "platform/user/queue.h"

namespace olza::tableobs {
namespace {

constexpr ListColumn kBookColumns[] = {
    {u"No", 0, 6},     {u"器械No", 1, 9}, {u"視準No", 1, 9}, {u"水平角", 1, 11}, {u"鉛直角", 1, 11},
    {u"斜距離", 1, 9}, {u"器械高", 1, 9}, {u"目標高", 1, 9}, {u"属性", 1, 7},
};

// Only a low byte of 1 makes a sighting, as the store reads it.
bool IsSighting(const HvdRec& rec) {
    // A kind of 0x0101 is a sighting, 0x0100 is not.
    return (rec.kind & 0xFF) == 1;
}

} // namespace

BEGIN_MESSAGE_MAP(YachoList, DataList)
ON_NOTIFY(NM_DBLCLK, IDC_TABLE_LIST, OnDoubleTap)
END_MESSAGE_MAP()

YachoList::YachoList(CWnd* main) : DataList(IDD_TABLE_BOOK_LIST, main, 1) {}

void YachoList::AddColumns() {
    AddListColumns(m_list, kBookColumns);
}

void YachoList::FillRows() {
    HvdRec rec{};
    MapTimeRec time{};
    // The list stays empty if the store cannot be set to its first record.
    if (MapdbHvd_Top() != 0)
        return;
    // Any nonzero return ends the loop, so the end of the records and a failed read look the same
    // here.
    for (int row = 0; MapdbHvd_Red(&rec, &time) == 0; ++row)
        AppendRow(BookRowTexts(row, rec));
}

int YachoList::StoreCount() {
    int32_t count = 0;
    MapdbHvd_GetCnt(&count);
    return count;
}

BOOL YachoList::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCadPick:
        // Picks only bring the list back to the front.
        MapWin_ClrSelId();
        SoundBeep(1, 0);
        ::SetFocus(m_list);
        return TRUE;
    case IDC_TABLE_LIST_CHANGE:
        Change();
        return TRUE;
    case IDC_TABLE_LIST_DELETE:
        Delete();
        return TRUE;
    default:
        return DataList::OnCommand(wParam, lParam);
    }
}

void YachoList::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    Change();
}

// Reached from the change button and from a double tap. No selection (row below 0) or an
// unreadable record ends it quietly. YachoChg works on its own copy, so a cancelled dialog leaves
// store and row alone.
void YachoList::Change() {
    const int row = formkit::ListSelectedRow(m_list);
    HvdRec rec{};
    MapTimeRec time{};
    if (row < 0 || MapdbHvd_Get(row, &rec, &time) != 0)
        return;
    YachoChg change(rec, this);
    if (RunModal(change) != IDOK)
        return;
    if (MapdbHvd_Put(row, change.record()) != 0) {
        WriteError();
        return;
    }
    SetRow(row, BookRowTexts(row, change.record()));
}

void YachoList::Delete() {
    const int row = formkit::ListSelectedRow(m_list);
    HvdRec rec{}, next{};
    MapTimeRec time{};
    if (row < 0 || MapdbHvd_Get(row, &rec, &time) != 0)
        return;
    // The next record is fetched just for a station. If that fetch fails, as after the last
    // record, the station may be deleted. With a station in row 4 and a sighting in row 5, row 4
    // is refused: the sighting would lose the station it follows.
    const bool stationWithSightings =
        !IsSighting(rec) && MapdbHvd_Get(row + 1, &next, &time) == 0 && IsSighting(next);
    if (stationWithSightings) {
        Box(u"視準点が存在するため\n後視点は削除できません。", u"エラー", MB_OK | MB_ICONSTOP);
        return;
    }
    // The numbers are padded to five places, so point 12 appears as "[   12]".
    if (!Confirm(format(u"器械点[%5ld]\n視準点[%5ld]\nの野帳を削除します。\nよろしいですか？",
                        static_cast<long>(rec.instrumentPoint), static_cast<long>(rec.targetPoint))))
        return;
    if (MapdbHvd_Del(row) != 0) {
        WriteError();
        return;
    }
    RemoveRow(row);
    ShowCount();
}

} // namespace olza::tableobs
