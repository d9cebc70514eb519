/*
 * Shows the work record's name for editing and turns the user's choice into the screen code that
 * the program's screen loop acts on. A method button or a search pick sets the entry list's
 * current entry, which tells the next screen what to open, and saves the name; the dialog then
 * closes only if that write succeeded. The end button closes it without saving the typed name.
 */
#include "programs/crosscalc/menu_dialog.h"

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/program.h"
#include "programs/crosscalc/screen_codes.h"
#include "programs/crosscalc/search_dialog.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"

#include <algorithm>
#include <string>

namespace olza::crosscalc {

namespace {

constexpr int kNameChars = 12;

} // namespace

BEGIN_MESSAGE_MAP(CalcMenuDialog, TDialog)
ON_COMMAND_RANGE(IDC_METHOD1, IDC_METHOD6, OnMethod)
ON_BN_CLICKED(IDC_MENU_END, OnEnd)
ON_BN_CLICKED(IDC_MENU_SEARCH, OnSearch)
END_MESSAGE_MAP()

CalcMenuDialog::CalcMenuDialog() : TDialog(IDD_CALC_MENU) {}

BOOL CalcMenuDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const EntryList& entries = Program::Get().entries;
    const CalcWorkHeader header = entries.GetWorkHeader();
    SetDlgItemText(IDC_MENU_TITLE, header.title);
    LinkEdit(m_name, IDC_MENU_NAME, header.name, kNameChars);
    // A method button starts a new calculation, for which a full list has no room; the search
    // stays usable. The loop needs the six button ids to be consecutive.
    if (entries.GetEntryCount() >= kMaxEntries)
        for (int id = IDC_METHOD1; id <= IDC_METHOD6; ++id)
            GetDlgItem(id)->EnableWindow(FALSE);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool CalcMenuDialog::Save() {
    EntryList& entries = Program::Get().entries;
    CalcWorkHeader header = entries.GetWorkHeader();
    const std::u16string name = m_name.GetVal().GetString();
    // Zeroing first removes the tail of a longer old name, since copy writes no terminator. A name
    // of 15 characters is cut to 12.
    std::fill(std::begin(header.name), std::end(header.name), u'\0');
    name.copy(header.name, std::min<size_t>(name.size(), kNameChars));
    if (entries.SaveWorkRecord(header) == 0)
        return true;
    TMessageBox(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
    return false;
}

void CalcMenuDialog::OnMethod(UINT id) {
    if (!Save())
        return;
    EntryList& entries = Program::Get().entries;
    // An index equal to the count stands for a new calculation: with 5 entries stored (0 to 4) it
    // is 5.
    entries.SetCurEntry(entries.GetEntryCount());
    EndDialog(kCodeFirstMethod + static_cast<int>(id - IDC_METHOD1));
}

void CalcMenuDialog::OnEnd() {
    EndDialog(kCodeEnd);
}

void CalcMenuDialog::OnSearch() {
    EntryList& entries = Program::Get().entries;
    int index = entries.GetCurEntry();
    CalcSearchDialog search(index, entries);
    if (search.DoModal() != IDOK)
        return;
    entries.SetCurEntry(index);
    if (Save())
        EndDialog(kCodeStoredEntry);
}

} // namespace olza::crosscalc
