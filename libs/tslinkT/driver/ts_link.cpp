#include "libs/tslinkT/driver/ts_link.h"

#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "libs/tslinkT/driver/video_state.h"

#include "protocols/tswire/im_auth.h"
#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_status.h"

#include "platform/core/utf.h"
#include "platform/files/registry.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

struct Capabilities {
    std::mutex lock;
    ImCapabilities record;
    bool cleared = false;
};

Capabilities& capabilities() {
    static Capabilities c;
    return c;
}

ImCapabilities current_capabilities() {
    Capabilities& c = capabilities();
    std::lock_guard g(c.lock);
    if (!c.cleared) {
        ClearCapabilityRecord(c.record);
        c.cleared = true;
    }
    return c.record;
}

ImAuthKey auth_key() {
    ImAuthKey key = kDefaultAuthKey;
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\TS", 0, KEY_QUERY_VALUE,
                     &k) != ERROR_SUCCESS)
        return key;
    char16_t text[64] = {};
    DWORD type = 0;
    DWORD size = sizeof text - sizeof(char16_t);
    if (RegQueryValueEx(k, u"LinkAuth", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        ImAuthKey parsed{};
        if (ParseAuthKey(olza::to_utf8(text).c_str(), parsed))
            key = parsed;
    }
    RegCloseKey(k);
    return key;
}

// Feature bits of the capability record: word 1 (w1) or word 2 (w2) and the bit.
int feature(bool word2, int bit) {
    const ImCapabilities c = current_capabilities();
    return word2 ? ImCapWord2Bit(c, bit) : ImCapWord1Bit(c, bit);
}

} // namespace

// The capability record starts over with each connection.
void ResetLinkCapabilities() {
    Capabilities& c = capabilities();
    std::lock_guard g(c.lock);
    ClearCapabilityRecord(c.record);
    c.cleared = true;
}

void LinkCreateServer() {
    ImCreateLinkServer();
}
int LinkServerExists() {
    return ImServerPresent();
}
void LinkReleaseServer() {
    ImReleaseLinkServer();
}
void LinkLookForInstrument() {
    ImPollLink();
}
void LinkSuspend() {
    ImSuspendLink();
}
void LinkResume() {
    ImResumeLink();
}

int32_t LinkHandshake() {
    const int32_t r = ImAuthenticate(ImLink(), auth_key());
    return r == kImInstrumentBusy ? kImSuccess : r;
}
int32_t LinkStop() {
    return ImStopMeasurement(ImLink());
}
int32_t LinkSetReportMode(int mode) {
    return ImSetOption104(ImLink(), mode);
}
int32_t LinkStartSearch() {
    return ImSetTrackMode(ImLink(), 2, 2, 1, ImCapFlag6(current_capabilities()) != 0);
}
int32_t LinkTurnHorizontal(double ha) {
    return ImTurnHorizontal(ImLink(), ha, ImCapFlag0(current_capabilities()) != 0);
}
int32_t LinkTurnVertical(double va) {
    return ImTurnVertical(ImLink(), va, ImCapFlag0(current_capabilities()) != 0);
}
int32_t LinkTurn(double ha, double va) {
    return ImTurnToAngles(ImLink(), ha, va, ImCapFlag0(current_capabilities()) != 0);
}
int32_t LinkLaser(int on) {
    return ImSetOption114(ImLink(), on ? 1 : 0);
}
int32_t LinkJoystick(int h, int v, int t) {
    return ImTurnAtSpeed(ImLink(), h, v, t);
}
int32_t LinkChangeFace() {
    return ImChangeFace(ImLink());
}
int32_t LinkResetFace2() {
    return ImSetOption131(ImLink(), 0);
}
int32_t LinkGuideLight(int parameter) {
    return ImSetOption151(ImLink(), parameter);
}
int32_t LinkDeviationLimit(double metres) {
    return ImSetValue116(ImLink(), metres);
}
int32_t LinkDistanceRange(int shortest, int longest) {
    return ImSetRange120(ImLink(), shortest, longest);
}
int32_t LinkWeakSignals(int on) {
    return ImSetOption121(ImLink(), on ? 1 : 0);
}
int32_t LinkBackFaceLight(int on) {
    return ImSetOption135(ImLink(), on ? 1 : 0);
}
int32_t LinkReticle(int level) {
    return ImSetOption150(ImLink(), level);
}
int32_t LinkFocus(double metres) {
    return ImFocusAt(ImLink(), metres);
}
int32_t LinkSetMeasuring(int tracking, int mode, int target, int target_id) {
    return ImStartMeasurement(ImLink(), tracking, mode, target, target_id);
}
int32_t LinkMeasure(int on) {
    return ImSetOption105(ImLink(), on);
}
int32_t LinkCompensator(int on) {
    return ImSetOption158(ImLink(), on ? 1 : 0);
}
int32_t LinkGetCompensator(uint8_t* on) {
    if (!on)
        return kImInvalidParameter;
    bool flag = false;
    const int32_t r = ImGetOption159(ImLink(), &flag);
    if (r == kImSuccess)
        *on = flag ? 1 : 0;
    return r;
}
int32_t LinkGetState(TsStateRecord* out) {
    if (!out)
        return kImInvalidParameter;
    return ImGetValue162(ImLink(), &out->value);
}
int32_t LinkRadio(int channel, int network) {
    return ImSetRadio(ImLink(), channel, network);
}

