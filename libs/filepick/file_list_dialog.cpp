/*
 * Runs the file chooser's screen, which lists the folders and the files of one extension and ends
 * with IDOK only after OnOK() has accepted a name. refill() builds the list from m_folder and
 * m_extension and then shows the free space. A click copies a file's name into the field, and a
 * double click goes on to OnOK(), so picked and typed names pass the same checks. View and column
 * widths are loaded in OnInitDialog() and stored in OnDestroy(). The input mode arrives as a
 * window message and is painted beside the name field.
 */
#include "libs/filepick/file_list_dialog.h"

#include "libs/filepick/chooser_paths.h"
#include "libs/filepick/chooser_texts.h"
#include "libs/filepick/filepick.h"
#include "libs/filepick/filepick_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"
#include "platform/user/metrics.h"

#include <iterator>

namespace olza::filepick {
namespace {

// Indexed by m_input_mode; draw_label() takes the range from the size of this array.
constexpr const WCHAR* kInputModeTexts[] = {u"12", u"AB", u"ab"};
// A name put into the field from the list is cut here.
constexpr size_t kPickedNameLength = 49;
constexpr UINT kNameFieldLength = 30;

const ChooserDialog::Placement kPlacements[] = {
    {IDOK, ChooserDialog::Anchor::right},
    {IDCANCEL, ChooserDialog::Anchor::right},
    {IDC_TOP_BAR, ChooserDialog::Anchor::wider},
    {IDC_CURRENT_FOLDER, ChooserDialog::Anchor::wider},
    {IDC_ENTRY_LIST, ChooserDialog::Anchor::wider_and_taller},
    {IDC_FILE_NAME_LABEL, ChooserDialog::Anchor::bottom},
    {IDC_FILE_NAME, ChooserDialog::Anchor::bottom},
    {IDC_FILE_TYPE_LABEL, ChooserDialog::Anchor::bottom},
    {IDC_FILE_TYPE, ChooserDialog::Anchor::bottom},
    {IDC_FREE_SPACE_LABEL, ChooserDialog::Anchor::bottom},
    {IDC_FREE_SPACE, ChooserDialog::Anchor::bottom},
    {IDC_FREE_SPACE_UNIT, ChooserDialog::Anchor::bottom},
};

} // namespace

// Messages without an entry here go on to the map of ChooserDialog.
BEGIN_MESSAGE_MAP(TFileListDialog, ChooserDialog)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnTypeChanged)
ON_NOTIFY(NM_CLICK, IDC_ENTRY_LIST, OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_ENTRY_LIST, OnListDoubleClick)
ON_NOTIFY(LVN_KEYDOWN, IDC_ENTRY_LIST, OnListKey)
END_MESSAGE_MAP()

TFileListDialog::TFileListDialog(Mode mode, bool confirm_overwrite, std::u16string_view pattern,
                                 std::u16string& folder, std::u16string& name, std::u16string_view filter)
    : ChooserDialog(IDD_FILE_LIST, ChooserList::Columns::name_size_time, folder), m_mode(mode),
      m_confirm_overwrite(confirm_overwrite), m_name(name), m_filter(filter),
      m_extension(extension_of(pattern)) {}

void TFileListDialog::DoDataExchange(CDataExchange* pDX) {
    ChooserDialog::DoDataExchange(pDX);
    // Ties m_types to its control; until then fill_types() would have no window to fill.
    DDX_Control(pDX, IDC_FILE_TYPE, m_types);
}

std::span<const ChooserDialog::Placement> TFileListDialog::placements() const {
    return kPlacements;
}

