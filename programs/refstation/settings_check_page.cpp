/*
 * Lists the settings in force as pairs of label and text, so that the user can check them before
 * going on. SettingsRows builds the pairs from the snapshot and, for RTK, from the stored radio
 * link values; they go into the list once, when the page opens. In RTK work the next button
 * depends on the receiver connection, which is looked at on opening, on connection notices and
 * again at the click.
 */
#include "programs/refstation/settings_check_page.h"

#include "programs/refstation/gnss_link.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/settings.h"

#include "programs/gnss-common/radio_lists.h"

#include "libs/formkit/column_width.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

#include <algorithm>
#include <string>

namespace olza::refstation {

namespace {

// Clamps the index, so a stored value out of range still shows a text: among three, 7 gives the
// last and -1 the first.
template <size_t N>
const char16_t* Pick(const char16_t* const (&texts)[N], int index) {
    return texts[std::clamp(index, 0, static_cast<int>(N) - 1)];
}

// The digits are ASCII, so each char widens to one UTF-16 unit: 9 becomes "9系".
std::u16string ZoneText(int zone) {
    const std::string digits = std::to_string(zone);
    return std::u16string(digits.begin(), digits.end()) + u"系";
}

} // namespace

std::vector<std::pair<std::u16string, std::u16string>> SettingsRows(bool rtk) {
    const SettingsSnapshot& s = Program().settings;
    std::vector<std::pair<std::u16string, std::u16string>> rows = {
        {u"測地系", s.datum != 0 ? u"日本測地系" : u"世界測地系"},
        {u"座標系", ZoneText(s.zone)},
        {u"ジオイド補正", s.geoid != 0 ? u"する" : u"しない"},
        {u"基準局入力", s.inputMethod != 0 ? u"緯度・経度" : u"平面直角座標"},
    };
    if (!rtk)
        return rows;
    static const char16_t* const devices[] = {u"RM-24", u"携帯電話", u"その他無線機"};
    const RadioSettings radio = BaseRadio();
    rows.push_back({u"通信機器", Pick(devices, LinkDevice())});
    // Ports count from 1 and the texts from 0, so port 1 takes the first text; a port of 0 is
    // clamped to the same one.
    rows.push_back({u"受信機ポート", Pick(gnsscommon::kRadioPorts, radio.port - 1)});
    rows.push_back({u"通信速度", Pick(gnsscommon::kRadioSpeeds, radio.speed)});
    rows.push_back({u"パリティ", Pick(gnsscommon::kRadioParities, radio.parity)});
    rows.push_back({u"CTS制御", radio.cts <= 0 ? u"しない" : u"する"});
    return rows;
}

BEGIN_MESSAGE_MAP(SettingsCheckPage, BasePage)
ON_BN_CLICKED(IDC_PAGE_EXTRA, OnChange)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

SettingsCheckPage::SettingsCheckPage() : BasePage(IDD_SETTINGS_CHECK_PAGE, kPageCheck) {}

BOOL SettingsCheckPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    ShowSetupSteps();
    m_list.SubclassDlgItem(IDC_SETTINGS_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT client{};
    m_list.GetClientRect(&client);
    // With RTK the columns share nine tenths of the width, without it all of it: 200 pixels give
    // 100 and 80, or 100 and 100.
    const int width = client.right - client.left;
    const bool rtk = Program().Rtk();
    m_list.InsertColumn(0, u"項目", LVCFMT_LEFT, rtk ? width * 5 / 10 : width / 2);
    m_list.InsertColumn(1, u"設定内容", LVCFMT_LEFT, rtk ? width * 4 / 10 : width / 2);
    int row = 0;
    for (const auto& [item, value] : SettingsRows(rtk)) {
        m_list.InsertItem(row, item.c_str());
        m_list.SetItemText(row, 1, value.c_str());
        ++row;
    }
    formkit::ShowWholeRows(m_list.GetSafeHwnd());
    EnableNext();
    return TRUE;
}

void SettingsCheckPage::EnableNext() {
    // Without RTK the button is enabled straight away and the link is not even asked.
    GetDlgItem(IDC_PAGE_NEXT)->EnableWindow(!Program().Rtk() || Link().getConnect() != 0);
}

LRESULT SettingsCheckPage::OnGnss(WPARAM code, LPARAM) {
    // Either code leads to a fresh look at the link; the code itself is not taken as the state.
    if (code == 1 || code == 2)
        EnableNext();
    return 0;
}

void SettingsCheckPage::OnChange() {
    Report(kButtonExtra);
}

void SettingsCheckPage::OnNext() {
    // A disabled button can still be clicked programmatically; an RTK base needs its receiver.
    if (Program().Rtk() && Link().getConnect() == 0)
        return;
    Report(kButtonNext);
}

} // namespace olza::refstation
