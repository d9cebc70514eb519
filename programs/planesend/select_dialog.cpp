/*
 * Lists the work records that fit the chosen data kind, lets the user tick them and runs the
 * transfer. The records are filtered once, as the screen opens. A tick lives only in the list
 * control, as state image 2 (1 means unticked), and the progress dialog reads it there through its
 * owner, so this screen stays open beneath the transfer and reports the outcome afterwards. Its
 * result then steers the page sequence, back to the main screen or to the end of the visit.
 */
#include "programs/planesend/select_dialog.h"

#include "programs/planesend/detail_dialogs.h"
#include "programs/planesend/left_out.h"
#include "programs/planesend/planesend_resource.h"
#include "programs/planesend/progress_dialog.h"
#include "programs/planesend/send_kinds.h"
#include "programs/planesend/send_settings.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/column_width.h"
#include "libs/formkit/held_quit.h"
#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace olza::planesend {

namespace {

constexpr COLORREF kStateMask = RGB(255, 0, 0);

bool has_detail(int kind) {
    return kind == 0 || kind == 9 || kind == 10;
}

// Kinds 11 and 12 share their work records; the first datum of the root tells them apart.
bool sub_kind_matches(int part, int kind) {
    JDbNodeLoc root{};
    // A failed lookup or read counts as no match, which keeps the record out of the list.
    if (JDbNode0serch(0, &root, 2, part, u"") != 0)
        return false;
    int data = 0;
    if (JDbData0top(root.part, root.node, root.slot, &data) != 0)
        return false;
    int32_t datum = -1;
    if (JDbData0get(root.part, root.node, root.slot, &data, 4, &datum) != 0)
        return false;
    // Kind 11 wants 0 and kind 12 wants 2, so a record whose datum is 1 appears under neither.
    return datum == (kind == 11 ? 0 : 2);
}

} // namespace

BEGIN_MESSAGE_MAP(SendSelectDialog, TDialog)
ON_BN_CLICKED(IDC_SEND_END, OnEnd)
ON_BN_CLICKED(IDC_SEND_BACK, OnBack)
ON_BN_CLICKED(IDC_SEND_NEXT, OnNext)
ON_BN_CLICKED(IDC_SEND_SERIAL, OnDetail)
ON_BN_CLICKED(IDC_SEND_ALL, OnAll)
ON_NOTIFY(NM_CLICK, IDC_SEND_LIST, OnListTap)
ON_NOTIFY(NM_DBLCLK, IDC_SEND_LIST, OnListDoubleTap)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_SEND_LIST, OnColumnClick)
END_MESSAGE_MAP()

SendSelectDialog::SendSelectDialog(CWnd* parent) : TDialog(IDD_SEND_SELECT, parent) {}

BOOL SendSelectDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Over the whole work area down to the instrument strip: the template is the device's screen
    // in dialog units, which at this scale end a few pixels short of its edges.
    ShowWindow(SW_SHOWNORMAL);
    WCHAR title[20] = {};
    GetProgramTitle(title);
    SetDlgItemText(IDC_SEND_TITLE, title);
    const int kind = GetSendKind();
    SetDlgItemText(IDC_SEND_GROUP, SendKind(kind).listCaption);
    // Attached first, because the calls on m_list below go to this window.
    m_list.SubclassDlgItem(IDC_SEND_LIST, this);
    if (m_states.Create(IDB_SEND_STATES, 16, 1, kStateMask))
        m_list.SetImageList(&m_states, LVSIL_STATE);
    m_list.InsertColumn(0, u"No", LVCFMT_LEFT, formkit::ColumnWidth(70), 0);
    m_list.InsertColumn(1, u"名称", LVCFMT_LEFT, formkit::ColumnWidth(135), 1);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    fill();
    SetDlgItemText(IDC_SEND_SERIAL, has_detail(kind) ? u"詳細" : u"");
    return TRUE;
}

bool SendSelectDialog::listed(int part) const {
    WCHAR name[16] = {}, title[24] = {};
    int program = 0, version = 0;
    if (JDbPart0inf(part, name, &program, title, &version) != 0)
        return false;
    const int kind = GetSendKind();
    const SendDataKind& k = SendKind(kind);
    // Both must match, so a record of the right program in another layout version is not offered.
    if (program != k.recordProgram || version != k.layoutVersion)
        return false;
    // For kinds of other programs the two numbers above decide alone; only those of program 361
    // need a look into the record itself.
    return k.program != 361 || sub_kind_matches(part, kind);
}

