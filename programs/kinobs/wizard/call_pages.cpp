/*
 * Runs both call steps with one class: m_connect picks the texts, whether the phone button dials
 * or hangs up, and which notification counts. A phone call is only requested by the button, and
 * job.connected changes later, when OnGnss hears that it was made or cut. An NTRIP call sets the
 * flag at once from the result of ntripConnect. Moving on does not depend on the flag.
 */
#include "programs/kinobs/wizard/call_pages.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(WizCallPage, WizPage)
ON_BN_CLICKED(IDC_WIZ_PHONE_BOOK, OnPhoneBook)
ON_BN_CLICKED(IDC_WIZ_PHONE_CALL, OnPhoneCall)
ON_BN_CLICKED(IDC_WIZ_NTRIP_CALL, OnNtripCall)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

WizDialDialog::WizDialDialog() : WizCallPage(IDD_WIZ_DIAL, kSlotWizDial, true) {}
WizHangupDialog::WizHangupDialog() : WizCallPage(IDD_WIZ_HANGUP, kSlotWizHangup, false) {}

BOOL WizCallPage::OnInitDialog() {
    WizPage::OnInitDialog();
    const bool vrs = Program().vrs;
    SetDlgItemText(IDC_WIZ_CALL_TEXT,
                   m_connect
                       ? (vrs ? u"[通話接続]ボタンを押しＶＲＳ\n配信事業所へ通話を接続します。"
                              : u"[通話接続]ボタンを押し基準局\n受信機の携帯電話へ通話を接続\nします。")
                       : (vrs ? u"[通話切断]ボタンを押しＶＲＳ\n配信事業所と通話を切断します。"
                              : u"[通話切断]ボタンを押し基準局\n受信機の携帯電話と通話を切断\nします。"));
    const bool ntrip = Settings().DeviceIsNtrip();
    const int phone = ntrip ? SW_HIDE : SW_SHOW;
    for (int id : {IDC_WIZ_PHONE_CALL, IDC_WIZ_PHONE_NOTE})
        GetDlgItem(id)->ShowWindow(phone);
    // The phone book button is looked up with a null test because a page's dialog may lack it; the
    // other controls are used without one.
    if (CWnd* book = GetDlgItem(IDC_WIZ_PHONE_BOOK))
        book->ShowWindow(phone);
    GetDlgItem(IDC_WIZ_NTRIP_CALL)->ShowWindow(ntrip ? SW_SHOW : SW_HIDE);
    EnablePhoneCall();
    return TRUE;
}

// A phone call goes through the receiver: only while it is connected.
void WizCallPage::EnablePhoneCall() {
    GetDlgItem(IDC_WIZ_PHONE_CALL)->EnableWindow(Link().getConnect() == 1 ? TRUE : FALSE);
}

// Codes 1 and 2 only recheck the receiver connection for the phone button. Code 101 counts on the
// connect page alone and 103 on the disconnect page alone; after either, the focus moves to the
// next button.
LRESULT WizCallPage::OnGnss(WPARAM code) {
    if (code == 1 || code == 2) {
        EnablePhoneCall();
    } else if (m_connect && code == 101) {
        Work().job.connected = 1;
        GotoDlgCtrl(GetDlgItem(IDC_PAGE_NEXT));
    } else if (!m_connect && code == 103) {
        Work().job.connected = 0;
        GotoDlgCtrl(GetDlgItem(IDC_PAGE_NEXT));
    }
    return 0;
}

void WizCallPage::OnPhoneBook() {
    if (!m_connect)
        return;
    // The two pauseWin calls enclose GpsTelSet and must stay paired, so nothing may return between
    // them.
    Link().pauseWin(1);
    GpsTelSet();
    Link().pauseWin(0);
}

void WizCallPage::OnPhoneCall() {
    if (m_connect)
        Link().dialup();
    else
        Link().dialcut();
}

void WizCallPage::OnNtripCall() {
    // Only a result of 0 changes the flag; after a failed attempt it keeps its old value.
    if (Link().ntripConnect(GetSafeHwnd(), m_connect ? 1 : 0) == 0)
        Work().job.connected = m_connect ? 1 : 0;
}

} // namespace olza::kinobs
