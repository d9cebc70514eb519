/*
 * Edits the link's NTRIP settings on two pages: the target and data format first, then the
 * caster's address, port, user and password. The link reads and writes these settings only as a
 * whole, so each Save loads a fresh Ntrip, replaces its own values and writes everything back. A
 * missing entry or a failed write shows a message and keeps the page.
 */
#include "programs/kinobs/wizard/ntrip_pages.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/navigation.h"

#include "libs/gnsslink/gnsslink.h"
#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <string>

namespace olza::kinobs {

namespace {

constexpr int kText = 260; // the link's text buffers
constexpr const char16_t* kNoTarget = u"未設定";

// The link's NTRIP settings, read afresh before every write so that only the page's own values
// change.
struct Ntrip {
    WCHAR entry[kText]{}, address[kText]{}, user[kText]{}, password[kText]{}, mount[kText]{};
    int32_t port = 0, format = 0, mountCheck = 0;

    // Loading in the constructor means that Write sends back the stored values of whatever a page
    // leaves alone, such as mount and mountCheck, which neither page edits.
    Ntrip() { GpsCommNtripGetParam(entry, address, &port, user, password, &format, &mountCheck, mount); }
    // False when the settings file could not be written.
    bool Write() const {
        return GpsCommNtripSetParam(entry, address, port, user, password, format, mountCheck, mount) == 0;
    }
};

// Cuts the text to 259 characters so that the terminator fits. What lies behind the terminator is
// not cleared.
void Put(WCHAR (&to)[kText], const std::u16string& text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kText - 1));
    std::copy_n(text.data(), n, to);
    to[n] = u'\0';
}

// The port typed: digits only (the edit takes no others), 0 when empty or not a number.
int PortNumber(const std::u16string& text) {
    int n = 0;
    for (char16_t c : text) {
        // The size test comes before the next digit is added, so n cannot overflow: "2101" gives
        // 2101, while "123456" has reached 12345 when the 6 arrives and gives 0.
        if (c < u'0' || c > u'9' || n > 9999)
            return 0;
        n = n * 10 + (c - u'0');
    }
    return n;
}

std::u16string PortText(int port) {
    // The digits are plain ASCII, so widening them one by one gives valid UTF-16.
    const std::string digits = std::to_string(port);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Text(CWnd* page, int id) {
    WCHAR text[kText] = {};
    page->GetDlgItemText(id, text, kText);
    return text;
}

} // namespace

NtripFormatPage::NtripFormatPage() : EnvPage(IDD_ENV_NTRIP_FORMAT, kSlotPort) {}

BOOL NtripFormatPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_targets.SubclassDlgItem(IDC_ENV_TARGET, this);
    m_formats.SubclassDlgItem(IDC_ENV_FORMAT, this);
    const Ntrip stored;
    // Row 0 stands for no target, so the test in Save for a row of 0 or less catches both this
    // entry and an empty selection.
    m_targets.AddString(kNoTarget);
    m_targets.SetCurSel(0);
    WCHAR entry[kText] = {};
    // The link's entries are read until it returns a negative value. A stored target that is no
    // longer among them leaves row 0 selected.
    for (int i = 0; Link().ntripEntry(i, entry) >= 0; ++i) {
        const int at = m_targets.AddString(entry);
        if (std::u16string(entry) == stored.entry)
            m_targets.SetCurSel(at);
    }
    static constexpr const char16_t* kFormats[] = {u"RTCM 2.3", u"RTCM 3.0", u"CMR", u"CMR+"};
    // Server 1 is offered all four formats, any other only the first two. The stored format is a
    // row number, so it is limited to the rows present: a 3 with two rows selects row 1, RTCM 3.0.
    const int count = GetVrsServer() == 1 ? 4 : 2;
    for (int i = 0; i < count; ++i)
        m_formats.AddString(kFormats[i]);
    m_formats.SetCurSel(std::clamp(static_cast<int>(stored.format), 0, count - 1));
    return TRUE;
}

bool NtripFormatPage::Save() {
    const int target = m_targets.GetCurSel();
    if (target <= 0) {
        Box(u"接続先を選択してください。", u"エラー", MB_ICONHAND);
        return false;
    }
    Ntrip ntrip;
    // The target is stored by its text, not its row, which is what OnInitDialog compares when it
    // looks for the stored one.
    Put(ntrip.entry, Text(this, IDC_ENV_TARGET));
    if (m_formats.GetCurSel() >= 0)
        ntrip.format = m_formats.GetCurSel();
    // Not saved: the page stays, so that the wizard does not go on with the old target.
    if (!ntrip.Write()) {
        Box(u"接続設定を保存できませんでした。", u"エラー", MB_ICONHAND);
        return false;
    }
    return true;
}

NtripCasterPage::NtripCasterPage() : EnvPage(IDD_ENV_NTRIP_CASTER, kSlotLine) {}

BOOL NtripCasterPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_address.SubclassDlgItem(IDC_ENV_ADDRESS, this);
    for (const char16_t* host : kCasterHosts)
        m_address.AddString(host);
    // These limits hold for typing only, not for text set by the program, which is why the stored
    // strings are cut to the same lengths below.
    m_address.LimitText(128);
    SendDlgItemMessage(IDC_ENV_PORT_NO, EM_LIMITTEXT, 4, 0);
    SendDlgItemMessage(IDC_ENV_USER, EM_LIMITTEXT, 20, 0);
    SendDlgItemMessage(IDC_ENV_PASSWORD, EM_LIMITTEXT, 20, 0);
    const Ntrip stored;
    SetDlgItemText(IDC_ENV_ADDRESS, std::u16string(stored.address).substr(0, 128).c_str());
    // A port of 0 leaves the box empty, in line with Save, which takes 0 as no port.
    if (stored.port > 0)
        SetDlgItemText(IDC_ENV_PORT_NO, PortText(std::min<int32_t>(stored.port, 9999)).c_str());
    SetDlgItemText(IDC_ENV_USER, std::u16string(stored.user).substr(0, 20).c_str());
    SetDlgItemText(IDC_ENV_PASSWORD, std::u16string(stored.password).substr(0, 20).c_str());
    return TRUE;
}

bool NtripCasterPage::Save() {
    const std::u16string address = Text(this, IDC_ENV_ADDRESS);
    const std::u16string port = Text(this, IDC_ENV_PORT_NO);
    const std::u16string user = Text(this, IDC_ENV_USER);
    const std::u16string password = Text(this, IDC_ENV_PASSWORD);
    // Port 0 is no port: refused as an empty one.
    const int portNo = PortNumber(port);
    // The fields are tested in this order and only the first one missing is reported: with address
    // and user both empty, the message is about the address.
    const char16_t* refusal = address.empty()    ? u"アドレスを入力してください。"
                              : portNo <= 0      ? u"ポートNOを入力してください。"
                              : user.empty()     ? u"ユーザーIDを入力してください。"
                              : password.empty() ? u"パスワードを入力してください。"
                                                 : nullptr;
    if (refusal) {
        Box(refusal, u"エラー", MB_ICONHAND);
        return false;
    }
    // Read after the checks, this copy holds the target and format that the page before has
    // stored, and they are written back as they are.
    Ntrip ntrip;
    Put(ntrip.address, address);
    ntrip.port = portNo;
    Put(ntrip.user, user);
    Put(ntrip.password, password);
    if (!ntrip.Write()) {
        Box(u"アクセス設定を保存できませんでした。", u"エラー", MB_ICONHAND);
        return false;
    }
    return true;
}

} // namespace olza::kinobs
