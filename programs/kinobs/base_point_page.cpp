/*
 * Lets the user pick a registered base station, shows its details on up to three tabs and starts
 * the observation run with it. List rows are tied to base entries through m_entries, which is
 * filled together with the list and read whenever a row is used. Choosing a row refills the fields
 * of every tab, while changing the tab or the coordinate display only shows and hides controls.
 * Next rereads the base, asks about doubtful conditions one by one and hands over to StartRun.
 */
#include "programs/kinobs/base_point_page.h"

#include "programs/kinobs/base_start.h"
#include "programs/kinobs/coordinate_kind.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/obs_run.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/pos_convert.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace olza::kinobs {

using records::BaseStationRec;

namespace {

// No is the default button, so pressing Enter without reading does not wave a warning through.
constexpr UINT kQuestion = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2; // 308

// Widens character by character, which is right for ASCII only; here it gets just a formatted
// number and a colon.
std::u16string Narrow(const char* s) {
    return std::u16string(s, s + std::strlen(s));
}

template <size_t N>
std::u16string TextOf(const char16_t (&field)[N]) {
    // The length is bounded by N because a full field may have no terminating zero.
    size_t n = 0;
    while (n < N && field[n])
        ++n;
    return std::u16string(field, n);
}

constexpr int kCoordinateFields[] = {IDC_BP_LABEL0, IDC_BP_METHOD};
constexpr int kPlaneFields[] = {IDC_BP_X, IDC_BP_Y, IDC_BP_ELEV};
constexpr int kLatLonFields[] = {IDC_BP_LAT, IDC_BP_LON, IDC_BP_HEIGHT};
constexpr int kAntennaFields[] = {IDC_BP_ANT_TYPE, IDC_BP_ANT_SERIAL, IDC_BP_ANT_HEIGHT};
constexpr int kReceiverFields[] = {IDC_BP_RECV_MODEL, IDC_BP_RECV_SERIAL};

} // namespace

BEGIN_MESSAGE_MAP(BasePointPage, RoverPage)
ON_CBN_SELCHANGE(IDC_BP_LIST, OnBaseChanged)
ON_CBN_SELCHANGE(IDC_BP_METHOD, OnMethodChanged)
ON_NOTIFY(TCN_SELCHANGE, IDC_BP_TAB, OnTabChanged)
ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

BasePointPage::BasePointPage() : RoverPage(IDD_BASE_POINT_PAGE, kSlotBasePoint) {}

BOOL BasePointPage::OnInitDialog() {
    RoverPage::OnInitDialog();
    Link().setMode(0, 0);
    SetTitleText();
    m_list.SubclassDlgItem(IDC_BP_LIST, this);
    m_method.SubclassDlgItem(IDC_BP_METHOD, this);
    if (Program().vrs && GetVrsService() != 0)
        SetDlgItemText(IDC_BP_GROUP, u"使用する電子基準点を選択");
    m_tab.SubclassDlgItem(IDC_BP_TAB, this);
    const char16_t* const tabs[] = {u"基準局情報", u"ｱﾝﾃﾅ情報", u"受信機情報"};
    // VRS work gets only the first tab, so the antenna and receiver fields cannot be reached
    // there.
    for (int i = 0; i < (Program().vrs ? 1 : 3); ++i)
        m_tab.InsertItem(i, tabs[i]);
    m_tab.HighlightItem(m_shownTab, TRUE);
    m_method.AddString(u"平面直角座標");
    m_method.AddString(u"緯度・経度");
    // Row 0 is plane and row 1 latitude and longitude; ShowMethod and OnNext test for row 1, so
    // the two strings must keep this order.
    m_method.SetCurSel(Settings().planeDisplay ? 0 : 1);

    RoverWork& w = Work();
    m_list.SetRedraw(FALSE);
    int select = -1;
    for (int i = 0; i < w.BaseCount(); ++i) {
        const int32_t number = w.BaseNumber(i);
        // Entries numbered 0 are left out, so rows and base indexes can differ: numbers 7, 0, 9
        // give rows 0 and 1 for entries 0 and 2. The list must also keep insertion order, or
        // m_entries would point at the wrong base.
        if (number == 0)
            continue;
        std::u16string name;
        gnsscommon::GetPointName(number, &name);
        char text[32];
        std::snprintf(text, sizeof text, "%5d:", number);
        m_list.AddString((Narrow(text) + name).c_str());
        m_entries.push_back(i);
        if (i == w.job.chosenBase)
            select = static_cast<int>(m_entries.size()) - 1;
    }
    m_list.SetRedraw(TRUE);
    // Without an earlier choice in the list the last row is selected. An empty list gives -1, no
    // selection, which ShowSelected and OnNext both handle.
    m_list.SetCurSel(select >= 0 ? select : static_cast<int>(m_entries.size()) - 1);
    ShowTab(0);
    ShowSelected();
    return TRUE;
}

