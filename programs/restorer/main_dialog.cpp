/*
 * Runs the main screen: fills the combos from the selected group, then on "next" stores the
 * choices in the shared Selection() and starts the recovery or the list. Combo positions serve as
 * values, so the order of the texts and the tests in OnNext belong together. Backing out of a step
 * returns to this screen.
 */
#include "programs/restorer/main_dialog.h"

#include "programs/restorer/drivers.h"
#include "programs/restorer/log_range_text.h"
#include "programs/restorer/range_dialog.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/restorer_resource.h"

#include "libs/filepick/filepick.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/combobox.h"

#include <string>

namespace olza::restorer {

BEGIN_MESSAGE_MAP(RecoveryMainDialog, TDialog)
ON_BN_CLICKED(IDC_REC_END, OnEnd)
ON_BN_CLICKED(IDC_REC_NEXT, OnNext)
END_MESSAGE_MAP()

RecoveryMainDialog::RecoveryMainDialog(CWnd* parent) : TDialog(IDD_REC_MAIN, parent) {}

// Zero-based position, or CB_ERR (-1) when nothing is selected; OnInitDialog selects the first
// entry of each combo.
int RecoveryMainDialog::combo(int id) const {
    return static_cast<int>(::SendMessage(::GetDlgItem(GetSafeHwnd(), id), CB_GETCURSEL, 0, 0));
}

BOOL RecoveryMainDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const RecoverySelection& s = Selection();
    SetDlgItemText(IDC_REC_TITLE, s.title.c_str());
    HWND self = GetSafeHwnd();
    auto fill = [&](int id, auto texts) {
        HWND box = ::GetDlgItem(self, id);
        for (const char16_t* t : texts)
            ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        ::SendMessage(box, CB_SETCURSEL, 0, 0);
    };
    // Added in kind order from the group's base, so OnNext recovers the kind as base plus
    // position.
    std::vector<const char16_t*> kinds;
    for (int k = 0; k < GroupKindCount(s.group); ++k)
        kinds.push_back(Kind(GroupBaseKind(s.group) + k).text);
    fill(IDC_REC_KIND, kinds);
    fill(IDC_REC_SOURCE, std::vector<const char16_t*>{u"セーフティーデータ", u"観測データファイル"});
    fill(IDC_REC_PROCESS, std::vector<const char16_t*>{u"データ復旧", u"データリスト"});
    // Group 4 reads only the safety log: a fixed label replaces the source combo, and OnNext sets
    // source 0 itself.
    const bool safetyOnly = s.group == 4;
    HWND source = ::GetDlgItem(self, IDC_REC_SOURCE);
    ::EnableWindow(source, !safetyOnly);
    ::ShowWindow(source, safetyOnly ? SW_HIDE : SW_SHOW);
    ::ShowWindow(::GetDlgItem(self, IDC_REC_SAFETY_ONLY), safetyOnly ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_REC_LOG_RANGE, LogRangeText().c_str());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// OnOK and OnCancel are empty, so Enter and Esc leave the screen open.
void RecoveryMainDialog::OnEnd() {
    EndDialog(IDOK);
}

bool RecoveryMainDialog::choose_file() {
    RecoverySelection& s = Selection();
    const KindRow& k = Kind(s.kind);
    if (!k.pattern)
        return false;
    // copy() adds no terminator; the zeroed buffers and the limit of 259 keep the last character
    // null.
    WCHAR name[260] = {}, folder[260] = {};
    std::u16string(k.pattern).copy(name, 259);
    std::u16string(u"\\My Documents").copy(folder, 259);
    if (JFileListOpen(name, folder, k.filter) != 0)
        return false;
    s.filePath = std::u16string(folder) + u"\\" + name;
    return true;
}

void RecoveryMainDialog::OnNext() {
    RecoverySelection& s = Selection();
    // Stored before choose_file, which looks up the file pattern by s.kind.
    s.kind = GroupBaseKind(s.group) + combo(IDC_REC_KIND);
    s.source = s.group == 4 ? 0 : combo(IDC_REC_SOURCE);
    if (s.source == 1) {
        if (!choose_file())
            return;
    } else {
        RecoveryRangeDialog range(this);
        if (range.DoModal() != IDOK)
            return;
    }
    // Position 0 is the recovery, which asks first; the list starts without a question.
    if (combo(IDC_REC_PROCESS) == 0) {
        if (TMessageBox(u"データの復旧を開始します。\nよろしいですか？", u"確認",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        RunRecovery();
    } else {
        RunList();
    }
}

} // namespace olza::restorer
