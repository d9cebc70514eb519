/*
 * Shows the progress of a recovery from an observation file. Initialising makes the reader for the
 * kind and opens the file, and only then starts the timer; each step is handed to the reader,
 * which reports back through the FileView methods here. Those fill the work record fields, show
 * errors and ask about stored points. Closing the screen closes the reader's file.
 */
#include "programs/restorer/file_dialog.h"

#include "programs/restorer/restorer_resource.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/user/dialog/message_box.h"

namespace olza::restorer {
namespace {

const char16_t* caption_of(int kind) {
    switch (kind) {
    case 1:
        return u"境界点間観測データを復旧中です．．．";
    case 2:
        return u"座標コレクタデータ復旧中です．．．";
    case 3:
        return u"横断観測データ復旧中です．．．";
    case 4:
        return u"縦断観測データ復旧中です．．．";
    case 5:
        return u"VRS観測データを復旧中です．．．";
    case 6:
        return u"RTK観測データを復旧中です．．．";
    case 7:
        return u"図根点観測データ復旧中です．．．";
    case 8:
        return u"突出点観測データ復旧中です．．．";
    case 9:
        return u"筆界点観測データ復旧中です．．．";
    default:
        return u"平面観測データ復旧中です．．．";
    }
}

UINT template_of(int kind) {
    switch (kind) {
    case 1:
        return IDD_REC_FILE_BOUND;
    case 2:
        return IDD_REC_FILE_GRAB;
    case 3:
        return IDD_REC_FILE_XSEC;
    case 4:
        return IDD_REC_FILE_PROF;
    case 5:
    case 6:
        return IDD_REC_FILE_KIN;
    // Kinds 0, 7, 8 and 9 share this template and differ only in the caption set at
    // initialisation.
    default:
        return IDD_REC_FILE;
    }
}

// The line under the work record: station, profile or additional distance.
int extra_label(int kind) {
    return kind == 3 ? IDC_REC_DISTANCE : kind == 4 ? IDC_REC_ROUTE : IDC_REC_STATION;
}

} // namespace

// Kinds 10 and 11 have no reader. RunRecovery asks this before it makes the screen, as the default
// caption and template would otherwise accept them.
bool HasFileReader(int kind) {
    return kind >= 0 && kind <= 9;
}

FileRecoveryDialog::FileRecoveryDialog(int kind, const std::u16string& path, CWnd* parent)
    : RecoveryScreen(template_of(kind), parent), m_kind(kind), m_path(path) {}

BOOL FileRecoveryDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    SetWindowText(caption_of(m_kind));
    m_reader = MakeFileRecovery(m_kind, *this);
    // The null test comes first, so a kind without a reader ends in the same error box as a failed
    // open.
    if (!m_reader || !m_reader->Open(m_path)) {
        const std::u16string text = u"ファイルオープンエラーが発生しました。\n File[" + m_path + u"]";
        // The section screen has always shown this one box in the platform's own style.
        if (m_kind == 3)
            ::MessageBox(GetSafeHwnd(), text.c_str(), u"エラー", MB_OK | MB_ICONHAND);
        else
            ::TMessageBox(GetSafeHwnd(), text.c_str(), u"エラー", MB_OK | MB_ICONHAND);
        // Leaves before StartTimer, since RunStep uses m_reader without a test.
        End(IDCANCEL);
        return TRUE;
    }
    // The profile and section screens tick twice as often.
    StartTimer(m_kind == 3 || m_kind == 4 ? 30 : 60);
    return TRUE;
}

void FileRecoveryDialog::ShowWork(int number, const std::u16string& name) {
    // 0 means no work record, so the number field is blanked.
    SetDlgItemText(IDC_REC_PART_NO, number == 0 ? u"" : NumberText(number).c_str());
    SetDlgItemText(IDC_REC_PART_NAME, name.c_str());
}

void FileRecoveryDialog::ShowExtra(const std::u16string& text) {
    SetDlgItemText(extra_label(m_kind), text.c_str());
}

void FileRecoveryDialog::ShowError(const std::u16string& text) {
    ::TMessageBox(GetSafeHwnd(), text.c_str(), u"エラー", MB_OK | MB_ICONHAND);
}

bool FileRecoveryDialog::AskRewritePoints() {
    return ::TMessageBox(GetSafeHwnd(), kRewritePointsText, u"確認", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void FileRecoveryDialog::Closing() {
    // The screen can close without a reader, when none was made for the kind.
    if (m_reader)
        m_reader->Close();
}

} // namespace olza::restorer
