/*
 * Holds the one state object that the screens of a command share, and builds the messages by which
 * they ask the host to act. StartState has to run before the posting functions, because they take
 * the host window and the slot from that object.
 */
#include "plugins/satplot/plugin_state.h"

#include "common/cad_contract.h"
#include "common/records/table_records.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/core/text.h"
#include "platform/user/focus.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

namespace olza::satplot {
namespace {

constexpr int kSharedSettings = 99999;

// The missing value applies only when GetAppJkn fails; a stored text that is not a number gives 0
// through _wtoi.
int setting(int program, const char16_t* key, int missing) {
    WCHAR text[260]{};
    return GetAppJkn(program, key, text) == 0 ? _wtoi(text) : missing;
}

} // namespace

PluginState& plugin() {
    static PluginState s;
    return s;
}

Geodesy settings_geodesy() {
    return {plugin().datum, plugin().zone};
}

void StartState(HWND host, int subCommand, int slot) {
    PluginState& s = plugin();
    // A fresh object drops the last command's picks, flags and line ids, so the fields have to be
    // filled after this assignment.
    s = PluginState{};
    s.host = host;
    s.subCommand = subCommand;
    s.slot = slot;
    s.datum = GetIntJkn(u"SokuchiKei");
    s.zone = GetGpsJknZahyoKei();
    s.geoid = GetIntJkn(u"GeoHosei");
    s.inputMethod = setting(records::kTableProgram, u"HeiInpMode", 0);
    s.vrsMode = setting(records::kTableProgram, u"HeiVrsMode", 0);
    s.connectLines = JknGetKessen();
    s.trackingSound = setting(kSharedSettings, u"TuisekiSound", 1);
    s.base = LoadBase(subCommand);
}

void PostEvent(int code) {
    // Slot 2 with code 13 gives 0x2000D. The code must stay within 0 to 65535, or its bits would
    // run into the slot.
    PostMessage(plugin().host, WM_COMMAND, kCadEvent, (static_cast<LPARAM>(plugin().slot) << 16) | code);
}

void PostGpsButton(bool on) {
    PostMessage(plugin().host, WM_COMMAND, kCadEvent, kCadButtonState + (on ? 3 : 2));
}

void PostClose() {
    PostMessage(plugin().host, WM_COMMAND, kCadClose, static_cast<LPARAM>(plugin().slot) << 16);
}

void EnableHost(bool on) {
    EnableWindow(plugin().host, on ? TRUE : FALSE);
}

bool DgpsPhone() {
    int port = 0, bps = 0, parity = 0, tel = 0, input = 0;
    GetDgpsRadioJkn(&port, &bps, &parity, &tel, &input);
    return tel != 0;
}

} // namespace olza::satplot