void BasePointPage::ShowMethod() {
    // Anything but row 1 counts as plane, including no selection at all.
    ShowCoordinateKind(*this, m_method.GetCurSel() != 1, IDC_BP_LABEL1, kPlaneFields, kLatLonFields);
}

void BasePointPage::ShowTab(int tab) {
    auto show = [this](const auto& ids, bool on) {
        for (int id : ids)
            GetDlgItem(id)->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    show(kCoordinateFields, tab == 0);
    // Both coordinate groups are hidden first because they share the same place in the tab's
    // logic; on tab 0 ShowMethod then settles which one applies.
    show(kPlaneFields, false);
    show(kLatLonFields, false);
    show(kAntennaFields, tab == 1);
    show(kReceiverFields, tab == 2);
    GetDlgItem(IDC_BP_TAB_BOX)->ShowWindow(tab == 0 ? SW_SHOW : SW_HIDE);
    if (tab == 0) {
        SetDlgItemText(IDC_BP_LABEL0, u"表示方法");
        ShowMethod();
        return;
    }
    const char16_t* const antenna[] = {u"ｱﾝﾃﾅ種類", u"ｱﾝﾃﾅ S/N", u"ｱﾝﾃﾅ高(m)"};
    const char16_t* const receiver[] = {u"受信機種類", u"受信機 S/N", u""};
    // The three label ids must be consecutive. The receiver has only two fields, so its third
    // label is blanked to remove the text of the previous tab.
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_BP_LABEL1 + i, tab == 1 ? antenna[i] : receiver[i]);
}

void BasePointPage::ShowSelected() {
    const int row = m_list.GetCurSel();
    BaseStationRec base;
    const int ids[] = {IDC_BP_X,          IDC_BP_Y,          IDC_BP_ELEV,       IDC_BP_LAT,
                       IDC_BP_LON,        IDC_BP_HEIGHT,     IDC_BP_ANT_TYPE,   IDC_BP_ANT_SERIAL,
                       IDC_BP_ANT_HEIGHT, IDC_BP_RECV_MODEL, IDC_BP_RECV_SERIAL};
    // The row is tested before it indexes m_entries. With no selection or a failed read all fields
    // are emptied, so the details of another base do not stay on screen.
    if (row < 0 || Work().ReadBase(m_entries[static_cast<size_t>(row)], &base) != 0) {
        for (int id : ids)
            SetDlgItemText(id, u"");
        return;
    }
    // One stored position feeds both conversions, so plane and latitude/longitude values are ready
    // and switching the display needs no new read.
    const auto p = gnsscommon::PositionOf(base);
    const auto geo = Settings().Geo();
    double x = 0, y = 0, e = 0, lat = 0, lon = 0, h = 0;
    gnsscommon::ToPlaneCoord(geo, p, &x, &y, &e);
    gnsscommon::ToDatumLatLon(geo, p, &lat, &lon, &h);
    SetDlgItemText(IDC_BP_X, gnsscommon::FormatFixed(x, 3).c_str());
    SetDlgItemText(IDC_BP_Y, gnsscommon::FormatFixed(y, 3).c_str());
    SetDlgItemText(IDC_BP_ELEV, gnsscommon::FormatFixed(e, 3).c_str());
    SetDlgItemText(IDC_BP_LAT, gnsscommon::FormatDms(lat).c_str());
    SetDlgItemText(IDC_BP_LON, gnsscommon::FormatDms(lon).c_str());
    SetDlgItemText(IDC_BP_HEIGHT, gnsscommon::FormatFixed(h, 3).c_str());
    WCHAR antenna[260] = {};
    GetAntName(base.antennaType, antenna);
    SetDlgItemText(IDC_BP_ANT_TYPE, antenna);
    SetDlgItemText(IDC_BP_ANT_SERIAL, TextOf(base.antennaSerial).c_str());
    SetDlgItemText(IDC_BP_ANT_HEIGHT, gnsscommon::FormatFixed(base.antennaHeight, 3).c_str());
    SetDlgItemText(IDC_BP_RECV_MODEL, TextOf(base.receiverModel).c_str());
    SetDlgItemText(IDC_BP_RECV_SERIAL, TextOf(base.receiverSerial).c_str());
}

