/*
 * Fills the first screen from the stored send settings and writes them back only when the user
 * goes on. In between, the controls themselves hold the state: the change handlers read the
 * current combo rows and run small rules that enable, hide or rewrite other controls. Selecting a
 * row by message sends no change notice, so the rules are called directly after such a change.
 * Going on checks the name if the device is a file, stores the choices and ends the dialog with
 * the code the page sequence reads.
 */
#include "programs/planesend/main_dialog.h"

#include "programs/planesend/file_name_rules.h"
#include "programs/planesend/planesend_resource.h"
#include "programs/planesend/send_kinds.h"
#include "programs/planesend/send_settings.h"

#include "libs/filepick/filepick.h"
#include "outside/seriallink/seriallink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"
#include "platform/user/controls/combobox.h"

#include <string>

namespace olza::planesend {

BEGIN_MESSAGE_MAP(SendMainDialog, TDialog)
ON_BN_CLICKED(IDC_SEND_END, OnEnd)
ON_BN_CLICKED(IDC_SEND_NEXT, OnNext)
ON_BN_CLICKED(IDC_SEND_SERIAL, OnSerial)
ON_BN_CLICKED(IDC_SEND_BROWSE, OnBrowse)
ON_CBN_SELCHANGE(IDC_SEND_DEVICE, OnDeviceChange)
ON_CBN_SELCHANGE(IDC_SEND_KIND, OnKindChange)
ON_CBN_SELCHANGE(IDC_SEND_FORMAT, OnFormatChange)
ON_EN_KILLFOCUS(IDC_SEND_FILE, OnFileLeave)
END_MESSAGE_MAP()

SendMainDialog::SendMainDialog(CWnd* parent) : TDialog(IDD_SEND_MAIN, parent) {}

// Gives the selected row counted from 0, or -1 (CB_ERR) while nothing is selected.
int SendMainDialog::combo(int id) const {
    return static_cast<int>(::SendMessage(::GetDlgItem(GetSafeHwnd(), id), CB_GETCURSEL, 0, 0));
}

void SendMainDialog::set_combo(int id, int index) {
    ::SendMessage(::GetDlgItem(GetSafeHwnd(), id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The combo lists only the current program's kinds, so its rows start at that program's offset:
// were the offset 9, row 1 would be kind 10.
int SendMainDialog::screen_kind() const {
    return combo(IDC_SEND_KIND) + SendKindOffset(GetProgramNo());
}

std::u16string SendMainDialog::file_text() const {
    // Holds the 260 characters the field is limited to, and the terminator.
    WCHAR text[261] = {};
    ::GetDlgItemText(GetSafeHwnd(), IDC_SEND_FILE, text, 261);
    return text;
}

BOOL SendMainDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Over the whole work area down to the instrument strip: the template is the device's screen
    // in dialog units, which at this scale end a few pixels short of its edges.
    ShowWindow(SW_SHOWNORMAL);
    WCHAR title[20] = {};
    GetProgramTitle(title);
    SetDlgItemText(IDC_SEND_TITLE, title);
    HWND self = GetSafeHwnd();
    auto fill = [&](int id, std::initializer_list<const char16_t*> texts, int selection) {
        HWND box = ::GetDlgItem(self, id);
        for (const char16_t* t : texts)
            ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        ::SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    };
    fill(IDC_SEND_DEVICE, {u"RS-232C", u"ファイル"}, GetSendDevice());
    // The offset is added to look up each row's text and taken off again to select the stored
    // kind.
    const int offset = SendKindOffset(GetProgramNo());
    HWND kinds = ::GetDlgItem(self, IDC_SEND_KIND);
    for (int k = 0; k < SendKindCountOf(GetProgramNo()); ++k)
        ::SendMessage(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SendKind(k + offset).comboText));
    ::SendMessage(kinds, CB_SETCURSEL, static_cast<WPARAM>(GetSendKind() - offset), 0);
    fill(IDC_SEND_FORMAT, {u"標準", u"ＡＰＡ"}, GetSendFormat());
    ::SendMessage(::GetDlgItem(self, IDC_SEND_FILE), EM_LIMITTEXT, 260, 0);
    WCHAR name[260] = {};
    GetSendFileName(name);
    SetDlgItemText(IDC_SEND_FILE, name);
    fill(IDC_SEND_MEMO, {u"標識・材質区分", u"備考"}, GetSendMemo());
    // Both rules read combo rows, so they run only once the combos are filled and set.
    apply_memo_rule();
    apply_device_rule();
    return TRUE;
}

void SendMainDialog::apply_device_rule() {
    // Row 0 is RS-232C, which needs the serial settings; the other row needs the browse button and
    // the name field instead.
    const bool serial = combo(IDC_SEND_DEVICE) == 0;
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_SERIAL), serial);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_BROWSE), !serial);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_FILE), !serial);
}

