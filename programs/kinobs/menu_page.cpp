/*
 * Shows the job's settings, controls the correction link and starts an observation. OnInitDialog
 * fills the controls from the settings and the work record, and OnStart writes the choices back
 * before asking for the next page. Button captions carry state: HasText treats a button without
 * one as unavailable. The link's notifications reach OnGnss, which keeps the buttons and the job's
 * connected flag up to date. The handlers that open dialogs pause the link around them.
 */
#include "programs/kinobs/menu_page.h"

#include "programs/kinobs/check_settings_dialog.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/overview_dialog.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/reg_data_dialog.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

#include <cstdio>

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(MenuPage, RoverPage)
ON_BN_CLICKED(IDC_PAGE_END, OnEnd)
ON_BN_CLICKED(IDC_MENU_REC_COND, OnRecCond)
ON_BN_CLICKED(IDC_MENU_PHONE_BOOK, OnPhoneBook)
ON_BN_CLICKED(IDC_MENU_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_MENU_DISCONNECT, OnDisconnect)
ON_BN_CLICKED(IDC_MENU_START, OnStart)
ON_BN_CLICKED(IDC_MENU_DATA_CHECK, OnDataCheck)
ON_BN_CLICKED(IDC_MENU_CHECK_SETTINGS, OnCheckSettings)
ON_BN_CLICKED(IDC_MENU_OVERVIEW, OnOverview)
END_MESSAGE_MAP()

MenuPage::MenuPage() : RoverPage(IDD_ROVER_MENU, kSlotMenu) {}

BOOL MenuPage::OnInitDialog() {
    RoverPage::OnInitDialog();
    Link().setMode(0, 0);
    SetTitleText();
    LinkEdit(m_name, IDC_MENU_NAME, Work().Name().c_str(), 12);
    const RoverSettings& s = Settings();
    m_datum.SubclassDlgItem(IDC_MENU_DATUM, this);
    m_geoid.SubclassDlgItem(IDC_MENU_GEOID, this);
    char text[64];
    std::snprintf(text, sizeof text, "%d", s.zone);
    // Widening char by char is enough because the text is plain digits. Zone 9 with datum 0 gives
    // "世界測地系:9系".
    const std::u16string zone(text, text + std::char_traits<char>::length(text));
    m_datum.SetWindowText(((s.datum != 0 ? u"日本測地系:" : u"世界測地系:") + zone + u"系").c_str());
    m_datum.SetState(s.datum != 0 ? 0 : 2);
    m_geoid.SetWindowText(s.geoid ? u"ジオイド補正あり" : u"ジオイド補正なし");
    m_geoid.SetState(s.geoid ? 1 : 0);

    if (Program().vrs) {
        m_method.SubclassDlgItem(IDC_MENU_METHOD, this);
        m_base.SubclassDlgItem(IDC_MENU_BASE, this);
        // OnStart stores the list index itself as job.indirect, so the order of these entries is
        // part of the saved data's meaning. The same holds for the base list and job.baseChoice.
        m_method.AddString(u"直接/間接");
        m_method.AddString(u"準同時");
        m_method.SetCurSel(Work().job.indirect);
        // The method is fixed once the work record holds a session.
        m_method.EnableWindow(Work().SessionCount() == 0);
        if (GetVrsService() != 0) {
            m_base.AddString(u"電子基準点利用");
            m_base.AddString(u"登録電子基準点利用");
            m_base.SetCurSel(0);
        } else {
            m_base.AddString(u"仮想基準点算出");
            m_base.AddString(u"既知点に設置");
            m_base.SetCurSel(Work().job.baseChoice);
        }
        for (int id : {IDC_MENU_METHOD_LABEL, IDC_MENU_METHOD, IDC_MENU_BASE_LABEL, IDC_MENU_BASE})
            GetDlgItem(id)->ShowWindow(SW_SHOW);
    }
    if (s.device == kDevicePhone) {
        SetDlgItemText(IDC_MENU_PHONE_BOOK, u"電話帳");
        SetDlgItemText(IDC_MENU_CONNECT, u"通話接続");
        SetDlgItemText(IDC_MENU_DISCONNECT, u"通話切断");
    } else if (s.device == kDeviceNtrip) {
        SetDlgItemText(IDC_MENU_CONNECT, u"通話接続");
        SetDlgItemText(IDC_MENU_DISCONNECT, u"通話切断");
    }
    // Must follow the captions set above, because LinkButtons enables the connect and disconnect
    // buttons by their text.
    LinkButtons(Link().getConnect() != 0);
    return TRUE;
}

