// The phone book screen.

#include "libs/gnssprefs/phone_book_dialog.h"

#include "libs/formkit/numbered_name.h"
#include "libs/formkit/write_error_box.h"
#include "libs/gnssprefs/gnssprefs_resource.h"
#include "libs/gnssprefs/phone_book_rows.h"
#include "libs/gnssprefs/tel_file_chooser.h"
#include "libs/prefstore/phone_book_entry.h"
#include "platform/core/constants.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"

#include <algorithm>

namespace olza::gnssprefs {
namespace {

constexpr const char16_t* kError = u"エラー";
constexpr const char16_t* kConfirm = u"確認";
constexpr const char16_t* kDelete = u"削除";
// An entry the store would give back cut in two: only a file brings one.
constexpr const char16_t* kTooLong =
    u"名前と電話番号が長すぎるため、\n登録できない行があります。\n選択した行を短くするか、\n削除して下さい。";
// Each column is as wide as this text in the list's font.
constexpr const char16_t* kColumnSample = u"OOOOOOOOOOOOOOOO";
constexpr COLORREF kTransparent = RGB(255, 0, 0);

struct SortContext {
    const PhoneList* list;
    int column;
    bool descending;
};

// Rows are compared by their texts in the column, each row found by its id.
int CALLBACK compare_rows(LPARAM id1, LPARAM id2, LPARAM context) {
    const auto& c = *reinterpret_cast<const SortContext*>(context);
    CString a = c.list->GetItemText(c.list->find(id1), c.column);
    CString b = c.list->GetItemText(c.list->find(id2), c.column);
    int result = olza::formkit::CompareNumberedName(a.GetString(), b.GetString());
    return c.descending ? -result : result;
}

} // namespace

BEGIN_MESSAGE_MAP(PhoneBookDialog, TDialog)
ON_BN_CLICKED(IDC_TEL_ADD, OnAddOrChange)
ON_BN_CLICKED(IDC_TEL_DELETE, OnDelete)
ON_BN_CLICKED(IDC_TEL_EXPORT, OnExport)
ON_BN_CLICKED(IDC_TEL_IMPORT, OnImport)
ON_NOTIFY(NM_CLICK, IDC_TEL_LIST, OnListClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_TEL_LIST, OnListItemChanged)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_TEL_LIST, OnColumnClick)
END_MESSAGE_MAP()

PhoneBookDialog::PhoneBookDialog() : TDialog(IDD_PHONE_BOOK) {}

BOOL PhoneBookDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    LinkEdit(m_name, IDC_TEL_NAME, u"", static_cast<int>(kMaxFieldUnits));
    LinkEdit(m_number, IDC_TEL_NUMBER, u"", static_cast<int>(kMaxFieldUnits));

    m_list.SubclassDlgItem(IDC_TEL_LIST, this);
    CBitmap states;
    if (states.LoadBitmap(IDB_PHONE_STATES)) {
        HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 2, 1);
        ImageList_AddMasked(images, static_cast<HBITMAP>(states.GetSafeHandle()), kTransparent);
        // The list owns its image lists and destroys them with itself.
        m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(images));
    }
    int width = m_list.GetStringWidth(kColumnSample);
    m_list.InsertColumn(0, u"名前", LVCFMT_LEFT, width, 0);
    m_list.InsertColumn(1, u"電話番号", LVCFMT_LEFT, width, 1);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    GetDlgItem(IDC_TEL_DELETE)->EnableWindow(FALSE);

    for (const PhoneRow& row : load_phone_book())
        put_row(-1, row.entry, row.normally_used ? kTicked : kUnticked);
    return TRUE;
}

void PhoneBookDialog::put_row(int row, const TelEntry& entry, int image) {
    if (row < 0)
        row = m_list.append(m_next_id++);
    m_list.put(row, entry, image);
}

void PhoneBookDialog::end_editing() {
    GetDlgItem(IDC_TEL_DELETE)->EnableWindow(FALSE);
    m_name.SetVal(u"");
    m_number.SetVal(u"");
    CheckDlgButton(IDC_TEL_DEFAULT, BST_UNCHECKED);
    SetDlgItemText(IDC_TEL_ADD, u"追加");
    m_edited = -1;
}