void SendMainDialog::apply_memo_rule() {
    const int show = IsProgram353() && combo(IDC_SEND_FORMAT) == 1 ? SW_SHOW : SW_HIDE;
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_MEMO_LABEL), show);
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_MEMO), show);
}

void SendMainDialog::apply_extension_rule() {
    const std::u16string text = file_text();
    const std::u16string fixed = ApplyExtension(text, screen_kind(), combo(IDC_SEND_FORMAT));
    // Writes only a changed text, so a name that already fits keeps its caret and selection.
    if (fixed != text)
        SetDlgItemText(IDC_SEND_FILE, fixed.c_str());
}

// Boundary distances go only in the standard format.
void SendMainDialog::refuse_kind1_apa() {
    // Must run before the other rules, because it may put the format back to row 0, which they
    // then read. With kind 1 and "ＡＰＡ" chosen, the format becomes "標準" and the extension rule then
    // asks for ".34".
    if (screen_kind() != 1 || combo(IDC_SEND_FORMAT) != 1)
        return;
    TMessageBox(u"境界点間観測データは、\n[ＡＰＡ]で送信する事ができません。\nフォーマットを[標準]に変更します。",
                u"変更確認", MB_OK | MB_ICONEXCLAMATION);
    set_combo(IDC_SEND_FORMAT, 0);
}

void SendMainDialog::OnDeviceChange() {
    apply_device_rule();
}

void SendMainDialog::OnKindChange() {
    refuse_kind1_apa();
    apply_memo_rule();
    apply_extension_rule();
}

void SendMainDialog::OnFormatChange() {
    refuse_kind1_apa();
    apply_memo_rule();
    apply_extension_rule();
}

void SendMainDialog::OnFileLeave() {
    apply_extension_rule();
}

void SendMainDialog::OnSerial() {
    Rs_Joken_Set(u"");
}

void SendMainDialog::OnBrowse() {
    const std::u16string text = file_text();
    // The folder is what stands before the last backslash: "\data\job.35" gives "\data", and a
    // name without one gives an empty folder.
    const size_t slash = text.rfind(u'\\');
    WCHAR folder[260] = {};
    const std::u16string f = slash == std::u16string::npos ? u"" : text.substr(0, slash);
    // copy adds no terminator; the zeroed buffer and the limit of 259 characters leave one in
    // place.
    f.copy(folder, 259);
    WCHAR name[260] = {};
    const int kind = screen_kind();
    const char16_t* filter = nullptr;
    std::u16string initial;
    if (kind == 1) {
        initial = u"*.34";
        filter = u"境界点間ﾌｧｲﾙ(*.34)";
    } else if (combo(IDC_SEND_FORMAT) == 0) {
        initial = u"*.35";
        filter = u"平面観測ﾌｧｲﾙ(*.35)";
    } else {
        initial = u"*.txt";
        filter = u"すべてのﾌｧｲﾙ(*.*)|ﾃｷｽﾄﾌｧｲﾙ(*.txt)|APAﾌｧｲﾙ(*.apa)";
    }
    initial.copy(name, 259);
    // A non-zero result leaves the name field as it was; on 0 the two buffers are joined into the
    // new path.
    if (JFileListSave(0, name, folder, filter) != 0)
        return;
    const std::u16string path = std::u16string(folder) + u"\\" + name;
    SetDlgItemText(IDC_SEND_FILE, path.c_str());
}

void SendMainDialog::OnEnd() {
    EndDialog(0);
}

void SendMainDialog::OnNext() {
    // Only the file device needs a name. Over RS-232C the checks are passed over and the stored
    // name is not replaced.
    if (combo(IDC_SEND_DEVICE) == 1) {
        const std::u16string name = file_text();
        if (name.empty()) {
            TMessageBox(u"ファイル名を入力してください", u"入力エラー", MB_OK | MB_ICONHAND);
            return;
        }
        // 0 counts as an existing file, which needs consent to overwrite; the form of the name is
        // checked only when that lookup fails.
        if (AccessFile(name.c_str()) == 0) {
            if (TMessageBox(u"指示されたファイルは既にあります\n上書きを行いますか？", u"上書き確認",
                            MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                return;
        } else if (CheckFileName(name.c_str()) != 0) {
            TMessageBox(u"ファイル名が正しくありません", u"エラー", MB_OK | MB_ICONHAND);
            ::SetFocus(::GetDlgItem(GetSafeHwnd(), IDC_SEND_FILE));
            return;
        }
        SetSendFileName(name.c_str());
    }
    // Reached only when no check has stopped the step, so a refusal leaves the stored settings
    // untouched and the screen open.
    SetSendKind(combo(IDC_SEND_KIND));
    SetSendDevice(combo(IDC_SEND_DEVICE));
    SetSendFormat(combo(IDC_SEND_FORMAT));
    SetSendMemo(combo(IDC_SEND_MEMO));
    EndDialog(2);
}

} // namespace olza::planesend