int32_t LinkCheckInterface(uint8_t features[11], int* compatibility) {
    return LinkCheckInterface(ImLink(), features, compatibility);
}

int32_t LinkCheckInterface(ImRequestChannel& channel, uint8_t features[11], int* compatibility) {
    ImCapabilities record;
    ClearCapabilityRecord(record);
    const int32_t r = ImGetCapabilities(channel, &record);
    if (r != kImSuccess)
        return r;
    {
        Capabilities& c = capabilities();
        std::lock_guard g(c.lock);
        c.record = record;
        c.cleared = true;
    }
    if (features)
        for (int i = 0; i < 11; ++i)
            features[i] = record.flags[i] ? 1 : 0;
    if (compatibility)
        *compatibility = (record.words[0] | record.words[1] | record.words[2] | record.words[3]) != 0 ? 1 : 0;
    return kImSuccess;
}

int32_t LinkGetIdentity(TsIdentity* out) {
    if (!out)
        return kImInvalidParameter;
    ImIdentity id{};
    const int32_t r = ImGetIdentity(ImLink(), &id);
    if (r != kImSuccess)
        return r;
    *out = TsIdentity{};
    std::snprintf(out->model, sizeof out->model, "%.16s", id.texts[1]);
    std::snprintf(out->firmware, sizeof out->firmware, "%s", id.versions[0]);
    std::snprintf(out->serial, sizeof out->serial, "%u", id.identity_word1);
    out->model_code = id.model_code;
    return kImSuccess;
}

int32_t LinkSetTrackingTime(int milliseconds) {
    return ImSetValue190(ImLink(), milliseconds);
}
int32_t LinkRadioMode(int value) {
    return ImSetOption200(ImLink(), value);
}
int32_t LinkSetSearchWindow(double v_from, double v_to, double h_from, double h_to) {
    return ImSearch(ImLink(), v_from, v_to, h_from, h_to);
}
int32_t LinkGetRadioParams(int* channel, int* network) {
    return ImGetRadioLink(channel, network);
}
int32_t LinkSetRadioParams(int channel, int network, int mode) {
    (void)mode; // 0 from the radio settings screen; the server takes the values as they are
    return ImSetRadioLink(channel, network);
}

void LinkGetCapabilities(ImCapabilities* out) {
    if (out)
        *out = current_capabilities();
}

// The library's own table of what each capability bit means.
int LinkHasRadio() {
    return feature(false, 5);
}
int LinkHasTracking() {
    return feature(false, 8);
}
int LinkHasReflectorless() {
    return feature(false, 11);
}
int LinkHasLaser() {
    return feature(false, 13);
}
int LinkHasFace2Display() {
    return feature(false, 17);
}
int LinkHasCamera() {
    return feature(false, 26);
}
int LinkHasFocus() {
    return feature(false, 31);
}
int LinkHasTrackingTime() {
    return feature(true, 9);
}
int LinkHasTargetIdKinds() {
    return feature(true, 10);
}
int LinkHasLongRange() {
    return feature(true, 11);
}
int LinkHasNonPrismSettings() {
    return feature(true, 20);
}
int LinkHasAimMethodChoice() {
    return feature(false, 2);
}
int LinkHasNarrowGrip() {
    return feature(true, 21);
}
int LinkHasLongRangeNarrowGrip() {
    return feature(true, 22);
}
int LinkHasTwelfthFlag() {
    return current_capabilities().flags[11] ? 1 : 0;
}

std::string LinkResultName(HRESULT result) {
    return LinkErrorText(result).Chars();
}

bool TsLink::LongTimeoutMode() {
    return ImRadio();
}

int32_t TsLink::SendFace2Rect(int x, int y, int width, int height, int planes, const uint8_t* data,
                              int length) {
    return ImShowBitmap(ImLink(), 0, x, y, height, width, planes, data, length);
}

int32_t TsLink::SendFace2Message(int value) {
    return ImSetOption130(ImLink(), value);
}

int TsLink::VideoState() {
    return CurrentVideoState();
}
