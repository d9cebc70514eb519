/*
 * Runs the setup screen on which the user picks the output device, interval and file before a run.
 * The controls are filled from the shared Program settings, and the device and interval go back
 * there only in OnNext, once the file name has passed AcceptFileName for a device that writes a
 * file. The file controls follow the chosen device. The form shown is a view of the settings text,
 * which FormEditor changes, so it is filled again after the editor closes with OK.
 */
#include "programs/handover/first_screen.h"

#include "programs/handover/form_editor.h"
#include "programs/handover/handover_resource.h"
#include "programs/handover/program.h"

#include "libs/filepick/filepick.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"

namespace olza::handover {

BEGIN_MESSAGE_MAP(FirstScreen, ProgramScreen)
ON_BN_CLICKED(IDC_BUTTON0, OnEnd)
ON_CBN_SELCHANGE(IDC_DEVICE, OnDeviceChange)
ON_BN_CLICKED(IDC_FILE_CHOOSE, OnChooseFile)
ON_BN_CLICKED(IDC_BUTTON3, OnEditForm)
ON_BN_CLICKED(IDC_BUTTON5, OnNext)
END_MESSAGE_MAP()

namespace {

constexpr std::size_t kPathLimit = 260;

} // namespace

FirstScreen::FirstScreen() : ProgramScreen(IDD_OUTPUT_SETUP) {}

// The base call comes first because the controls must exist before they are filled. Both combo
// boxes are filled in index order, so a selection index is the setting's value. FollowDevice comes
// last since it reads the selection made here.
BOOL FirstScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    const Program& p = Program::Get();
    for (int i = 0; i < kDeviceCount; ++i)
        SendDlgItemMessage(IDC_DEVICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DeviceText(i)));
    SendDlgItemMessage(IDC_DEVICE, CB_SETCURSEL, static_cast<WPARAM>(p.settings.device));
    for (int i = 0; i < kIntervalCount; ++i)
        SendDlgItemMessage(IDC_INTERVAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(IntervalText(i)));
    SendDlgItemMessage(IDC_INTERVAL, CB_SETCURSEL, static_cast<WPARAM>(p.settings.interval));
    SendDlgItemMessage(IDC_FILE_NAME, EM_LIMITTEXT, kPathLimit);
    SetDlgItemText(IDC_FILE_NAME, p.fileName.c_str());
    FillFormList(GetDlgItem(IDC_FORM_LIST), ReadForm(p.settings.form).codes);
    FollowDevice();
    return TRUE;
}

// With nothing selected the combo box answers CB_ERR, which is negative; the first entry, 0, is
// used then.
int FirstScreen::Selected(int id) const {
    const LRESULT i = SendDlgItemMessage(id, CB_GETCURSEL);
    return i < 0 ? 0 : static_cast<int>(i);
}

void FirstScreen::FollowDevice() {
    const bool file = WritesFile(Selected(IDC_DEVICE));
    Enable(IDC_FILE_NAME, file);
    Enable(IDC_FILE_CHOOSE, file);
}

void FirstScreen::OnDeviceChange() {
    FollowDevice();
}

void FirstScreen::OnEnd() {
    Program::Get().RequestEnd();
}

void FirstScreen::OnChooseFile() {
    CString field;
    GetDlgItemText(IDC_FILE_NAME, field);
    std::u16string folder(field.GetString());
    // The dialog starts in the folder of the typed path: "\A\B\c.txt" gives "\A\B", and a name
    // without a backslash gives an empty folder.
    const std::size_t slash = folder.rfind(u'\\');
    folder = slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash);
    WCHAR name[kPathLimit] = u"*.txt";
    WCHAR dir[kPathLimit] = {};
    // At most 259 characters are copied, so the last element of the zeroed buffer stays as the
    // terminator.
    folder.copy(dir, kPathLimit - 1);
    if (JFileListSave(0, name, dir, u"すべてのﾌｧｲﾙ(*.*)|ﾃｷｽﾄﾌｧｲﾙ(*.txt)|DATﾌｧｲﾙ(*.dat)") != 0)
        return;
    const std::u16string chosen = std::u16string(dir) + u"\\" + name;
    SetDlgItemText(IDC_FILE_NAME, chosen.c_str());
}

void FirstScreen::OnEditForm() {
    // The editor works on the shared settings by reference and writes them only on OK, so after a
    // cancel the list shown here is still right.
    FormEditor editor(Program::Get().settings);
    if (editor.DoModal() == IDOK)
        FillFormList(GetDlgItem(IDC_FORM_LIST), ReadForm(Program::Get().settings.form).codes);
}

bool FirstScreen::AcceptFileName() {
    CString field;
    GetDlgItemText(IDC_FILE_NAME, field);
    const std::u16string name(field.GetString());
    // Looked up after each box: a temporary window object does not outlive a modal loop.
    const auto focusName = [this] {
        if (CWnd* edit = GetDlgItem(IDC_FILE_NAME))
            edit->SetFocus();
    };
    if (name.empty()) {
        TMessageBox(u"ファイル名を入力してください", u"入力エラー", MB_ICONHAND);
        focusName();
        return false;
    }
    // Zero means the file exists, which leads to the overwrite question; only a name not found is
    // checked for being well formed.
    if (AccessFile(name.c_str()) != 0) {
        if (CheckFileName(name.c_str()) != 0) {
            TMessageBox(u"ファイル名が正しくありません", u"エラー", MB_ICONHAND);
            focusName();
            return false;
        }
    } else if (TMessageBox(u"指示されたファイルは既にあります\n上書きを行いますか？", u"上書き確認",
                           MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        return false;
    }
    // Stored only after the checks have passed, so a refused name leaves the earlier one in place.
    Program::Get().fileName = name;
    return true;
}

void FirstScreen::OnNext() {
    Program& p = Program::Get();
    // This must precede the assignments below: a refused file name then leaves device and interval
    // unchanged and unstored.
    if (WritesFile(Selected(IDC_DEVICE)) && !AcceptFileName())
        return;
    p.settings.device = Selected(IDC_DEVICE);
    p.settings.interval = Selected(IDC_INTERVAL);
    StoreDeviceAndInterval(p.programNo, p.settings);
    // The station is asked for only when the form holds an item computed from it; otherwise the
    // run screen comes next.
    p.ShowScreen(HasComputedCoordinate(ReadForm(p.settings.form).codes) ? IDD_STATION : IDD_OUTPUT_RUN);
}

} // namespace olza::handover
