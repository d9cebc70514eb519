/*
 * Runs two dialogs for reaching VRS correction data: the main one picks the link, port, provider,
 * service and format, and a nested one edits the caster's address and login. The main screen loads
 * the stored values on opening and shows the controls that fit the chosen link. The nested screen
 * works on the main screen's CasterAccess by reference, so its OK changes memory and no file. The
 * main screen's OK checks and writes the NTRIP values first, for the internet link alone, and then
 * stores the link, port, provider and service through StoreGnssSettings.
 */
#include "utilities/setupedit/vrs_screens.h"

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/shared_values.h"

#include "libs/gnsslink/gnsslink.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::setupedit {
namespace {

constexpr int kVrs = 2;                  // the VRS link's port settings
// Indexed by list row: row 1 is stored as 3 and row 2 as 2. OnInitDialog maps the values back by
// hand, so both places must change together.
constexpr int kLinkValues[] = {1, 3, 2}; // 携帯電話, インターネット(Ntrip), その他無線機
constexpr int kPhone = 0;
constexpr int kInternet = 1;
constexpr int kSpeed19200 = 4;
constexpr int kGenova = 0;
constexpr int kRrs = 1;
constexpr int kRtcm30 = 1;
// First of the two CMR rows. OnOK tests for this row or higher, so a format added after it would
// count as CMR.
constexpr int kCmr = 2;
constexpr size_t kTextBuffer = 261;
constexpr UINT kAddressLength = 128;
constexpr UINT kAccessTextLength = 20;
constexpr int kEmptyNumber = 999999999;
// One default caster per provider, in provider order.
constexpr const char16_t* kDefaultCasters[] = {u"ntrip.genova.example.jp", u"ntrip.ngds.example.jp"};

// The id must belong to a control of the dialog, because the pointer from GetDlgItem is used
// directly.
void Show(CWnd& dialog, int id, bool shown) {
    dialog.GetDlgItem(id)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void ErrorBox(TDialog& screen, const char16_t* text) {
    screen.TMessageBox(text, u"エラー", MB_OK | MB_ICONSTOP);
}

} // namespace

BEGIN_MESSAGE_MAP(AccessScreen, TDialog)
ON_BN_CLICKED(IDC_ACCESS_MOUNT_ON, OnMountCheck)
END_MESSAGE_MAP()

AccessScreen::AccessScreen(CasterAccess& access) : TDialog(IDD_ACCESS), m_access(access) {}

BOOL AccessScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkCombo(m_address, IDC_ACCESS_ADDRESS, m_access.address.c_str(), kAddressLength);
    for (const char16_t* caster : kDefaultCasters)
        m_address.AddString(caster);
    LinkEdit(m_port, IDC_ACCESS_PORT, m_access.port, 1, 9999, 4);
    LinkEdit(m_user, IDC_ACCESS_USER, m_access.user.c_str(), kAccessTextLength);
    LinkEdit(m_password, IDC_ACCESS_PASSWORD, m_access.password.c_str(), kAccessTextLength);
    LinkEdit(m_mount, IDC_ACCESS_MOUNT, m_access.mount.c_str(), kAccessTextLength);
    CheckDlgButton(IDC_ACCESS_MOUNT_ON, m_access.mountCheck ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(SW_SHOWNORMAL);
    // Must follow the setting of the check box, which it reads. With a mount point it also moves
    // the focus, and returning FALSE then keeps the dialog manager from setting its own.
    ShowMount();
    // With a mount point the focus is on its field, otherwise where the dialog puts it.
    return m_access.mountCheck ? FALSE : TRUE;
}

// The mount field and its note swap places with the check box. Hiding the field does not clear its
// text, so switching the box off and on again brings the text back.
void AccessScreen::ShowMount() {
    const bool on = IsDlgButtonChecked(IDC_ACCESS_MOUNT_ON) == BST_CHECKED;
    Show(*this, IDC_ACCESS_MOUNT, on);
    Show(*this, IDC_ACCESS_MOUNT_NOTE, !on);
    if (on)
        GotoDlgCtrl(&m_mount);
}

void AccessScreen::OnMountCheck() {
    ShowMount();
}

// The focus moves after the box has closed, so the user lands on the field to correct.
void AccessScreen::Refuse(const char16_t* text, CWnd& field) {
    ErrorBox(*this, text);
    GotoDlgCtrl(&field);
}

// Reads every field, then stops at the first failed check, from top to bottom. The caller's values
// are replaced in a single assignment after the last check, so a refusal or Cancel leaves them as
// they were.
void AccessScreen::OnOK() {
    const bool mountCheck = IsDlgButtonChecked(IDC_ACCESS_MOUNT_ON) == BST_CHECKED;
    const std::u16string address = m_address.GetVal().GetString();
    const int port = m_port.GetVal();
    const std::u16string user = m_user.GetVal().GetString();
    const std::u16string password = m_password.GetVal().GetString();
    const std::u16string mount = m_mount.GetVal().GetString();
    if (address.empty())
        return Refuse(u"アドレスを入力してください。", m_address);
    // An empty number field is recognised by this special value, not by zero.
    if (port == kEmptyNumber)
        return Refuse(u"ポートNOを入力してください。", m_port);
    if (user.empty())
        return Refuse(u"ユーザーIDを入力してください。", m_user);
    if (password.empty())
        return Refuse(u"パスワードを入力してください。", m_password);
    if (mountCheck && mount.empty())
        return Refuse(u"マウントポイントを入力してください。", m_mount);
    // A mount point typed before the box was switched off is dropped here: "RTCM3" with the box
    // clear is kept as an empty string.
    m_access = {address, port, user, password, mountCheck, mountCheck ? mount : std::u16string()};
    TDialog::OnOK();
}

BEGIN_MESSAGE_MAP(VrsCommScreen, GnssScreen)
ON_CBN_SELCHANGE(IDC_GNSS_LINK, OnLinkChange)
ON_CBN_SELCHANGE(IDC_VRS_PROVIDER, OnProviderChange)
ON_BN_CLICKED(IDC_VRS_SERVICE_HELP, OnServiceHelp)
ON_BN_CLICKED(IDC_VRS_ACCESS, OnAccess)
END_MESSAGE_MAP()

VrsCommScreen::VrsCommScreen() : GnssScreen(IDD_VRS_COMM) {}

BOOL VrsCommScreen::OnInitDialog() {
    GnssScreen::OnInitDialog();
    const int link = GetGpsRadio(1);
    m_link.SubclassDlgItem(IDC_GNSS_LINK, this);
    // Values other than 2 and 3 fall back to the phone row, so fresh or unknown settings still
    // open with a valid choice.
    FillList(m_link, {u"携帯電話", u"インターネット(Ntrip)", u"その他無線機"},
             link == 2   ? 2
             : link == 3 ? 1
                         : 0);
    int port = 0, bps = 0, parity = 0, cts = 0;
    GetRadioJkn(kVrs, &port, &bps, &parity, &cts);
    m_port.SubclassDlgItem(IDC_GNSS_PORT, this);
    m_speed.SubclassDlgItem(IDC_GNSS_SPEED, this);
    m_parity.SubclassDlgItem(IDC_GNSS_PARITY, this);
    // Ports are stored from 1 and rows count from 0, so port 1 selects row 0; OnOK adds the one
    // back. Speed and parity are stored as row numbers and need no shift.
    FillList(m_port, kPortList, port - 1);
    FillList(m_speed, kSpeedList, bps);
    FillList(m_parity, kParityList, parity);
    m_provider.SubclassDlgItem(IDC_VRS_PROVIDER, this);
    m_service.SubclassDlgItem(IDC_VRS_SERVICE, this);
    FillList(m_provider, {u"ジェノバ", u"ＮＧＤＳ"}, GetVrsServer());
    FillList(m_service, {u"VRSｻｰﾋﾞｽ", u"RRSｻｰﾋﾞｽ"}, GetVrsService());
    // Called directly because selecting a row from code sends no change notification. It must come
    // before the format list is filled, since it can move the service back to the VRS row that the
    // format rule reads.
    OnProviderChange();

    WCHAR entry[kTextBuffer] = {}, address[kTextBuffer] = {}, user[kTextBuffer] = {},
          password[kTextBuffer] = {}, mount[kTextBuffer] = {};
    int32_t casterPort = 0, format = 0, mountCheck = 0;
    GpsCommNtripGetParam(entry, address, &casterPort, user, password, &format, &mountCheck, mount);
    m_access = {address, casterPort, user, password, mountCheck != 0, mount};
    m_entry.SubclassDlgItem(IDC_VRS_ENTRY, this);
    m_entry.AddString(u"未設定");
    // Row 0 stands for no connection and stays selected unless a stored name matches. OnOK relies
    // on this when it refuses rows of 0 or below.
    m_entry.SetCurSel(0);
    WCHAR name[kTextBuffer] = {};
    // Entries are read until the call returns something other than 0. The stored connection is
    // matched by name, so one that has since disappeared leaves "未設定" selected.
    for (int i = 0; GpsCommNtripGetEntry(i, name) == 0; ++i) {
        const int row = m_entry.AddString(name);
        if (std::u16string(name) == entry)
            m_entry.SetCurSel(row);
    }
    m_format.SubclassDlgItem(IDC_VRS_FORMAT, this);
    // CMR is not carried for the one provider nor by the RRS service.
    const bool rtcmOnly = m_provider.GetCurSel() == kGenova || m_service.GetCurSel() == kRrs;
    // With the restriction in force, stored formats 2 and 3 are shown as RTCM 3.0, while 0 and 1
    // stay as they are. This changes the selection only; the stored format is untouched until OK.
    FillList(m_format, {u"RTCM 2.3", u"RTCM 3.0", u"CMR", u"CMR+"},
             rtcmOnly && format > 0 ? kRtcm30 : format);
    ShowCaster();
    // Calls ShowForLink and not OnLinkChange, which would replace the stored speed of a phone link
    // with 19200 bps.
    ShowForLink();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool VrsCommScreen::Internet() const {
    return m_link.GetCurSel() == kInternet;
}

// Sets every link-dependent control each time, so the result does not depend on the previous link.
// For row 2 the port controls appear, while the phone buttons and the internet controls are
// hidden.
void VrsCommScreen::ShowForLink() {
    const bool internet = Internet();
    for (int id : {IDC_GNSS_PORT, IDC_GNSS_SPEED, IDC_GNSS_PARITY, IDC_VRS_PORT_LABEL, IDC_VRS_SPEED_LABEL,
                   IDC_VRS_PARITY_LABEL})
        Show(*this, id, !internet);
    for (int id : {IDC_GNSS_PHONE_BOOK, IDC_GNSS_MODEM})
        Show(*this, id, m_link.GetCurSel() == kPhone);
    for (int id : {IDC_VRS_ACCESS, IDC_VRS_ENTRY, IDC_VRS_FORMAT, IDC_VRS_CASTER, IDC_VRS_ENTRY_LABEL,
                   IDC_VRS_FORMAT_LABEL, IDC_VRS_CASTER_LABEL})
        Show(*this, id, internet);
    SetDlgItemText(IDC_VRS_NOTE, internet ? u"インターネット経由でVRSを行う為の設定です。\nあらかじめダイアル"
                                            u"アップ接続の設定を\n行っておく必要があります。"
                                          : u"GPS受信機と通信装置との接続設定です。\nGPS受信機によりポートの"
                                            u"仕様が異なります\nので、注意してください。");
}

// An empty address still shows the port, as in "未設定 / 2101".
void VrsCommScreen::ShowCaster() {
    const std::u16string address = m_access.address.empty() ? u"未設定" : m_access.address;
    SetDlgItemText(IDC_VRS_CASTER, format(u"%s / %d", address.c_str(), m_access.port).c_str());
}

// The phone's speed is reset whenever its row is chosen, even if the user had picked another one;
// the other links leave the speed alone.
void VrsCommScreen::OnLinkChange() {
    if (m_link.GetCurSel() == kPhone)
        m_speed.SetCurSel(kSpeed19200);
    ShowForLink();
}

// The first provider offers the VRS service alone, so the list is reset and locked. Returning to
// the other provider unlocks it but does not restore an earlier RRS choice. The format is not
// adjusted here; OnOK refuses a combination that does not fit.
void VrsCommScreen::OnProviderChange() {
    const bool genova = m_provider.GetCurSel() == kGenova;
    if (genova)
        m_service.SetCurSel(0);
    m_service.EnableWindow(!genova);
}

void VrsCommScreen::OnServiceHelp() {
    TMessageBox(u"通常は、ＶＲＳサービスを選択して\nください。\nＲＲＳサービスは、電子基準点で\n取得したデー"
                u"タを配信するサービス\nです。",
                u"配信サービスについて", MB_OK | MB_ICONINFORMATION);
}

// The access screen writes into m_access itself when confirmed, so only the caster line needs
// refreshing. After Cancel nothing has changed.
void VrsCommScreen::OnAccess() {
    AccessScreen screen(m_access);
    if (screen.DoModal() == IDOK)
        ShowCaster();
}

bool VrsCommScreen::Refuse(const char16_t* text) {
    ErrorBox(*this, text);
    return false;
}

// The internet checks are skipped for the other links, so incomplete caster values cannot block
// saving a phone or radio setup.
void VrsCommScreen::OnOK() {
    if (Internet()) {
        const int format = m_format.GetCurSel();
        const bool cmr = format >= kCmr;
        if (m_entry.GetCurSel() <= 0)
            return (void)Refuse(u"接続先を選択してください。");
        // The access screen makes the same checks, but the values may have come straight from the
        // stored settings without it being opened.
        if (m_access.address.empty())
            return (void)Refuse(u"アドレスを入力してください。");
        if (m_access.user.empty())
            return (void)Refuse(u"ユーザーIDを入力してください。");
        if (m_access.password.empty())
            return (void)Refuse(u"パスワードを入力してください。");
        if (cmr && m_provider.GetCurSel() == kGenova)
            return (void)Refuse(
                u"配信会社がジェノバのときは、\n補正データをCMRおよびCMR+に\n設定できません。");
        if (cmr && m_service.GetCurSel() == kRrs)
            return (void)Refuse(
                u"配信サービスがＲＲＳのときは、\n補正データをCMRおよびCMR+に\n設定できません。");
        if (m_access.mountCheck && m_access.mount.empty())
            return (void)Refuse(u"マウントポイントを入力してください。");
        // The connection is saved by its name, which is what OnInitDialog compares when it selects
        // the row again.
        CString entry;
        m_entry.GetLBText(m_entry.GetCurSel(), entry);
        const std::u16string mount = m_access.mountCheck ? m_access.mount : std::u16string();
        // A settings file that cannot be written is said so; the screen stays with its values.
        if (GpsCommNtripSetParam(entry.GetString(), m_access.address.c_str(), m_access.port,
                                 m_access.user.c_str(), m_access.password.c_str(), format,
                                 m_access.mountCheck ? 1 : 0, mount.c_str()) != 0)
            return (void)Refuse(u"アクセス設定を保存できませんでした。");
    }
    // Reached only once the NTRIP values, if the link needs them, have been written. A false
    // result returns before the base class's OK, so the screen stays open with its selections.
    if (!StoreGnssSettings(m_hWnd, [&] {
            const int link = m_link.GetCurSel();
            SetGpsRadio(1, link >= 0 ? kLinkValues[link] : -1);
            // The port settings are saved for every link, from the lists even while they are
            // hidden. The last value is fixed at 0, so a stored 1 becomes 0.
            SetRadioJkn(kVrs, m_port.GetCurSel() + 1, m_speed.GetCurSel(), m_parity.GetCurSel(), 0);
            SetVrsServer(m_provider.GetCurSel());
            SetVrsService(m_service.GetCurSel());
        }))
        return;
    GnssScreen::OnOK();
}

} // namespace olza::setupedit
