// The jobs the caller starts through the GNSS window, and the settings it reloads into the link.
#include "libs/formkit/message_box.h"
#include "libs/gnsslink/exports/link_state.h"
#include "libs/gnsslink/face/caster_wait_dialog.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/prefstore/prefstore.h"
#include "platform/user/user.h"

using namespace olza::gnss;

namespace {

// A request of the window; without a window the job cannot run.
int request(int code, bool confirm) {
    GnssWindow* w = window();
    return w == nullptr ? -1 : w->RunRequest(code, confirm);
}

int phone_job(int kind) {
    GnssWindow* w = window();
    return w == nullptr ? -1 : w->StartPhoneJob(kind, true);
}

void set_vrs_point(int kind, double lat, double lon, double height) {
    if (LinkEngine* e = engine()) {
        CollectorSettings& s = e->settings();
        // The kind is held twice, in the settings and in their packet context, and both must
        // change together. Without an engine nothing is stored.
        s.vrs_point_kind = kind;
        s.packets.vrs_point_kind = kind;
        s.point_latitude = lat;
        s.point_longitude = lon;
        s.point_height = height;
    }
}

} // namespace

GNSSLINK_API int GpsCommSetBase(double* lat, double* lon, double* height) {
    LinkEngine* e = engine();
    if (e == nullptr || !lat || !lon || !height)
        return -1;
    // The modem texts are loaded only for radio kind 1. Otherwise answering is switched off
    // explicitly, so a set-up from an earlier call does not linger.
    if (GetGpsRadio(0) == 1) {
        WCHAR init[260]{}, dial[260]{}, answer[260]{}, escape[260]{}, hangup[260]{};
        int wait = 0, transfer = 0;
        GetModemJkn(init, dial, answer, escape, hangup, &wait, &transfer);
        e->SetModemAnswer(transfer != 0, init, answer, wait);
    } else {
        e->SetModemAnswer(false, u"", u"", 0);
    }
    PacketContext& c = e->settings().packets;
    c.base_latitude = *lat;
    c.base_longitude = *lon;
    c.base_height = *height;
    // Cleared before the job starts, so that an earlier call's success is not taken for this
    // one's. The base position is stored first for the same reason of order.
    e->receiver().clear_modem_success();
    return phone_job(1);
}

GNSSLINK_API int GpsCommRecParam(void) {
    if (LinkEngine* e = engine())
        e->LoadRegistration();
    return 0;
}

GNSSLINK_API int GpsCommRecON(void) {
    // The result is dropped: the caller gets 0 even without a window. The same goes for the two
    // calls below, unlike GpsCommRoverRestart.
    request(0, true);
    return 0;
}

GNSSLINK_API int GpsCommRecOFF(void) {
    request(1, true);
    return 0;
}

GNSSLINK_API int GpsCommRecSwitch(void) {
    request(2, true);
    return 0;
}

GNSSLINK_API int GpsCommRoverRestart(int confirm) {
    return request(3, confirm != 0);
}

GNSSLINK_API int GpsCommDialup(void) {
    return phone_job(2);
}

GNSSLINK_API int GpsCommDialcut(void) {
    return phone_job(3);
}

GNSSLINK_API int GpsCommVRSMove(void) {
    // The point is stored before the request goes out, so the request finds the new kind already
    // in the settings.
    set_vrs_point(1, 0.0, 0.0, 0.0);
    return request(4, true);
}

GNSSLINK_API int GpsCommVRSMovePT(double lat, double lon, double height) {
    set_vrs_point(2, lat, lon, height);
    return request(4, true);
}

GNSSLINK_API int GpsCommVRSMode(int kind, double lat, double lon, double height) {
    // Only stores the point; unlike the two moves above, it sends no request to the window.
    set_vrs_point(kind, lat, lon, height);
    return 0;
}

GNSSLINK_API int GpsCommSetMode(int mode, int option) {
    if (LinkEngine* e = engine()) {
        // The new mode is stored and work forbidden before the window gets the request.
        e->SetRequestedMode(mode, option);
        e->receiver().forbid_work();
        request(5, true);
    }
    return -1;
}

GNSSLINK_API int GpsCommPauseWin(int pause) {
    GnssWindow* w = window();
    if (w == nullptr)
        return -1;
    w->SetPaused(pause != 0);
    return 0;
}

GNSSLINK_API int GpsCommSetFixPos(void) {
    // Both settings are stored counting from 0 and passed on counting from 1, so 0 becomes 1. The
    // second is cut to one byte.
    if (LinkEngine* e = engine())
        e->SetFixDimension(GetIntJkn(u"DgpsTandoku") + 1, (GetIntJkn(u"DgpsFixMode") + 1) & 0xFF);
    return 0;
}

GNSSLINK_API int GpsCommDlgAnt(void) {
    GnssWindow* w = window();
    if (w == nullptr)
        return -1;
    w->OpenChildDialog(IDD_ANTENNA);
    return 0;
}

GNSSLINK_API int GpsCommSetAnt(int16_t type, float height) {
    LinkEngine* e = engine();
    if (e == nullptr)
        return 0;
    e->SetAntenna(type, height);
    return 0;
}

GNSSLINK_API int GpsCommRadioParam(int kind) {
    if (LinkEngine* e = engine())
        LoadRadioSettings(kind, e->settings().packets);
    return 0;
}

GNSSLINK_API int GpsCommNtripConnect(HWND owner, int connect) {
    const bool on = connect != 0;
    // Cancelling returns -1 before the link or the window is touched.
    if (::TMessageBox(owner, on ? u"配信サーバーに接続します。" : u"モデムを切断します。",
                      on ? u"接続" : u"切断", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return -1;
    GnssWindow* w = window();
    if (on && w != nullptr) {
        // SendMessage returns only after the window has handled the message, so the step is
        // delivered before the pause. The parameter carries the message kind above the low byte
        // and step 48 in it.
        if (engine()->Connected())
            ::SendMessage(w->GetSafeHwnd(), kStepMessage, static_cast<WPARAM>(kAppendMain * 256 + 48), 0);
        w->SetPaused(true);
    }
    CasterWaitDialog dialog(CWnd::FromHandle(owner));
    dialog.mode = on ? kCasterConnect : kCasterDisconnect;
    const int result = static_cast<int>(dialog.DoModal());
    // The window is looked up again because the modal dialog handles messages while it is open,
    // and the window may have gone by then. Disconnecting did not pause it, so nothing is resumed
    // in that case.
    if (on && (w = window()) != nullptr)
        w->SetPaused(false);
    return result;
}