std::vector<TelEntry> PhoneBookDialog::entries() const {
    std::vector<TelEntry> out;
    for (int row = 0, n = m_list.GetItemCount(); row < n; ++row)
        out.push_back(m_list.entry(row));
    return out;
}

void PhoneBookDialog::OnListClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    int row = m_list.state_image_at(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
    if (row < 0)
        return;
    if (m_list.image(row) == kTicked) {
        m_list.set_image(row, kUnticked);
    } else {
        m_list.untick_all();
        m_list.set_image(row, kTicked);
    }
}

void PhoneBookDialog::OnListItemChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Only a row becoming selected starts editing; ticks and texts change rows too.
    if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    int row = m_list.GetSelectionMark();
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    TelEntry entry = m_list.entry(row);
    m_name.SetVal(entry.name.c_str());
    m_number.SetVal(entry.number.c_str());
    CheckDlgButton(IDC_TEL_DEFAULT, m_list.image(row) == kTicked ? BST_CHECKED : BST_UNCHECKED);
    m_edited = m_list.id(row);
    GetDlgItem(IDC_TEL_DELETE)->EnableWindow(TRUE);
    SetDlgItemText(IDC_TEL_ADD, u"変更");
}

void PhoneBookDialog::OnAddOrChange() {
    CString name = m_name.GetVal();
    CString number = m_number.GetVal();
    if (name.IsEmpty()) {
        TMessageBox(u"名前を入力して下さい。", kError, MB_ICONHAND);
        GotoDlgCtrl(&m_name);
        return;
    }
    if (number.IsEmpty()) {
        TMessageBox(u"電話番号を入力して下さい。", kError, MB_ICONHAND);
        GotoDlgCtrl(&m_number);
        return;
    }
    if (!storable({name.GetString(), number.GetString()})) {
        // A comma would move the rest of the name into the number once stored; an entry from a
        // file may be too long for the store's line.
        if (name.Find(u',') >= 0)
            TMessageBox(u"名前に「,」は使えません。", kError, MB_ICONHAND);
        else
            TMessageBox(kTooLong, kError, MB_ICONHAND);
        GotoDlgCtrl(&m_name);
        return;
    }
    int image = kUnticked;
    if (IsDlgButtonChecked(IDC_TEL_DEFAULT) == BST_CHECKED) {
        m_list.untick_all();
        image = kTicked;
    }
    int row = m_edited < 0 ? -1 : m_list.find(m_edited);
    put_row(row, {name.GetString(), number.GetString()}, image);
    end_editing();
    GotoDlgCtrl(&m_name);
}