BOOL TFileListDialog::OnInitDialog() {
    // Comes first because in MFC the base call runs the data exchange that attaches the controls
    // used below.
    ChooserDialog::OnInitDialog();
    SetDlgItemText(IDC_TITLE, m_mode == Mode::save ? u"ファイルを保存" : u"ファイルを開く");

    struct Column {
        const WCHAR* title;
        int format;
        const WCHAR* sample;
    };
    // The samples are only measured: their width is used for a column that has no stored width.
    static constexpr Column kColumns[] = {
        {u"ファイル名", LVCFMT_LEFT, u"99999999999999999"},
        {u"サイズ", LVCFMT_RIGHT, u"9999999999"},
        {u"更新日時", LVCFMT_LEFT, u"9999999999999999999"},
    };
    for (int column = 0; column < 3; ++column) {
        const Column& c = kColumns[column];
        insert_column(column, c.title, c.format, load_column_width(column).value_or(text_width(c.sample)));
    }
    LinkEdit(m_name_field, IDC_FILE_NAME, m_name.c_str(), kNameFieldLength);
    refill();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    set_view(load_view_mode());
    fill_types();

    LOGFONT font{};
    if (CFont* dialog_font = GetFont(); dialog_font != nullptr)
        dialog_font->GetLogFont(&font);
    // Only height and weight are set here; face and character set stay those of the dialog's font,
    // so the label matches the rest of the screen.
    font.lfHeight = 12;
    font.lfWeight = 700;
    m_label_font.CreateFontIndirect(&font);
    CRect field;
    m_name_field.GetWindowRect(&field);
    // GetWindowRect gives screen coordinates, while the label is drawn in client coordinates.
    ScreenToClient(&field);
    // A square as high as the field, 3 pixels to its right: a field with right edge 150, top 200
    // and bottom 218 gives 153, 200, 171, 218.
    m_label_rect = CRect(field.right + 3, field.top, field.right + 3 + field.Height(), field.bottom);
    // Set only now that font and rectangle exist; a paint or input mode message that comes earlier
    // draws no label.
    m_label_shown = true;
    return TRUE;
}

void TFileListDialog::fill_types() {
    m_types.ResetContent();
    const auto types = split_filter(m_filter);
    for (const auto& type : types)
        m_types.AddString(type.c_str());
    // With a single type there is nothing to choose between, so it is selected even if its
    // extension differs from the one listed.
    if (types.size() < 2) {
        m_types.SetCurSel(0);
        return;
    }
    for (size_t i = 0; i < types.size(); ++i) {
        // The first type whose text contains the extension is selected: ".*" picks the second of
        // "A(*.frm)|B(*.*)". Without a match nothing is selected and the list still follows
        // m_extension. SetCurSel sends no CBN_SELCHANGE, so the list is not filled a second time.
        if (types[i].find(m_extension) != std::u16string::npos) {
            m_types.SetCurSel(static_cast<int>(i));
            return;
        }
    }
}

void TFileListDialog::refill() {
    // "\Disk" and ".frm" give "\Disk\*.frm"; for the root the pattern is "*.frm", without a
    // backslash in front.
    const std::u16string pattern =
        m_folder.empty() ? u"*" + m_extension : join_path(m_folder, u"*" + m_extension);
    fill_list(&pattern);
    show_free_space();
}

void TFileListDialog::show_free_space() {
    // The root has a volume too; an empty path would name none.
    const double kilobytes = GetCardFreeSize(m_folder.empty() ? u"\\" : m_folder.c_str());
    // Shown as whole kilobytes; a volume that cannot be asked shows 0.
    SetDlgItemText(IDC_FREE_SPACE, format(u"%.0f", kilobytes).c_str());
}

void TFileListDialog::OnTypeChanged() {
    const int selected = m_types.GetCurSel();
    if (selected < 0)
        return;
    CString text;
    m_types.GetLBText(selected, text);
    // A type without a usable extension leaves both the extension and the list as they are.
    if (const auto extension = extension_of_type(text.GetString())) {
        m_extension = *extension;
        refill();
    }
}

void TFileListDialog::put_file_name(int row) {
    const std::u16string name = m_list.name(row).substr(0, kPickedNameLength);
    m_name_field.SetVal(name.c_str());
}

void TFileListDialog::OnListClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The mark is -1 when no row has been chosen, so it is checked against both ends of the list.
    // A click on a folder leaves the typed name alone.
    const int row = m_list.GetSelectionMark();
    if (row >= 0 && row < m_list.GetItemCount() && !m_list.is_folder(row))
        put_file_name(row);
}

void TFileListDialog::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    const int row = m_list.GetSelectionMark();
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    if (m_list.is_folder(row)) {
        enter_folder(row);
        return;
    }
    put_file_name(row);
    OnOK();
}

void TFileListDialog::OnListKey(NMHDR* header, LRESULT* result) {
    *result = 0;
    // The device's delete key; "はい" is the default answer here.
    if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_BACK)
        delete_entry(MB_YESNO | MB_ICONEXCLAMATION);
}

