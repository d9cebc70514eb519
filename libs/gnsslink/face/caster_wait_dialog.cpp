/*
 * Runs the NTRIP client's blocking calls behind a waiting dialog. The caller sets mode before the
 * dialog starts; OnInitDialog then shows it and sets a timer, and WindowProc answers the first
 * tick with connect or disconnect and ends the dialog with the result. connect sets the
 * parameters, connects, sets the mount point and logs in, in that order, and stops at the first
 * result other than 0.
 */
#include "libs/gnsslink/face/caster_wait_dialog.h"

#include "libs/gnsslink/face/dialog_rules.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/settings/ntrip_settings.h"
#include "libs/prefstore/prefstore.h"
#include "outside/castlink/castlink.h"
#include "outside/charmap/charmap.h"
#include "platform/core/constants.h"
#include "platform/kernel/clock.h"
#include "platform/user/beep.h"
#include "platform/user/user.h"

#include <string>
#include <vector>

namespace olza::gnss {

namespace {

constexpr UINT_PTR kStartTimer = 1;

// The 8-bit text the NTRIP client takes, cut to its buffer.
std::string narrow(const std::u16string& text, size_t bytes) {
    // One byte more than the client's size leaves room for the terminator even when the text fills
    // it. The returned string ends at the first zero.
    std::vector<char> out(bytes + 1, '\0');
    CharmapTCharToChar(text.c_str(), out.data(), static_cast<int>(bytes));
    out[bytes] = '\0';
    return out.data();
}

} // namespace

CasterWaitDialog::CasterWaitDialog(CWnd* parent) : TDialog(IDD_CASTER_WAIT, parent) {}

BOOL CasterWaitDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_CW_TEXT, mode == kCasterConnect ? u"配信サーバー接続中..." : u"切断処理中...");
    TDialog::ShowWindow(SW_SHOW);
    // The work waits for a tick because the calls block: made here, they would hold up the dialog
    // before its message loop runs.
    SetTimer(kStartTimer, 1, nullptr);
    return TRUE;
}

int CasterWaitDialog::connect() {
    const NtripSettings s = LoadNtripSettings();
    const std::string address = narrow(s.address, 260), user = narrow(s.user, 260);
    const std::string password = narrow(s.password, 260);
    int r = Ntrip_Set_Param(address.c_str(), s.port, user.c_str(), password.c_str(), 0);
    if (r != 0) {
        TMessageBox(CasterMessage(CasterCall::SetParam, r).c_str(), u"接続", MB_OK | MB_ICONSTOP);
        return r;
    }
    const std::string entry = narrow(s.entry, 260);
    r = Ntrip_Connect(entry.c_str());
    if (r != 0) {
        TMessageBox(CasterMessage(CasterCall::Connect, r).c_str(), u"接続", MB_OK | MB_ICONSTOP);
        return r;
    }
    // A format the service does not know chooses no mount point: the caster is asked for none.
    const std::u16string mount =
        ChooseMountPoint(GetVrsServer(), GetVrsService(), s.format, s.mount_check, s.mount).value_or(u"");
    r = Ntrip_Set_MountPoint(narrow(mount, 1024).c_str());
    // From this step on there is a connection to drop, so a failure disconnects before telling the
    // user. The result of that disconnect is ignored, and r keeps the code of the step that
    // failed.
    if (r != 0) {
        Ntrip_Disconnect();
        TMessageBox(CasterMessage(CasterCall::MountPoint, r).c_str(), u"接続", MB_OK | MB_ICONSTOP);
        return r;
    }
    r = Ntrip_Login();
    if (r != 0) {
        Ntrip_Disconnect();
        TMessageBox(CasterMessage(CasterCall::Login, r).c_str(), u"接続", MB_OK | MB_ICONSTOP);
        return r;
    }
    // Holds the thread for 1.5 seconds after the login, before success is announced.
    Sleep(kLoginSettleMs);
    TMessageBox(u"配信サーバーに接続しました。", u"接続", MB_OK | MB_ICONINFORMATION);
    return 0;
}

int CasterWaitDialog::disconnect() {
    const int r = Ntrip_Disconnect();
    TMessageBox(CasterMessage(CasterCall::Disconnect, r).c_str(), u"切断",
                MB_OK | (r == 0 ? MB_ICONINFORMATION : MB_ICONSTOP));
    return r;
}

LRESULT CasterWaitDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kStartTimer) {
        // The timer would go on ticking, and the message boxes in connect and disconnect handle
        // messages while they are open. Without this, a later tick would start the work a second
        // time.
        KillTimer(kStartTimer);
        EndDialog(mode == kCasterConnect ? connect() : disconnect());
        return 0;
    }
    return TDialog::WindowProc(message, wParam, lParam);
}

} // namespace olza::gnss
