/*
 * Lets the user set up a coordinate transfer and starts it. A shared base fills the device, format
 * and mode combos from the stored choice and enables either the file controls or the serial
 * button; the send and receive dialogs add their own file picking and start steps. Starting checks
 * the file, asks for confirmation, opens the character conversion, runs one modal dialog chosen by
 * device and format, closes the conversion and only then stores the choice. A separate dialog
 * edits the port name and, for the formats that allow it, the line parameters.
 */
#include "utilities/filexfer/transfer_screens.h"

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/line_screens.h"
#include "utilities/filexfer/run_screens.h"
#include "utilities/filexfer/serial_screens.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/filepick/filepick.h"
#include "libs/prefstore/prefstore.h"
#include "outside/charmap/charmap.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"

namespace olza::filexfer {
namespace {

// Longest path in characters, without the terminator. Buffers are one longer and zero-filled, so
// copying at most this many characters always leaves them terminated.
constexpr int kPathLength = 260;

// Both tables are indexed by format, in the order of the format combo: standard, APA, SIMA. A new
// format needs an entry in each, and the index must have gone through Clamp.
const char16_t* const kPatterns[] = {u"*.ZHY", u"*.txt", u"*.sim"};
const char16_t* const kFilters[] = {u"標準(*.ZHY)", u"すべてのﾌｧｲﾙ(*.*)|ﾃｷｽﾄﾌｧｲﾙ(*.txt)|APAﾌｧｲﾙ(*.apa)",
                                    u"すべてのﾌｧｲﾙ(*.*)|SIMAﾌｧｲﾙ(*.sim)"};

// Anything outside the known formats, such as -1, becomes the standard one, so the result can
// index the tables above.
int Clamp(int format) {
    return format >= kStandard && format <= kSima ? format : kStandard;
}

} // namespace

// Keeps the text up to and including the last dot and puts the format's extension after it: from
// "\Data\A.ZHY" it keeps "\Data\A." and appends what ExtensionOf gives. An empty path or one
// without a dot comes back unchanged.
std::u16string PathForFormat(const std::u16string& path, int format) {
    const size_t dot = path.rfind(u'.');
    if (path.empty() || dot == std::u16string::npos)
        return path;
    return path.substr(0, dot + 1) + ExtensionOf(format);
}

TransferScreen::TransferScreen(UINT id, Ids ids) : TDialog(id), m_ids(ids) {}

BOOL TransferScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const TransferChoice c = ReadTransferChoice();
    FillCombo(this, m_ids.device, {u"RS-232C", u"ファイル"}, c.device);
    FillCombo(this, m_ids.format, {u"標準", u"ＡＰＡ", u"ＳＩＭＡ"}, c.format);
    FillCombo(this, m_ids.mode, {u"２次元", u"３次元"}, c.mode);
    SendDlgItemMessage(m_ids.path, EM_LIMITTEXT, kPathLength, 0);
    // Must follow the filling of the combos, because it reads the device from the screen and not
    // from the stored choice.
    ApplyDevice();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// The path and browse controls and the serial settings button exclude each other; any device index
// other than the file entry counts as serial.
void TransferScreen::ApplyDevice() {
    const bool file = ComboIndex(this, m_ids.device) == kFile;
    EnableItem(this, m_ids.path, file);
    EnableItem(this, m_ids.browse, file);
    EnableItem(this, m_ids.serial, !file);
}

// Only the extension follows the format; a name the user typed stays, and so does a name without a
// dot.
void TransferScreen::OnFormatChanged() {
    SetDlgItemText(m_ids.path, PathForFormat(Path(), Clamp(ComboIndex(this, m_ids.format))).c_str());
}

void TransferScreen::OnSerial() {
    // The standard format passes 0, which shows fixed line parameters; APA and SIMA pass 1, which
    // makes them editable.
    RsSettingDialog settings(ComboIndex(this, m_ids.format) != kStandard ? 1 : 0);
    settings.DoModal();
}

// Reads the combos afresh on each call. Only the format is clamped, because it alone is used as a
// table index here.
TransferChoice TransferScreen::Choice() {
    return {ComboIndex(this, m_ids.device), Clamp(ComboIndex(this, m_ids.format)),
            ComboIndex(this, m_ids.mode)};
}

std::u16string TransferScreen::Path() {
    WCHAR text[kPathLength + 1] = {};
    GetDlgItemText(m_ids.path, text, kPathLength + 1);
    return text;
}

void TransferScreen::FocusPath() {
    GotoDlgCtrl(GetDlgItem(m_ids.path));
}

BEGIN_MESSAGE_MAP(ZhySendDialog, TDialog)
ON_CBN_SELCHANGE(IDC_SEND_DEVICE, OnDevice)
ON_CBN_SELCHANGE(IDC_SEND_FORMAT, OnFormat)
ON_BN_CLICKED(IDC_SEND_SERIAL, OnSerialButton)
ON_BN_CLICKED(IDC_SEND_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_SEND_ADD, OnAdd)
ON_BN_CLICKED(IDC_SEND_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_SEND_SELECTED, OnSelected)
ON_BN_CLICKED(IDC_SEND_ALL, OnAll)
ON_BN_CLICKED(IDC_SEND_START, OnStart)
END_MESSAGE_MAP()

ZhySendDialog::ZhySendDialog()
    : TransferScreen(IDD_ZHY_SEND, {IDC_SEND_DEVICE, IDC_SEND_FORMAT, IDC_SEND_MODE, IDC_SEND_PATH,
                                    IDC_SEND_BROWSE, IDC_SEND_SERIAL}) {}

BOOL ZhySendDialog::OnInitDialog() {
    TransferScreen::OnInitDialog();
    // The base must have initialised the dialog before the range list attaches to its controls.
    m_ranges.Attach(this, {IDC_SEND_FROM, IDC_SEND_TO, IDC_SEND_ADD, IDC_SEND_REMOVE, IDC_SEND_RANGES});
    CheckRadioButton(IDC_SEND_SELECTED, IDC_SEND_ALL, IDC_SEND_SELECTED);
    // The screen opens on selected ranges with none entered, so there is nothing to send yet.
    EnableItem(this, IDC_SEND_START, false);
    return TRUE;
}

void ZhySendDialog::OnBrowse() {
    const int format = Clamp(ComboIndex(this, IDC_SEND_FORMAT));
    WCHAR name[kPathLength + 1] = {};
    WCHAR folder[kPathLength + 1] = {};
    // The name starts as the format's wildcard, such as *.sim for SIMA, and the picker hands back
    // its results in the same two buffers. A nonzero result leaves the path field as it was.
    std::u16string(kPatterns[format]).copy(name, kPathLength);
    Path().copy(folder, kPathLength);
    if (JFileListSave(0, name, folder, kFilters[format]) != 0)
        return;
    SetDlgItemText(IDC_SEND_PATH, (std::u16string(folder) + u"\\" + name).c_str());
}

void ZhySendDialog::OnAdd() {
    if (m_ranges.Add())
        EnableItem(this, IDC_SEND_START, true);
}

// Removing the last row has to disable Start again, since a send of selected ranges needs at least
// one.
void ZhySendDialog::OnRemove() {
    m_ranges.RemoveSelected();
    EnableItem(this, IDC_SEND_START, m_ranges.rows() > 0);
}

void ZhySendDialog::OnSelected() {
    m_ranges.Enable(true);
    EnableItem(this, IDC_SEND_START, m_ranges.rows() > 0);
}

// Sending all points needs no ranges, so Start is enabled even with an empty list; going back to
// selected ranges makes it depend on the rows again.
void ZhySendDialog::OnAll() {
    m_ranges.Enable(false);
    EnableItem(this, IDC_SEND_START, true);
}

void ZhySendDialog::OnStart() {
    const TransferChoice c = Choice();
    const bool file = c.device == kFile;
    const std::u16string path = file ? Path() : std::u16string();
    if (file && path.empty()) {
        TMessageBox(u"送信ファイル名を入力\nしてください。", u"入力エラー", MB_ICONSTOP);
        FocusPath();
        return;
    }
    // The overwrite question comes only when the file is already there, and any answer but Yes
    // leaves before anything is opened or stored.
    if (file && AccessFile(path.c_str()) == 0 &&
        TMessageBox((path + u" は既に存在します。\n上書きしますか？").c_str(), u"上書き確認",
                    MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (TMessageBox(u"座標送信を開始します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
        return;
    const bool selected = IsDlgButtonChecked(IDC_SEND_SELECTED) == BST_CHECKED;
    // Stays empty when all points are to be sent; the range list is read only for a selected send.
    Ranges ranges;
    if (selected)
        ranges = m_ranges.Read();
    // Every early return lies above this line, so the open is always matched by the close after
    // the run.
    CharmapTCharToChar_Open();
    // The block dialog serves just one case, the standard format over serial. A standard send to a
    // file, or APA over serial, takes the line dialog, which gets a file name only when the device
    // is a file.
    if (file || c.format != kStandard) {
        ZhyLineSendDialog run(c.mode);
        run.SetFormat(c.format);
        run.SetRanges(ranges);
        if (file)
            run.SetFileName(path);
        run.DoModal();
    } else {
        ZhyBlockSendDialog run(c.mode, ranges);
        run.DoModal();
    }
    CharmapTCharToChar_Close();
    // The ranges are cleared just below, so a selected send must also disable Start; a send of all
    // points can be started again at once.
    if (selected)
        EnableItem(this, IDC_SEND_START, false);
    WriteTransferChoice(c);
    m_ranges.Clear();
}

BEGIN_MESSAGE_MAP(ZhyReceiveDialog, TDialog)
ON_CBN_SELCHANGE(IDC_RECV_DEVICE, OnDevice)
ON_CBN_SELCHANGE(IDC_RECV_FORMAT, OnFormat)
ON_BN_CLICKED(IDC_RECV_SERIAL, OnSerialButton)
ON_BN_CLICKED(IDC_RECV_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_RECV_START, OnStart)
END_MESSAGE_MAP()

ZhyReceiveDialog::ZhyReceiveDialog()
    : TransferScreen(IDD_ZHY_RECEIVE, {IDC_RECV_DEVICE, IDC_RECV_FORMAT, IDC_RECV_MODE, IDC_RECV_PATH,
                                       IDC_RECV_BROWSE, IDC_RECV_SERIAL}) {}

void ZhyReceiveDialog::OnBrowse() {
    const int format = Clamp(ComboIndex(this, IDC_RECV_FORMAT));
    WCHAR name[kPathLength + 1] = {};
    WCHAR folder[kPathLength + 1] = {};
    std::u16string(kPatterns[format]).copy(name, kPathLength);
    const std::u16string path = Path();
    // Starts the picker in the folder of the current file: "\My Documents\a.ZHY" gives "\My
    // Documents".
    path.substr(0, path.rfind(u'\\')).copy(folder, kPathLength);
    if (JFileListOpen(name, folder, kFilters[format]) != 0)
        return;
    SetDlgItemText(IDC_RECV_PATH, (std::u16string(folder) + u"\\" + name).c_str());
}

void ZhyReceiveDialog::OnStart() {
    const TransferChoice c = Choice();
    const bool file = c.device == kFile;
    const std::u16string path = file ? Path() : std::u16string();
    // An empty path is tested first, so AccessFile is asked only about a real name; the box then
    // tells a missing name from a missing file.
    if (file && (path.empty() || AccessFile(path.c_str()) != 0)) {
        TMessageBox(path.empty() ? u"受信ファイルを指示\nしてください。" : u"ファイルが見つかりません。",
                    u"選択エラー", MB_ICONSTOP);
        FocusPath();
        return;
    }
    if (TMessageBox(u"受信を開始します。\nよろしいですか？", u"受信確認", MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
        return;
    CharmapCharToTChar_Open();
    // The device decides first: a file of any format goes to the one file dialog, which is told
    // the format, while over serial each format has its own dialog.
    if (file) {
        ZhyFileReadDialog run(c.mode, path, c.format);
        run.DoModal();
    } else if (c.format == kApa) {
        ApaReceiveDialog run(c.mode);
        run.DoModal();
    } else if (c.format == kSima) {
        SimaReceiveDialog run(c.mode);
        run.DoModal();
    } else {
        ZhyBlockReceiveDialog run(c.mode);
        run.DoModal();
    }
    CharmapCharToTChar_Close();
    // Reached whatever way the run ended, but not when the start question was declined, so a
    // declined start leaves the stored choice alone.
    WriteTransferChoice(c);
}

RsSettingDialog::RsSettingDialog(int lineSettings) : TDialog(IDD_RS_SETTING), m_lineSettings(lineSettings) {}

BOOL RsSettingDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // One port; a stored name that is not in the list selects the first entry.
    FillCombo(this, IDC_RS_PORT, {u"COM2:"}, 0);
    const std::u16string port = ReadComName();
    // The -1 makes the search cover the list from its first entry; a failed search returns a
    // negative value, which the next step turns into 0.
    const LRESULT at = SendDlgItemMessage(IDC_RS_PORT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(port.c_str()));
    SendDlgItemMessage(IDC_RS_PORT, CB_SETCURSEL, static_cast<WPARAM>(at >= 0 ? at : 0), 0);
    // These are positions in the lists below, not the values themselves: speed 3 is the fourth
    // entry, 1200 bps, and parity 2 is the third, none. They stand unless line settings are
    // allowed, when GetRsPara replaces them.
    int speed = 3, length = 1, parity = 2, stop = 1; // 1200,N,8,2
    if (m_lineSettings != 0)
        GetRsPara(&speed, &length, &parity, &stop);
    FillCombo(this, IDC_RS_SPEED, {u"9600 bps", u"4800 bps", u"2400 bps", u"1200 bps"}, speed);
    FillCombo(this, IDC_RS_LENGTH, {u"7 bit", u"8 bit"}, length);
    FillCombo(this, IDC_RS_PARITY, {u"偶数", u"奇数", u"なし"}, parity);
    FillCombo(this, IDC_RS_STOP, {u"1 bit", u"2 bit"}, stop);
    // With fixed parameters the combos only display them, and the note is shown as well.
    for (int id : {IDC_RS_SPEED, IDC_RS_LENGTH, IDC_RS_PARITY, IDC_RS_STOP})
        EnableItem(this, id, m_lineSettings != 0);
    if (m_lineSettings == 0)
        GetDlgItem(IDC_RS_NOTE)->ShowWindow(SW_SHOW);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RsSettingDialog::OnOK() {
    WCHAR port[32] = {};
    GetDlgItemText(IDC_RS_PORT, port, 32);
    WriteComName(port);
    // The port name is stored in both cases, but the parameters only when they were editable;
    // otherwise the fixed standard values on show would overwrite the stored ones for APA and
    // SIMA.
    if (m_lineSettings != 0)
        SetRsPara(ComboIndex(this, IDC_RS_SPEED), ComboIndex(this, IDC_RS_LENGTH),
                  ComboIndex(this, IDC_RS_PARITY), ComboIndex(this, IDC_RS_STOP));
    EndDialog(IDOK);
}

} // namespace olza::filexfer