void SendSelectDialog::fill() {
    m_list.SetRedraw(FALSE);
    int part = 0;
    // The walk ends at the first non-zero result or at a part number that is not positive.
    for (int rc = JDbPart0first(&part, 0); rc == 0 && part > 0; rc = JDbPart0next(&part, 0)) {
        if (!listed(part))
            continue;
        WCHAR name[16] = {}, title[24] = {};
        int program = 0, version = 0;
        JDbPart0inf(part, name, &program, title, &version);
        char number[16];
        // Right-aligned in five places, so that the texts compare in numeric order: "    7" comes
        // before "   12".
        std::snprintf(number, sizeof number, "%5d", part);
        const std::u16string text(number, number + std::char_traits<char>::length(number));
        // A row starts unticked, and its item data is a running number given in the order of the
        // walk.
        const int row = m_list.InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, m_inserted, text.c_str(),
                                          INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, 0, m_running);
        m_list.SetItemText(row, 1, name);
        ++m_inserted;
        ++m_running;
    }
    m_list.SetRedraw(TRUE);
}

void SendSelectDialog::OnListTap(NMHDR* notify, LRESULT* result) {
    formkit::CheckListTap(reinterpret_cast<const NMITEMACTIVATE*>(notify), result);
}

void SendSelectDialog::OnListDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::CheckListDblTap(reinterpret_cast<const NMITEMACTIVATE*>(notify), result);
}

void SendSelectDialog::OnColumnClick(NMHDR* notify, LRESULT* result) {
    // The mask is a member passed by address, so the helper can keep its state from one click to
    // the next.
    formkit::SortListByColumn(m_list.GetSafeHwnd(), reinterpret_cast<const NMLISTVIEW*>(notify)->iSubItem,
                              &m_sortMask);
    *result = 0;
}

void SendSelectDialog::OnAll() {
    const bool all = IsDlgButtonChecked(IDC_SEND_ALL) == BST_CHECKED;
    // Sets the rows alike, whatever was ticked singly before: image 2 with the box checked, image
    // 1 without.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemState(i, INDEXTOSTATEIMAGEMASK(all ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void SendSelectDialog::OnDetail() {
    // For kinds without details the button has only lost its caption, so a tap on it is turned
    // away here.
    if (!has_detail(GetSendKind()))
        return;
    if (IsProgram353()) {
        PartialRangeDialog dialog(this);
        dialog.DoModal();
    } else {
        SendDetailDialog dialog(this);
        dialog.DoModal();
    }
}

void SendSelectDialog::OnEnd() {
    EndDialog(0);
}

void SendSelectDialog::OnBack() {
    // Takes the page sequence back to the main screen, which is built anew and filled from the
    // stored settings.
    EndDialog(1);
}

void SendSelectDialog::OnNext() {
    const int count = m_list.GetItemCount();
    // An empty list ends the step without a message; the error box below is for rows that are
    // there but not ticked.
    if (m_inserted == 0 || count == 0)
        return;
    bool any = false;
    // Stops at the first ticked row. The mask leaves only the state image bits, so the shift gives
    // the image index.
    for (int i = 0; i < count && !any; ++i)
        any = (m_list.GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) == 2;
    if (!any) {
        TMessageBox(u"送信データを選択してください。", u"選択エラー", MB_OK | MB_ICONHAND);
        return;
    }
    if (TMessageBox(u"送信を開始します。\nよろしいですか？", u"送信開始", MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
        return;
    // This screen is passed as the owner because its list supplies the rows to send.
    SendProgressDialog progress(this);
    // Anything but IDOK is a cancel, an error already named in its own box, or a transfer broken
    // off. After IDOK a list of omissions takes the place of the plain success message. The held
    // quit lasts to the end of its block and so covers the message box.
    if (progress.DoModal() != IDOK) {
        // Said also when the program's end broke the transfer off, before the end goes on.
        const formkit::HeldQuit ending;
        TMessageBox(u"送信を中止しました。", u"送信中止", MB_OK | MB_ICONHAND);
    } else if (const std::u16string leftOut = LeftOutText(); !leftOut.empty())
        TMessageBox(leftOut.c_str(), u"送信終了", MB_OK | MB_ICONEXCLAMATION);
    else
        TMessageBox(u"送信が終了しました。", u"送信終了", MB_OK | MB_ICONINFORMATION);
    // Reached after success, cancel and error alike: 0 ends the visit, while the returns above
    // keep the screen open for another try.
    EndDialog(0);
}

} // namespace olza::planesend
