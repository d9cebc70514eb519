/*
 * Fills and edits the shared point list from the instrument's events and mirrors it in a list
 * view. Row numbers and list indexes are the same thing here: each append, removal or clearing is
 * made in the shared list first and then at the same place in the view. A change to one without
 * the other would make later deletions hit the wrong point.
 */
#include "programs/Ageing/point_screen.h"

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/ageing_state.h"

#include "common/shell_messages.h"
#include "libs/formkit/column_width.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"

namespace olza::ageing {

BEGIN_MESSAGE_MAP(PointScreen, AgeingScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_BN_CLICKED(IDC_AGE_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_AGE_BUTTON3, OnDelete)
ON_BN_CLICKED(IDC_AGE_BUTTON4, OnDeleteAll)
END_MESSAGE_MAP()

PointScreen::PointScreen() : AgeingScreen(IDD_AGEING_POINTS) {}

BOOL PointScreen::OnInitDialog() {
    AgeingScreen::OnInitDialog();
    m_list.SubclassDlgItem(IDC_AGE_LIST, this);
    // The first column of a list view is always left-aligned, so an empty one of no width takes
    // that place and lets the numbers align right.
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, 0);
    m_list.InsertColumn(1, u"No", LVCFMT_RIGHT, formkit::ColumnWidth(30));
    m_list.InsertColumn(2, u"Mode", LVCFMT_LEFT, formkit::ColumnWidth(45));
    m_list.InsertColumn(3, u"水平角", LVCFMT_RIGHT, formkit::ColumnWidth(65));
    m_list.InsertColumn(4, u"鉛直角", LVCFMT_RIGHT, formkit::ColumnWidth(65));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CheckDlgButton(IDC_AGE_PRISM, BST_CHECKED);
    // Drawing is held back while the rows are added, so the list is painted once when it is
    // complete.
    m_list.SetRedraw(FALSE);
    for (int i = 0; i < State().points.count(); ++i)
        AddRow(i);
    m_list.SetRedraw(TRUE);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void PointScreen::Number(int row) {
    // The row number is the point number, because the reference takes row 0 and shows dashes
    // instead.
    m_list.SetItemText(row, 1, row == 0 ? u"--" : format(u"%2d", row).c_str());
}

void PointScreen::AddRow(int i) {
    const AgeingPoint& p = State().points.at(i);
    const int row = m_list.InsertItem(i, u"");
    m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
    Number(row);
    // The reference is labelled as such whatever mode it was recorded with.
    m_list.SetItemText(row, 2, i == 0 ? u"基準" : p.mode == 1 ? u"NP" : u"PR");
    m_list.SetItemText(row, 3, format(u"%.4f", p.ha).c_str());
    m_list.SetItemText(row, 4, format(u"%.4f", p.va).c_str());
}

void PointScreen::Select(int row) {
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LRESULT PointScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    // Code 40 only starts a distance measurement; a point is stored on 41 or 42.
    if (code == 40)
        TSLINKStartDist(); // lets the user check the target
    else if (code == 41 || code == 42)
        Record();
    return 0;
}

void PointScreen::Record() {
    AgeingPoint p;
    // The mode comes from the radio button at the moment of recording, so prism and non-prism
    // points can be mixed in one list.
    p.mode = IsDlgButtonChecked(IDC_AGE_NOPRISM) == BST_CHECKED ? 1 : 0;
    p.ha = TSLINKGetAngleData(1);
    p.va = TSLINKXchgV0Dir(TSLINKGetAngleData(3));
    // The list holds angles in ddd.mmss, so both readings are converted in place before they are
    // stored.
    Calc_secdms(&p.ha);
    Calc_secdms(&p.va);
    PointList& points = State().points;
    // A full list refuses the point, and returning here keeps the view from getting a row with no
    // entry behind it.
    if (!points.Append(p)) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    TSLINKPlaySound(1);
    // The new entry is the last one; the first point recorded into an empty list therefore becomes
    // the reference.
    const int row = points.count() - 1;
    AddRow(row);
    Select(row);
    // Deletion goes by the selection mark and not by the highlighted row, so the mark has to
    // follow the new point.
    m_list.SetSelectionMark(row);
    m_list.EnsureVisible(row, FALSE);
}

void PointScreen::OnEnd() {
    AgeingProgram::Get().ShowScreen(IDD_AGEING_MAIN);
}

void PointScreen::OnDelete() {
    const int mark = m_list.GetSelectionMark();
    // The mark is -1 when nothing was chosen, and it can also lie past the end after earlier
    // deletions.
    if (mark < 0 || mark >= State().points.count()) {
        TMessageBox(u"削除するデータを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    // The horizontal angles of the other points are taken relative to entry 0, so it can only go
    // together with all of them.
    if (mark == 0) {
        TMessageBox(u"基準データは削除できません。", u"エラー", MB_ICONHAND);
        return;
    }
    if (TMessageBox(u"選択したデータを削除します。\nよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) ==
        IDNO)
        return;
    State().points.Remove(mark);
    m_list.DeleteItem(mark);
    // The rows after the deleted one moved up and still show their old numbers: with row 2 gone,
    // the former 3 must now read 2.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        Number(row);
    // A mark the deletion left past the end selects nothing (-1 would select every row).
    if (const int row = m_list.GetSelectionMark(); row >= 0 && row < m_list.GetItemCount())
        Select(row);
}

void PointScreen::OnDeleteAll() {
    if (TMessageBox(u"すべてのデータを削除します。\nよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    State().points.Clear();
    m_list.DeleteAllItems();
}

} // namespace olza::ageing