void PhoneBookDialog::OnDelete() {
    int row = m_list.GetSelectionMark();
    if (m_list.GetSelectedCount() == 0 || row < 0) {
        TMessageBox(u"削除する項目を選択して下さい。", kDelete, MB_ICONHAND);
        return;
    }
    if (TMessageBox(u"選択されている項目を削除します。\nよろしいですか？", kDelete,
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    m_list.DeleteItem(row);
    end_editing();
}

void PhoneBookDialog::OnOK() {
    // The store holds 200 entries: a longer book would lose its tail, the tick perhaps with it.
    if (const int over = m_list.GetItemCount() - jkn::kMaxPhoneEntries; over > 0) {
        CString text;
        text.Format(u"電話帳に登録できるのは\n%d件までです。\n%d件を削除して下さい。", jkn::kMaxPhoneEntries,
                    over);
        TMessageBox(text, kError, MB_ICONHAND);
        return;
    }
    // An entry from a file the store would cut: the surveyor shortens or deletes it first.
    for (int row = 0, n = m_list.GetItemCount(); row < n; ++row) {
        if (!storable(m_list.entry(row))) {
            TMessageBox(kTooLong, kError, MB_ICONHAND);
            m_list.select(row);
            return;
        }
    }
    if (m_list.GetItemCount() > 0) {
        if (!m_list.any_ticked()) {
            TMessageBox(u"通常使用する電話番号を指示してください。", kError, MB_ICONHAND);
            return;
        }
    } else if (TMessageBox(u"電話帳に1件も登録されていません。\n終了してよろしいですか？", kConfirm,
                           MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        return;
    }
    std::vector<PhoneRow> rows;
    for (int row = 0, n = m_list.GetItemCount(); row < n; ++row)
        rows.push_back({m_list.entry(row), m_list.image(row) == kTicked});
    // A book the disk refused is not confirmed: the rows stay on the screen to be saved again or
    // given up with cancel, and the stored book is the one from before.
    if (!store_phone_book(rows)) {
        formkit::WriteErrorBox(m_hWnd);
        return;
    }
    EndDialog(IDOK);
}

void PhoneBookDialog::OnExport() {
    if (m_list.GetItemCount() == 0)
        return;
    std::u16string folder = m_folder;
    std::u16string name = u"*.TEL";
    if (!choose_tel_file(true, folder, name))
        return;
    m_folder = folder;
    switch (write_tel_book(tel_book_path(folder, name), entries())) {
    case TelWriteStatus::create_failed:
        TMessageBox(u"ﾌｧｲﾙを作成する事ができませんでした。", kError, MB_ICONHAND);
        break;
    case TelWriteStatus::write_failed:
        TMessageBox(u"ﾌｧｲﾙを書き込む事ができませんでした。", kError, MB_ICONHAND);
        break;
    case TelWriteStatus::ok:
        TMessageBox(u"正常に登録できました。", kConfirm, MB_ICONASTERISK);
        break;
    }
}

void PhoneBookDialog::OnImport() {
    std::u16string folder = m_folder;
    std::u16string name = u"*.TEL";
    if (!choose_tel_file(false, folder, name))
        return;
    m_folder = folder;
    TelReadResult read = read_tel_book(tel_book_path(folder, name));
    switch (read.status) {
    case TelReadStatus::open_failed:
    case TelReadStatus::read_failed:
        TMessageBox(u"ﾌｧｲﾙを開く事ができませんでした。", kError, MB_ICONHAND);
        return;
    case TelReadStatus::empty:
        return;
    case TelReadStatus::not_a_tel_book:
        TMessageBox(u"指示されたﾌｧｲﾙは、読み込むことができません。", kError, MB_ICONHAND);
        return;
    case TelReadStatus::cut_short:
        TMessageBox(u"ﾌｧｲﾙが途中で切れているため、読み込むことができません。", kError, MB_ICONHAND);
        return;
    case TelReadStatus::ok:
        break;
    }
    // Every entry comes in, longer ones and more than the store holds too: OK says what must
    // change before anything is stored.
    const std::vector<TelEntry>& entries = read.entries;
    m_list.DeleteAllItems();
    // The row being edited is gone with the old list.
    end_editing();
    for (const TelEntry& entry : entries)
        put_row(-1, entry, kUnticked);
    if (!read.last_entry_unended) {
        TMessageBox(u"取り込みが終了しました。", kConfirm, MB_ICONASTERISK);
        return;
    }
    // Whole as a PC's editor leaves it, or cut inside its number: only the surveyor can tell,
    // before the number is dialled.
    const TelEntry& last = entries.back();
    const std::u16string text = u"取り込みが終了しました。\nﾌｧｲﾙの最後の行に改行がないため、\n"
                                u"途中で切れている場合があります。\n電話番号を確認して下さい。\n名前：" +
                                last.name + u"\n電話番号：" + last.number;
    TMessageBox(text.c_str(), kConfirm, MB_ICONEXCLAMATION);
}

void PhoneBookDialog::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    sort(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
}

void PhoneBookDialog::sort(int column) {
    CWaitCursor wait;
    m_list.SetRedraw(FALSE);
    uint32_t bit = column >= 0 && column < 32 ? 1u << column : 0;
    SortContext context{&m_list, column, (m_descending & bit) != 0};
    if (m_list.SortItems(compare_rows, reinterpret_cast<DWORD_PTR>(&context)))
        m_descending ^= bit;
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

} // namespace olza::gnssprefs
