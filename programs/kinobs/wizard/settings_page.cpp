/*
 * Lists the current settings as item and value pairs and starts a new work record when the
 * surveyor goes on. SettingsSummary collects the rows from the rover settings, the correction link
 * and the registration conditions, and the page copies them into a two-column list. The next
 * button follows the receiver's connection, checked at opening and again on codes 1 and 2.
 */
#include "programs/kinobs/wizard/settings_page.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/radio_lists.h"
#include "programs/gnss-common/radio_settings.h"

#include "libs/formkit/column_width.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

#include "platform/mfc/message_map_macros.h"

#include <algorithm>
#include <cstring>

namespace olza::kinobs {

namespace {

// Clamps the index to the array, so an odd stored value still gives a text: with four entries, 7
// picks the last and -1 the first.
template <size_t N>
std::u16string Pick(const char16_t* const (&texts)[N], int index) {
    return texts[std::clamp(index, 0, static_cast<int>(N) - 1)];
}

constexpr const char16_t* kDevices[] = {u"RM-24", u"携帯電話", u"その他無線機", u"インターネット(Ntrip)"};
constexpr const char16_t* kProviders[] = {u"ジェノバ", u"ＮＧＤＳ"};
constexpr const char16_t* kFormats[] = {u"RTCM 2.3", u"RTCM 3.0", u"CMR", u"CMR+"};

} // namespace

std::vector<std::pair<std::u16string, std::u16string>> SettingsSummary() {
    const RoverSettings& s = Settings();
    std::vector<std::pair<std::u16string, std::u16string>> rows;
    rows.emplace_back(u"測地系", s.datum == 0 ? u"世界測地系" : u"日本測地系");
    rows.emplace_back(u"座標系", format(u"%d系", s.zone));
    rows.emplace_back(u"ジオイド補正", s.geoid ? u"する" : u"しない");
    rows.emplace_back(u"通信機器", Pick(kDevices, s.device));
    if (Program().vrs)
        rows.emplace_back(u"補正情報配信会社", Pick(kProviders, GetVrsServer()));
    // An NTRIP link is described by its connection settings, any other device by its radio port
    // settings; the two groups of rows exclude each other.
    if (s.DeviceIsNtrip()) {
        WCHAR entry[260] = {}, address[260] = {}, user[260] = {}, password[260] = {}, mount[260] = {};
        int32_t port = 0, form = 0, mountCheck = 0;
        GpsCommNtripGetParam(entry, address, &port, user, password, &form, &mountCheck, mount);
        // The password is not shown here; it leaves no copy behind.
        std::memset(password, 0, sizeof password);
        rows.emplace_back(u"接続設定", entry);
        rows.emplace_back(u"補正データ種類", Pick(kFormats, form));
        rows.emplace_back(u"アドレス", address);
    } else {
        // Radio settings are kept separately for the two modes: set 2 for VRS, set 1 for RTK.
        const gnsscommon::RadioSettings r = gnsscommon::LoadRadio(Program().vrs ? 2 : 1);
        // The port is stored counting from 1, so port 1 picks entry 0. Speed and parity are used
        // as indexes directly.
        rows.emplace_back(u"受信機ポート", Pick(gnsscommon::kRadioPorts, r.port - 1));
        rows.emplace_back(u"通信速度", Pick(gnsscommon::kRadioSpeeds, r.speed));
        rows.emplace_back(u"パリティ", Pick(gnsscommon::kRadioParities, r.parity));
    }
    rows.emplace_back(u"エポック数",
                      GetIntJkn(u"SaveEpocFlg") != 0 ? format(u"%d回", GetIntJkn(u"SaveEpoc")) : u"設定なし");
    rows.emplace_back(u"偏差制限",
                      GetIntJkn(u"SaveHensaFlg") != 0
                          ? format(u"水平:%d、鉛直:%d", GetIntJkn(u"SaveHensaH"), GetIntJkn(u"SaveHensaV"))
                          : u"設定なし");
    return rows;
}

BEGIN_MESSAGE_MAP(WizSettingsDialog, WizPage)
ON_BN_CLICKED(IDC_WIZ_CHANGE, OnChange)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

WizSettingsDialog::WizSettingsDialog() : WizPage(IDD_WIZ_SETTINGS, kSlotWizardCheck) {}

BOOL WizSettingsDialog::OnInitDialog() {
    WizPage::OnInitDialog();
    m_summary.SubclassDlgItem(IDC_WIZ_SUMMARY, this);
    m_summary.SetExtendedStyle(m_summary.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    m_summary.GetClientRect(&client);
    // The columns take 50 and 40 percent of the width; of 200 pixels they use 100 and 80 and leave
    // 20 free.
    m_summary.InsertColumn(0, u"項目", LVCFMT_LEFT, client.Width() * 5 / 10);
    m_summary.InsertColumn(1, u"設定内容", LVCFMT_LEFT, client.Width() * 4 / 10);
    int row = 0;
    for (const auto& [item, value] : SettingsSummary()) {
        m_summary.InsertItem(row, item.c_str());
        m_summary.SetItemText(row, 1, value.c_str());
        ++row;
    }
    formkit::ShowWholeRows(m_summary.GetSafeHwnd());
    EnableNext();
    return TRUE;
}

void WizSettingsDialog::EnableNext() {
    GetDlgItem(IDC_PAGE_NEXT)->EnableWindow(Link().getConnect() == 1 ? TRUE : FALSE);
}

LRESULT WizSettingsDialog::OnGnss(WPARAM code) {
    if (code == 1 || code == 2)
        EnableNext();
    return 0;
}

void WizSettingsDialog::OnNext() {
    RoverWork& w = Work();
    // Set before SaveHeader, which writes the name into the new part.
    w.SetName(u"");
    if (Program().vrs)
        SetVrsService(0);
    // The wizard observes point by point on a registered base.
    w.job.indirect = 0;
    w.job.baseChoice = 1;
    // SaveHeader has already shown its own message when it fails, so the wizard just ends here.
    Nav(w.SaveHeader() != 0 ? kNavEnd : kNavStart);
}

} // namespace olza::kinobs
