#include "programs/xsecobs/menu_screen.h"

#include "programs/xsecobs/connect_list_screen.h"
#include "programs/xsecobs/program.h"
#include "programs/xsecobs/settings_screen.h"
#include "programs/xsecobs/station.h"
#include "programs/xsecobs/widths_screen.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/formkit/message_box.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <vector>

namespace olza::xsecobs {

namespace {

constexpr double kNoValue = 999999998.0;

bool AutoName() {
    WCHAR text[260] = {};
    return GetAppJkn(records::kXsecProgram, u"AutoFlg", text) != 0 || std::u16string(text) != u"0";
}

} // namespace

BEGIN_MESSAGE_MAP(MenuScreen, TDialog)
ON_BN_CLICKED(IDC_XSEC_TO_OBSERVE, OnToObserve)
ON_BN_CLICKED(IDC_XSEC_KNOWN, OnKnown)
ON_BN_CLICKED(IDC_XSEC_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_XSEC_CONNECT_CHECK, OnConnectCheck)
ON_BN_CLICKED(IDC_XSEC_SETTINGS_BTN, OnSettings)
ON_BN_CLICKED(IDC_XSEC_AUTO_NAME, OnAutoName)
ON_EN_SETFOCUS(IDC_XSEC_STATION, OnNameFocus)
ON_BN_CLICKED(IDC_XSEC_B1112, OnEnd)
ON_BN_CLICKED(IDC_XSEC_B1113, OnWidths)
ON_BN_CLICKED(IDC_XSEC_B1117, OnNewSection)
END_MESSAGE_MAP()

MenuScreen::MenuScreen() : TDialog(IDD_XSEC_MENU) {}

BOOL MenuScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const XsecProgram& p = Program();
    SetDlgItemText(IDC_XSEC_TITLE, p.title.c_str());
    LinkEdit(m_added, IDC_XSEC_ADDED, p.work.addedDistance(), -99999.9999, 999999.9999, 4, 6);
    LinkEdit(m_name, IDC_XSEC_STATION, p.work.stationName().c_str(), 12);
    CheckDlgButton(IDC_XSEC_AUTO_NAME, AutoName() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_XSEC_B1117, p.work.SetupCount() > 0 ? u"新規断面" : u"");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool MenuScreen::StoreStation() {
    const double added = m_added.GetVal();
    if (added > kNoValue) {
        TMessageBox(u"追加距離を入力してください。", u"入力エラー", MB_ICONHAND);
        GetDlgItem(IDC_XSEC_ADDED)->SetFocus();
        return false;
    }
    XsecStoreNextAdded(added);
    return Program().work.SetStation(added, std::u16string(m_name.GetVal().GetString())) == 0;
}

void MenuScreen::OnToObserve() {
    if (!StoreStation())
        return;
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    XsecShowSetup();
}

void MenuScreen::OnKnown() {
    if (StoreStation())
        XsecShowScreen(IDD_XSEC_KNOWN);
}

void MenuScreen::OnConnect() {
    if (!StoreStation())
        return;
    if (Program().work.SetupCount() == 0) {
        TMessageBox(u"観測データが不足しています。", u"エラー", MB_ICONHAND);
        return;
    }
    if (XsecRunConnection(this) != 1) {
        TMessageBox(u"結線作成を中止しました。", u"エラー", MB_ICONHAND);
        return;
    }
    TMessageBox(u"結線作成を終了しました。", u"確認", MB_ICONASTERISK);
    if (Program().work.ConnCount() > 0)
        OnConnectCheck();
}

void MenuScreen::OnConnectCheck() {
    if (!StoreStation())
        return;
    const XsecWork& w = Program().work;
    if (w.ConnCount() == 0) {
        TMessageBox(u"「結線作成」を行って下さい。", u"エラー", MB_ICONHAND);
        return;
    }
    std::vector<records::XsecConnPoint> stored(static_cast<size_t>(w.ConnCount()));
    for (int i = 0; i < w.ConnCount(); ++i)
        w.ReadConn(i, &stored[static_cast<size_t>(i)]);
    ConnectListScreen list(std::move(stored), this);
    list.DoModal();
}

void MenuScreen::OnSettings() {
    if (!StoreStation())
        return;
    section::Pitches pitches = section::ReadPitches(kXsecInterMissing);
    RunSettingsScreen(&pitches);
}

void MenuScreen::OnAutoName() {
    SetAppJkn(records::kXsecProgram, u"AutoFlg", IsDlgButtonChecked(IDC_XSEC_AUTO_NAME) ? u"1" : u"0");
}

void MenuScreen::OnNameFocus() {
    const double added = m_added.GetVal();
    if (!m_name.GetVal().IsEmpty() || added > kNoValue || !IsDlgButtonChecked(IDC_XSEC_AUTO_NAME))
        return;
    const std::u16string name = XsecStationName(section::ReadPitches(kXsecInterMissing), added,
                                                GetIntJkn(u"DisKeta"), GetIntJkn(u"DisHoho"));
    // Into the field's value: the field shows its value once it has the focus.
    m_name.SetVal(name.c_str());
    SetDlgItemText(IDC_XSEC_STATION, name.c_str());
}

void MenuScreen::OnEnd() {
    XsecEndProgram();
}

void MenuScreen::OnWidths() {
    WidthsScreen widths(this);
    widths.DoModal();
}

void MenuScreen::OnNewSection() {
    if (Program().work.SetupCount() == 0)
        return;
    // The previous work record stays as it is.
    XsecOpenWork(0);
    XsecShowScreen(IDD_XSEC_MENU);
}

} // namespace olza::xsecobs