void BasePointPage::OnBaseChanged() {
    ShowSelected();
}

void BasePointPage::OnMethodChanged() {
    ShowMethod();
}

void BasePointPage::OnTabChanged(NMHDR*, LRESULT* result) {
    // No selection (-1) is treated as the first tab.
    const int tab = std::max(m_tab.GetCurSel(), 0);
    // The old highlight is cleared while m_shownTab still holds the old tab.
    m_tab.HighlightItem(m_shownTab, FALSE);
    m_tab.HighlightItem(tab, TRUE);
    m_shownTab = tab;
    ShowTab(tab);
    *result = 0;
}

bool BasePointPage::Ask(const std::u16string& text) {
    return Box(text, u"警告", kQuestion) != IDNO;
}

// Each check can end the step and leave the user on the page. Nothing is recorded before StartRun,
// so answering No to a warning here has no effect on the work record.
void BasePointPage::OnNext() {
    RoverWork& w = Work();
    const int row = m_list.GetCurSel();
    if (row < 0) {
        Box(u"使用する基準点を選択してください。", u"エラー", MB_ICONHAND);
        m_list.SetFocus();
        return;
    }
    const int entry = m_entries[static_cast<size_t>(row)];
    BaseStationRec base;
    bool withGeoid = false;
    if (w.ReadBase(entry, &base, &withGeoid) != 0) {
        Box(u"指示された基準局データを開けませんでした。", u"エラー", MB_ICONHAND);
        return;
    }
    // The base's own geoid flag is compared with the current setting; a difference is allowed, but
    // only after confirmation.
    if (withGeoid != (Settings().geoid != 0) &&
        !Ask(u"指示された基準局データとジオイド補正の設定が違います。\n作業を続けますか？"))
        return;
    // Four satellites or fewer bring up this question, five do not. Once it is confirmed, the
    // distance check in the other branch is skipped.
    if (Link().getSvs() <= 4) {
        if (!Ask(u"衛星数が不足しています。\n作業を続けますか？"))
            return;
    } else if (!(Program().vrs && GetVrsService() != 0)) {
        double d = 0;
        // An unknown position gives no question, the same as a base that is near enough.
        const char16_t* question = DistanceToBase(base, &d) ? FarFromBaseQuestion(Program().vrs, d) : nullptr;
        if (question && !Ask(question))
            return;
    }
    const auto ask = [this](const std::u16string& text, const std::u16string& title, UINT flags) {
        return Box(text, title, flags);
    };
    // The method passed on is 0 outside VRS, and within VRS 3 for indirect work or else 1.
    switch (StartRun(entry, base, !Program().vrs ? 0 : w.job.indirect ? 3 : 1, ask)) {
    case RunStart::Stay:
        // StartRun has already shown the reason through the callback, so no second message is
        // needed.
        return;
    case RunStart::End:
        Nav(kNavEnd);
        return;
    case RunStart::Started:
        break;
    }
    // The display choice reaches the settings only after the run has started; leaving earlier
    // keeps the old one.
    Settings().planeDisplay = m_method.GetCurSel() != 1 ? 1 : 0;
    Nav(kNavNext);
}

} // namespace olza::kinobs