// Each refusal returns without ending the dialog, so the user can correct the name. m_name is
// written only after the last check.
void TFileListDialog::OnOK() {
    CString typed = m_name_field.GetVal();
    // Only trailing blanks are dropped; leading ones stay part of the name.
    typed.TrimRight();
    if (typed.IsEmpty()) {
        TMessageBox(texts::kEnterName, texts::kError, MB_ICONHAND);
        return;
    }
    // With ".frm" listed, "report" becomes "report.frm" and "report.txt" stays as typed. This
    // comes before the checks, so that they see the complete name and its full length.
    std::u16string name = typed.GetString();
    if (name.find(u'.') == std::u16string::npos && m_extension != u".*")
        name += m_extension;
    // Only a plain name in the folder shown: nothing typed may lead anywhere else.
    if (!is_good_name(name, m_folder)) {
        TMessageBox(texts::kBadName, texts::kError, MB_ICONHAND);
        return;
    }
    const std::u16string path = join_path(m_folder, name);
    // AccessFile() answers 0 for a file only, so a folder of that name counts as not existing.
    // Open mode then reports it as not found, and in save mode CheckFileName() refuses it.
    const bool exists = AccessFile(path.c_str()) == 0;
    if (m_mode == Mode::save) {
        // The name is tried where the file will be written, which never touches a file there.
        if (!exists && CheckFileName(path.c_str()) != 0) {
            TMessageBox(texts::kBadName, texts::kError, MB_ICONHAND);
            return;
        }
        if (exists && m_confirm_overwrite &&
            TMessageBox(texts::kOverwriteQuestion, texts::kOverwriteTitle,
                        MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            return;
    } else if (!exists) {
        TMessageBox(texts::kNotFound, texts::kError, MB_ICONHAND);
        return;
    }
    // m_name refers to the string of the code that opened the dialog, which reads it after DoModal
    // has returned.
    m_name = name;
    EndDialog(IDOK);
}

void TFileListDialog::OnDestroy() {
    TDialog::OnDestroy();
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the list can still
    // be asked for its widths. They are stored in the detail list only, as the name list does not
    // show these columns; otherwise the earlier settings stay.
    store_view_mode(m_view);
    if (m_view == ViewMode::detail_list)
        for (int column = 0; column < 3; ++column)
            store_column_width(column, m_list.GetColumnWidth(column));
    m_label_font.DeleteObject();
}

LRESULT TFileListDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INPSTATE) {
        // Recorded even while the label cannot be drawn yet, so that the first paint shows the
        // current mode. The message goes on to the base class in either case.
        m_input_mode = static_cast<int>(wParam);
        if (m_label_shown) {
            CClientDC dc(this);
            draw_label(dc);
        }
    }
    return ChooserDialog::WindowProc(message, wParam, lParam);
}

void TFileListDialog::OnPaint() {
    // Made even when there is nothing to draw: it validates the window, and without that WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    if (m_label_shown)
        draw_label(dc);
}

void TFileListDialog::draw_label(CDC& dc) {
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    CBrush brush(GetSysColor(COLOR_WINDOW));
    CPen* old_pen = dc.SelectObject(&pen);
    CBrush* old_brush = dc.SelectObject(&brush);
    // The filled rectangle also wipes out the text of the previous mode.
    dc.Rectangle(&m_label_rect);
    // The old objects go back before pen and brush are destroyed at the end of the function, since
    // GDI objects must not be deleted while selected.
    dc.SelectObject(old_brush);
    dc.SelectObject(old_pen);
    // An index without a text leaves the label empty.
    if (m_input_mode < 0 || m_input_mode >= static_cast<int>(std::size(kInputModeTexts)))
        return;
    // Selected only after the range check, so the early return has no font, mode or colour to
    // restore.
    CFont* old_font = dc.SelectObject(&m_label_font);
    const int old_mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF old_colour = dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect text = m_label_rect;
    // DT_VCENTER takes effect only together with DT_SINGLELINE; -1 has the length taken from the
    // terminator.
    dc.DrawText(kInputModeTexts[m_input_mode], -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc.SetTextColor(old_colour);
    dc.SetBkMode(old_mode);
    dc.SelectObject(old_font);
}

} // namespace olza::filepick