bool MenuPage::HasText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text.GetLength() > 0;
}

// Without a receiver only the caster connection can be made.
void MenuPage::LinkButtons(bool up) {
    GetDlgItem(IDC_MENU_START)->EnableWindow(up);
    // With NTRIP and no receiver, connecting is possible while the start button stays disabled.
    const bool links = up || Settings().DeviceIsNtrip();
    for (int id : {IDC_MENU_CONNECT, IDC_MENU_DISCONNECT})
        GetDlgItem(id)->EnableWindow(links && HasText(id));
}

// Codes 1 and 2 report the link down and up; 101 and 103 set and clear the connected flag that
// OnEnd asks about.
LRESULT MenuPage::OnGnss(WPARAM code) {
    if (code == 1 || code == 2)
        LinkButtons(code == 2);
    else if (code == 101)
        Work().job.connected = 1;
    else if (code == 103)
        Work().job.connected = 0;
    return 0;
}

void MenuPage::OnEnd() {
    // The question comes only while a call is marked as connected, and No stays on the menu.
    // Nothing is hung up here.
    if (Work().job.connected && Box(u"通話を切断しましたか？\nプログラムを終了します。\n\nよろしいですか？",
                                    u"確認", MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    Nav(kNavEnd);
}

void MenuPage::OnRecCond() {
    Link().pauseWin(1);
    GnssprefsSet();
    Link().pauseWin(0);
    Link().recParam();
}

void MenuPage::OnPhoneBook() {
    // LinkButtons doesn't touch this button, so the caption test here is what stops a click
    // without a phone device's caption.
    if (!HasText(IDC_MENU_PHONE_BOOK))
        return;
    Link().pauseWin(1);
    GpsTelSet();
    Link().pauseWin(0);
}

void MenuPage::OnConnect() {
    if (!HasText(IDC_MENU_CONNECT))
        return;
    // For a phone the connected flag is left to notification 101 in OnGnss; for NTRIP it is set
    // here as soon as the call returns 0. OnDisconnect mirrors this with 103.
    if (Settings().device == kDevicePhone)
        Link().dialup();
    else if (Settings().DeviceIsNtrip() && Link().ntripConnect(GetSafeHwnd(), 1) == 0)
        Work().job.connected = 1;
}

void MenuPage::OnDisconnect() {
    if (!HasText(IDC_MENU_DISCONNECT))
        return;
    if (Settings().device == kDevicePhone)
        Link().dialcut();
    else if (Settings().DeviceIsNtrip() && Link().ntripConnect(GetSafeHwnd(), 0) == 0)
        Work().job.connected = 0;
}

void MenuPage::OnStart() {
    RoverWork& w = Work();
    w.SetName(std::u16string(m_name.GetVal().GetString()));
    if (Program().vrs) {
        // Entry 0 of the base list would use one more base, so it is refused once the record has
        // reached kMaxBaseUse. The return comes before the header is saved.
        if (m_base.GetCurSel() == 0 && w.BaseUseCount() >= kMaxBaseUse) {
            Box(kTooManyBases, u"エラー", MB_ICONHAND);
            return;
        }
        // GetCurSel gives -1 when nothing is selected, which must not be stored: the method falls
        // back to 0 and the base choice to 1.
        w.job.indirect = m_method.GetCurSel() < 0 ? 0 : m_method.GetCurSel();
        w.job.baseChoice = m_base.GetCurSel() < 0 ? 1 : m_base.GetCurSel();
    } else {
        // Without VRS the base choice is 1, which makes NextSlot go from the antenna page to the
        // base point page.
        w.job.indirect = 0;
        w.job.baseChoice = 1;
    }
    // A header that could not be saved gives kNavEnd, which NextSlot answers with kEndProgram on
    // the menu, so no observation starts without a saved header.
    Nav(w.SaveHeader() != 0 ? kNavEnd : kNavStart);
}

void MenuPage::OnOverview() {
    // The pause must be lifted after DoModal whatever its result, or the link would stay paused on
    // the menu.
    Link().pauseWin(1);
    OverviewDialog dialog(this);
    dialog.DoModal();
    Link().pauseWin(0);
}

void MenuPage::OnDataCheck() {
    Link().pauseWin(1);
    RegDataDialog dialog(this);
    dialog.DoModal();
    Link().pauseWin(0);
}

void MenuPage::OnCheckSettings() {
    Link().pauseWin(1);
    CheckSettingsDialog dialog(this);
    dialog.DoModal();
    Link().pauseWin(0);
}

} // namespace olza::kinobs
