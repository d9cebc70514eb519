/*
 * Edits a private copy of the attribute table and publishes it only when saving succeeds.
 * Selecting a row copies its values into the fields, OnPut checks the fields and changes or adds a
 * record, and OnDelete removes one; both then rebuild the rows through Fill. OnOK writes the file
 * and replaces the shared Loaded() list, so leaving by cancel changes neither.
 */
#include "outside/attrkit/edit_dialog.h"

#include "outside/attrkit/attr_file.h"
#include "outside/attrkit/attrkit_resource.h"
#include "outside/charmap/charmap.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/files/device_root.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/dialog/message_box.h"

#include <algorithm>
#include <string>

namespace olza::attrkit {
namespace {

constexpr char16_t kAttrFile[] = u"\\Disk\\olzadata\\ZOKUSEI.TXT";

std::u16string item_text(CWnd& dialog, int id) {
    WCHAR text[64]{};
    dialog.GetDlgItemText(id, text, 64);
    return text;
}

std::u16string name_of(const AttrRecord& r) {
    WCHAR name[32]{};
    CharmapCharToTChar(r.name, name, 32);
    return name;
}

} // namespace

BEGIN_MESSAGE_MAP(EditDialog, CDialog)
ON_LBN_SELCHANGE(IDC_ATTR_LIST, OnSelect)
ON_BN_CLICKED(IDC_ATTR_PUT, OnPut)
ON_BN_CLICKED(IDC_ATTR_DELETE, OnDelete)
END_MESSAGE_MAP()

EditDialog::EditDialog(std::vector<AttrRecord> list) : CDialog(IDD_ATTR_EDIT), m_list(std::move(list)) {}

BOOL EditDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rows.SubclassDlgItem(IDC_ATTR_LIST, this);
    Fill();
    return TRUE;
}

// A row's index is also its index in m_list, which OnSelect and OnDelete rely on. The rows must
// therefore stay in list order and be rebuilt after each change.
void EditDialog::Fill() {
    m_rows.ResetContent();
    for (const AttrRecord& r : m_list)
        m_rows.AddString(
            format(u"%4d %2d %3d %s", r.number, r.classCode, r.mark, name_of(r).c_str()).c_str());
}

void EditDialog::OnSelect() {
    const int row = m_rows.GetCurSel();
    if (row < 0 || row >= static_cast<int>(m_list.size()))
        return;
    const AttrRecord& r = m_list[static_cast<size_t>(row)];
    SetDlgItemText(IDC_ATTR_NUMBER, format(u"%d", r.number).c_str());
    SetDlgItemText(IDC_ATTR_CLASS, format(u"%d", r.classCode).c_str());
    SetDlgItemText(IDC_ATTR_MARK, format(u"%d", r.mark).c_str());
    SetDlgItemText(IDC_ATTR_NAME, name_of(r).c_str());
    SetDlgItemText(IDC_ATTR_LAYER, format(u"%d", r.layer).c_str());
    SetDlgItemText(IDC_ATTR_COLOUR, format(u"%d", r.colour).c_str());
}

// The typed values go through the file's own reader, so that what is kept is what the file
// will read back; a name with a comma would split its line and is refused.
void EditDialog::OnPut() {
    const std::u16string name = item_text(*this, IDC_ATTR_NAME);
    char sjis[64]{};
    CharmapTCharToChar(name.c_str(), sjis, sizeof sjis);
    const std::u16string head = item_text(*this, IDC_ATTR_NUMBER) + u"," + item_text(*this, IDC_ATTR_CLASS) +
                                u"," + item_text(*this, IDC_ATTR_MARK) + u",";
    const std::u16string tail =
        u"," + item_text(*this, IDC_ATTR_LAYER) + u"," + item_text(*this, IDC_ATTR_COLOUR);
    // The string built below keeps only the low byte of each unit, so U+0131 would turn into 0x31,
    // the digit 1. This test on the original text refuses such input.
    const auto ascii = [](char16_t c) { return c < 0x80; };
    const bool asciiNumbers =
        std::all_of(head.begin(), head.end(), ascii) && std::all_of(tail.begin(), tail.end(), ascii);
    const std::string line =
        std::string(head.begin(), head.end()) + sjis + std::string(tail.begin(), tail.end());
    const auto parsed = ParseLine(line);
    // ParseLine trims the name and cuts it at 22 bytes, so comparing it with the typed bytes
    // refuses a name that would be stored changed: twelve two-byte characters are 24 bytes and
    // would lose the last.
    if (!asciiNumbers || !parsed || std::string(parsed->name) != std::string(sjis) ||
        name.find(u',') != std::u16string::npos) {
        ::MessageBox(m_hWnd, u"属性の値が正しくありません。", u"入力エラー", MB_ICONHAND);
        return;
    }
    // The number is the key: a known one is replaced in its place, a new one goes to the end.
    // Typing another number over a selected row therefore leaves the old record standing.
    auto same = std::find_if(m_list.begin(), m_list.end(),
                             [&](const AttrRecord& r) { return r.number == parsed->number; });
    if (same != m_list.end())
        *same = *parsed;
    else
        m_list.push_back(*parsed);
    Fill();
}

void EditDialog::OnDelete() {
    const int row = m_rows.GetCurSel();
    if (row < 0 || row >= static_cast<int>(m_list.size()))
        return;
    m_list.erase(m_list.begin() + row);
    Fill();
}

void EditDialog::OnOK() {
    if (!write_device_file_atomically(kAttrFile, FormatFile(m_list))) {
        ::MessageBox(m_hWnd, u"属性ファイルを書き込めませんでした。", u"書き込みエラー", MB_ICONHAND);
        return;
    }
    // Reached only after the write succeeded; on failure the dialog stays open with the edits and
    // the shared list is unchanged.
    Loaded() = m_list;
    CDialog::OnOK();
}

} // namespace olza::attrkit
