// The connect sequence (command 1): handshake, identity, capabilities and the interface check,
// the settings, then report 4, which the window turns into event 1.

#include "libs/tslinkT/core/inst_info.h"
#include "libs/tslinkT/driver/camera_object.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/face2_refresh.h"
#include "libs/tslinkT/statusbar/instrument_identity.h"

#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <cstdlib>

namespace {

constexpr int32_t kLocked1 = 0x2000000C;
constexpr int32_t kLocked2 = 0x2000001E;

bool failed(int32_t r) {
    return (static_cast<uint32_t>(r) & 0xF0000000u) == 0x20000000u;
}

void report(WPARAM kind, LPARAM datum) {
    if (const HWND w = StatusBarWindow(); w && IsWindow(w))
        SendMessage(w, WM_INSTREPORT, kind, datum);
}

void alert(WPARAM number) {
    if (const HWND w = StatusBarWindow(); w && IsWindow(w))
        SendMessage(w, WM_INSTALERT, number, 0);
}

} // namespace

TsFeatures DeriveFeatures(int link_kind) {
    TsFeatures f;
    auto set1 = [&](int bit, bool on) { f.word1 |= on ? static_cast<uint16_t>(1u << bit) : 0; };
    auto set2 = [&](int bit, bool on) { f.word2 |= on ? static_cast<uint16_t>(1u << bit) : 0; };
    set1(0, LinkHasRadio() && link_kind != 2);
    set1(1, LinkHasLongRange());
    set1(2, LinkHasTracking());
    set1(3, LinkHasTargetIdKinds());
    set1(4, LinkHasReflectorless());
    set1(5, LinkHasNonPrismSettings());
    set1(6, LinkHasNonPrismSettings());
    set1(8, LinkHasAimMethodChoice());
    set1(9, LinkHasLaser());
    set1(10, LinkHasTargetIdKinds());
    set1(11, LinkHasTargetIdKinds());
    set1(12, LinkHasTwelfthFlag());
    set1(13, LinkHasFace2Display());
    set1(14, LinkHasTrackingTime());
    set1(15, LinkHasTargetIdKinds());
    set2(0, LinkHasNarrowGrip());
    set2(1, LinkHasLongRangeNarrowGrip());
    set2(2, LinkHasFocus());
    set2(3, LinkHasCamera());
    return f;
}

namespace {

// Sends one setting; a failure notes which, for the box that follows.
template <typename Send>
int32_t setting(uint16_t command, Send send) {
    const int32_t r = send();
    if (failed(r))
        Controller().failed_setting = command;
    return r;
}

// Commands the connect sends when the instrument has their feature, in order.
int32_t send_settings(const TsFeatures& f) {
    struct Step {
        uint16_t command;
        bool wanted;
    };
    const Step steps[] = {{6, true},       {14, true},      {15, f.Has1(4)}, {16, f.Has1(13)},
                          {17, f.Has1(6)}, {18, f.Has1(5)}, {37, f.Has1(14)}};
    for (const Step& s : steps) {
        if (!s.wanted)
            continue;
        if (const int32_t r = setting(s.command, [&] { return RunCommand(s.command); }); failed(r))
            return r;
    }
    return 0;
}

} // namespace

std::u16string_view ConnectSettingName(uint16_t command) {
    switch (command) {
    case 10:
        return u"無線機設定";
    case 6:
        return u"測距条件";
    case 14:
        return u"十字線照明";
    case 15:
        return u"ノンプリズム設定：標準偏差";
    case 16:
        return u"反画面の照明";
    case 17:
        return u"ノンプリズム設定：弱い信号を受信する";
    case 18:
        return u"ノンプリズム設定：最短距離・最長距離";
    case 37:
        return u"追尾継続時間";
    default:
        return {};
    }
}

int32_t RunConnect() {
    TsController& c = Controller();
    c.failed_setting = 0;
    report(kReportConnecting, 0);

    const int32_t hs = LinkHandshake();
    c.handshake_ok = !failed(hs);
    if (failed(hs)) {
        if (hs == kLocked1 || hs == kLocked2) {
            c.refused = true;
            alert(0);
        } else {
            alert(1);
        }
        return kResInterrupted;
    }
    const int32_t st = LinkStop();
    if (failed(st)) {
        if (st == kLocked2) {
            c.refused = true;
            alert(0);
        }
        return kResInterrupted;
    }

    TsIdentity id{};
    if (failed(LinkGetIdentity(&id)))
        return kResInterrupted;
    StoreInstrumentIdentity(id);
    SetInstInfo(id.model, id.firmware, std::strtol(id.serial, nullptr, 10), id.model_code);

    const int kind = LinkConnection().link_kind == 2 ? 2 : 1;
    c.link_kind = kind;
    uint8_t bytes[11] = {};
    int compatibility = 0;
    if (failed(LinkCheckInterface(bytes, &compatibility)))
        return kResInterrupted;
    c.compatibility = compatibility;
    c.features = DeriveFeatures(kind);
    if (compatibility == 0) {
        alert(2);
        return kResInterrupted;
    }
    if (compatibility >= 2) {
        alert(3);
        return kResInterrupted;
    }
    report(kReportCapabilities, static_cast<LPARAM>(c.features.word1 | (uint32_t{c.features.word2} << 16)));

    if (const int32_t r = LinkSetReportMode(4); failed(r))
        return r;
    if (kind == 1 && c.features.Has1(13))
        if (const int32_t r = LinkResetFace2(); failed(r))
            return r;
    // The instrument's display starts empty: the next refresh sends the whole image.
    Face2Exchange().ForgetSent();
    uint8_t compensator = 1;
    if (const int32_t r = LinkGetCompensator(&compensator); failed(r))
        return r;
    c.compensator = compensator;
    SetCompensatorSwitch(compensator != 0 ? 1 : 0);
    c.tracking_param = 1;
    c.distance_param = 3;
    c.reflector_param = 2;
    // Over the radio link the instrument's face-2 display is not lit.
    if (kind == 2)
        cnf::SetInt(cnf::kBackFaceLight, 0);
    if (const int32_t r = send_settings(c.features); failed(r))
        return r;
    if (c.features.Has1(0) && kind == 1) {
        int channel = 1, network = 1;
        LinkGetRadioParams(&channel, &network);
        c.radio_channel = channel;
        c.radio_network = network;
        if (const int32_t r = setting(10, [] { return RunCommand(10); }); failed(r))
            return r;
    }
    if (c.features.Has1(0) && c.features.Has2(3)) {
        const int32_t r = setting(10, [] {
            ExpectAfterReply(Await::Radio);
            const int32_t sent = LinkRadioMode(2);
            return failed(sent) ? sent : WaitForAnswer(15000);
        });
        if (failed(r))
            return r;
    }
    TsStateRecord state{};
    if (const int32_t r = LinkGetState(&state); failed(r))
        return r;
    // The level is known once the camera has been reached.
    if (const int level = CameraFirmwareLevel(); c.features.Has2(3) && level > 0 && level <= 114)
        alert(10);
    report(kReportConnected, kind);
    return 0;
}
