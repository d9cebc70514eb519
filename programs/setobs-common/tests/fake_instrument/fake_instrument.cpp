// A fake instrument for the tests of the two programs: it answers the readings a test sets
// (status, modes, factors, angles, distances) and notes every call that commands the
// instrument, with its arguments, in order; its pass-through port keeps the bytes sent and
// hands out the bytes a test makes arrive. The proxy answers every other name with its
// defaults.

#include "libs/tslink/tslink.h"
#include "platform/user/cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

struct State {
    std::map<std::string, double> values;
    std::vector<std::string> log;
    std::string sent;     // bytes given to the pass-through port
    std::string incoming; // bytes waiting in it
};

State& state() {
    static State s;
    return s;
}

double value(const std::string& key, double missing) {
    auto it = state().values.find(key);
    return it == state().values.end() ? missing : it->second;
}

void note(const char* format, auto... args) {
    char line[200];
    if constexpr (sizeof...(args) == 0)
        std::snprintf(line, sizeof line, "%s", format); // a line without values is taken as it is
    else
        std::snprintf(line, sizeof line, format, args...);
    state().log.emplace_back(line);
}

// UTF-8 of the basic plane, enough for the instrument's texts.
std::string narrow(const WCHAR* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        const unsigned c = *text;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

FAKE_API void setobsinst_reset(void) {
    state() = State{};
}
// Keys: "status0", "status1", "mode0", "mode10", "mode11", "mode90", "msr2", "factorN",
// "angleN", "distN", "rotate" (what a turn returns), "noteHolds" (note TSLINKProcessEnable),
// "noteCursor" (with noteHolds: say whether the wait cursor was up at each hold and release).
FAKE_API void setobsinst_set(const char* key, double v) {
    state().values[key] = v;
}
// Bytes the pass-through port holds for TSLINKComRecv, after those still waiting.
FAKE_API void setobsinst_receive(const char* bytes, int count) {
    state().incoming.append(bytes, static_cast<size_t>(count));
}
// Copies up to size bytes sent through TSLINKComSend so far; returns how many were sent.
FAKE_API int setobsinst_sent(char* out, int size) {
    const std::string& sent = state().sent;
    if (out != nullptr && size > 0)
        std::memcpy(out, sent.data(), std::min(sent.size(), static_cast<size_t>(size)));
    return static_cast<int>(sent.size());
}
FAKE_API int setobsinst_log_count(void) {
    return static_cast<int>(state().log.size());
}
FAKE_API int setobsinst_log_line(int i, char* out, int size) {
    if (i < 0 || i >= setobsinst_log_count() || size <= 0)
        return 0;
    std::snprintf(out, static_cast<size_t>(size), "%s", state().log[static_cast<size_t>(i)].c_str());
    return 1;
}

int TSLINKInit(HWND) {
    return 0;
}
int TSLINKFini(void) {
    return 0;
}
HWND TSLINKHwnd(void) {
    return nullptr;
}
int TSLINKCommandEnable(int) {
    return 0;
}
int TSLINKKeybdEnable(int) {
    return 0;
}
// Noted only when a test sets "noteHolds": the list screens hold the instrument's reports often.
int TSLINKProcessEnable(int on) {
    if (value("noteHolds", 0) == 0)
        return 0;
    if (value("noteCursor", 0) != 0)
        note("ProcessEnable %d %s", on, olza::cursor_is_wait() ? "wait" : "no wait");
    else
        note("ProcessEnable %d", on);
    return 0;
}
int TSLINKGetStatus(int item) {
    return static_cast<int>(value("status" + std::to_string(item), 0));
}
int TSLINKGetCnfMode(int code) {
    return static_cast<int>(value("mode" + std::to_string(code), 0));
}
int TSLINKGetMsrMode(int item) {
    return static_cast<int>(value("msr" + std::to_string(item), 0));
}
double TSLINKGetCnfFactor(int code) {
    return value("factor" + std::to_string(code), 0);
}
int TSLINKSetCnfFactor(int code, double v) {
    note("SetCnfFactor %d %.4f", code, v);
    state().values["factor" + std::to_string(code)] = v;
    return 0;
}
int TSLINKGetAngleData(int item) {
    return static_cast<int>(value("angle" + std::to_string(item), -1));
}
double TSLINKGetDistData(int item) {
    return value("dist" + std::to_string(item), 1e-37);
}
int TSLINKGetAngleFace(void) {
    return value("angle3", 0) >= 648000 ? 1 : 0;
}
// Not the instrument's formula: a plain one that tests can work out by hand.
double TSLINKCalcPPM(double temperature, double pressure) {
    if (TSLINKGetStatus(0) == 0)
        return 0;
    return temperature * 10.0 + pressure / 100.0;
}
int TSLINKXchgV0Dir(int v) {
    if (v < 0 || TSLINKGetCnfMode(10) != 1)
        return v;
    int h = (1620000 - v) % 1296000;
    return h < 0 ? h + 1296000 : h;
}
int TSLINKStartDist(void) {
    note("StartDist");
    return 0;
}
int TSLINKStopDist(void) {
    note("StopDist");
    return 0;
}
int TSLINKSetBackSight(int arcsec) {
    note("SetBackSight %d", arcsec);
    return 0;
}
int TSLINKSetFrontPointAngle(int h, int v) {
    note("SetFrontPointAngle %d %d", h, v);
    return 0;
}
int TSLINKInputHAngle(int arcsec) {
    note("InputHAngle %d", arcsec);
    return 0;
}
int TSLINKReverseAngle(void) {
    note("ReverseAngle");
    return 0;
}
int TSLINKReverseVAngle(void) {
    note("ReverseVAngle");
    return 0;
}
int TSLINKSetFace2String(const WCHAR* text) {
    note("SetFace2String %s", narrow(text).c_str());
    return 0;
}
int TSLINKClrFace2String(void) {
    note("ClrFace2String");
    return 0;
}
int TSLINKPlaySound(int n) {
    note("PlaySound %d", n);
    return 0;
}
int TSLINKPrismHold(int op) {
    note("PrismHold %d", op);
    return 0;
}
int TSLINKRotateAngle(int ha, int va) {
    note("RotateAngle %d %d", ha, va);
    return static_cast<int>(value("rotate", 0)); // a test refuses turns with -1
}
int TSLINKSetMsrMode(int item, int v) {
    note("SetMsrMode %d %d", item, v);
    state().values["msr" + std::to_string(item)] = v;
    return 0;
}
int TSLINKSetCnfMode(int code, int v) {
    note("SetCnfMode %d %d", code, v);
    state().values["mode" + std::to_string(code)] = v;
    return 0;
}
int TSLINKAdjustFace2(void) {
    note("AdjustFace2");
    return 0;
}
int TSLINKAutoFocus(double distance) {
    note("AutoFocus %.3f", distance);
    return 0;
}
// Rounds to 1, 5 or 10 arc-seconds for step codes 0, 1 and 2 and normalises to one turn.
int TSLINKRoundAngle(int arcsec, int step) {
    const int unit = step == 1 ? 5 : step == 2 ? 10 : 1;
    const int rounded = static_cast<int>(std::lround(static_cast<double>(arcsec) / unit)) * unit;
    const int turn = 1296000;
    return ((rounded % turn) + turn) % turn;
}
int TSLINKComInit(int kind) {
    note("ComInit %d", kind);
    return 0;
}
int TSLINKComSend(const char* data, int length) {
    state().sent.append(data, static_cast<size_t>(length));
    return 0;
}
int TSLINKComRecv(char* out) {
    std::string& incoming = state().incoming;
    if (incoming.empty())
        return -1;
    *out = incoming.front();
    incoming.erase(0, 1);
    return 0;
}
