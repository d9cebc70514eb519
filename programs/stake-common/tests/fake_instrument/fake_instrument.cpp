// A fake instrument for the stakeout tests: it answers the readings a test sets and notes every
// command with its arguments, in order; the overlay points it is given are kept, and the test
// chooses which of them count as picked on the video. The proxy answers every other name with
// its defaults.

#include "libs/tslink/tslink.h"
#include "libs/tslinkT/screens/video_point.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Stands in for the instrument library, with all its data in one State. The TSLINK functions take
// readings from the keyed values and write commands to the log without acting on them, so a
// command never changes a later reading. The stakeinst functions are the test's side: they set
// values, read the log and overlay back, and choose the picked points. A pick holds indexes into
// the overlay, so the points must be added before a selected one is fetched. C linkage and default
// visibility keep the stakeinst names plain and exported, since the test looks them up by name at
// run time.
#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

// The label is a string of its own, so it stays valid after the caller's point object is gone.
struct Overlay {
    int kind, id;
    double ha, va, dist;
    std::u16string label;
};

struct State {
    std::map<std::string, double> values;
    std::vector<std::string> log;
    std::vector<Overlay> overlay;
    std::vector<int> picked; // indexes into overlay
};

// A function-local static is built at first use, so the order in which globals are initialised
// does not matter.
State& state() {
    static State s;
    return s;
}

// Each reading names its own fallback for a key the test has not set. A misspelled key is
// therefore not reported; the reading just keeps its default.
double value(const std::string& key, double missing) {
    auto it = state().values.find(key);
    return it == state().values.end() ? missing : it->second;
}

// A line is cut at 199 characters, which matches the 200-byte buffer the test side reads it into.
void note(const char* format, auto... args) {
    char line[200];
    if constexpr (sizeof...(args) == 0)
        std::snprintf(line, sizeof line, "%s", format); // a line without values is taken as it is
    else
        std::snprintf(line, sizeof line, format, args...);
    state().log.emplace_back(line);
}

// The % operator keeps the sign of its left side, so a negative rest needs a full circle added:
// -100 gives 1295900. The wide parameter lets callers add a step without overflowing int.
int normal(long long a) {
    a %= 1296000;
    return static_cast<int>(a < 0 ? a + 1296000 : a);
}

// Widens one char to one unit, which is right for the ASCII text made here. The caller's buffer
// must hold the text and its terminating zero.
void copy_out(const std::string& text, WCHAR* out) {
    for (char c : text)
        *out++ = static_cast<WCHAR>(c);
    *out = 0;
}

} // namespace

// Assigning a fresh State drops values, log, overlay and picks together, so a field added to State
// is reset without further work.
FAKE_API void stakeinst_reset(void) {
    state() = State{};
}
// Keys: "statusN", "modeN", "msrN", "diststatusN", "angleN", "distN", "factorN", "face", "v0horizon".
FAKE_API void stakeinst_set(const char* key, double v) {
    state().values[key] = v;
}
FAKE_API int stakeinst_log_count(void) {
    return static_cast<int>(state().log.size());
}
// Returns 0 for an index outside the log or a buffer without room, and leaves the buffer alone. A
// longer line is cut to the size and still ends in a zero.
FAKE_API int stakeinst_log_line(int i, char* out, int size) {
    if (i < 0 || i >= stakeinst_log_count() || size <= 0)
        return 0;
    std::snprintf(out, static_cast<size_t>(size), "%s", state().log[static_cast<size_t>(i)].c_str());
    return 1;
}
FAKE_API int stakeinst_overlay_count(void) {
    return static_cast<int>(state().overlay.size());
}
// The i-th overlay point: kind, id, angles, distance; its label into label (64 units).
FAKE_API int stakeinst_overlay(int i, int* kind, int* id, double* ha, double* va, double* dist, WCHAR* label) {
    // An index out of range gives -1 with no output written.
    if (i < 0 || i >= stakeinst_overlay_count())
        return -1;
    const Overlay& o = state().overlay[static_cast<size_t>(i)];
    *kind = o.kind;
    *id = o.id;
    *ha = o.ha;
    *va = o.va;
    *dist = o.dist;
    // 63 units and the terminating zero fill the 64-unit buffer the caller must provide.
    const std::u16string l = o.label.substr(0, 63);
    std::copy(l.begin(), l.end(), label);
    label[l.size()] = 0;
    return 0;
}
// The overlay points with these indexes count as picked on the video.
FAKE_API void stakeinst_pick(int n, const int* indexes) {
    // Replaces the earlier selection, and a count of 0 empties it. The indexes are not checked
    // here but when a selected point is fetched.
    state().picked.assign(indexes, indexes + n);
}

// Succeeds without a log entry, and keeps the state: clearing it is left to stakeinst_reset.
int TSLINKInit(HWND) {
    return 0;
}
int TSLINKFini(void) {
    return 0;
}
int TSLINKCommandEnable(int on) {
    note("CommandEnable %d", on);
    return 0;
}
int TSLINKKeybdEnable(int on) {
    note("KeybdEnable %d", on);
    return 0;
}
int TSLINKProcessEnable(int) {
    return 0;
}
int TSLINKSetInpDialog(HWND, int) {
    return 0;
}
int TSLINKGetStatus(int item) {
    return static_cast<int>(value("status" + std::to_string(item), 0));
}
int TSLINKGetMsrMode(int item) {
    return static_cast<int>(value("msr" + std::to_string(item), 0));
}
int TSLINKGetDistStatus(int item) {
    return static_cast<int>(value("diststatus" + std::to_string(item), 0));
}
int TSLINKGetCnfMode(int code) {
    return static_cast<int>(value("mode" + std::to_string(code), 0));
}
int TSLINKGetAngleData(int item) {
    // An angle that was not set reads as -1, the same marker that is printed as blanks and passed
    // through unchanged by the zenith conversion.
    return static_cast<int>(value("angle" + std::to_string(item), -1));
}
double TSLINKGetDistData(int item) {
    // 1e-37 marks a missing distance, so that 0 remains a real reading.
    return value("dist" + std::to_string(item), 1e-37);
}
int TSLINKGetAngleFace(void) {
    return static_cast<int>(value("face", 0));
}
// Least steps 1, 5 and 10 seconds, up from a remainder above 0, 2 and 4.
int TSLINKRoundAngle(int arcsec, int step) {
    // A step outside 0..2 counts as 0, one second. With step 1, 7" leaves 2 and falls to 5, while
    // 8" leaves 3 and rises to 10.
    static const int steps[] = {1, 5, 10}, limits[] = {0, 2, 4};
    const int i = step >= 0 && step <= 2 ? step : 0;
    const int b = normal(arcsec);
    const int r = b % steps[i];
    // Rounding up can reach the full circle, so the result is brought back into range: 1295996
    // with step 2 leaves 6, rises to 1296000 and becomes 0.
    return normal(r > limits[i] ? static_cast<long long>(b) - r + steps[i] : b - r);
}
// The sign of the width picks the form. A negative width gives the packed number, 3661 as
// "1.0101"; otherwise the parts are joined by dashes, "1-01-01", and padded on the left. A
// negative angle becomes blanks.
void TSLINKGenAngleString(int arcsec, int width, WCHAR* out) {
    char text[64];
    if (arcsec < 0)
        std::snprintf(text, sizeof text, "%*s", width < 0 ? 0 : width, "");
    else if (width < 0)
        std::snprintf(text, sizeof text, "%d.%02d%02d", arcsec / 3600, arcsec / 60 % 60, arcsec % 60);
    else
        std::snprintf(text, sizeof text, "%*s", width,
                      (std::to_string(arcsec / 3600) + "-" + (arcsec / 60 % 60 < 10 ? "0" : "") +
                       std::to_string(arcsec / 60 % 60) + "-" + (arcsec % 60 < 10 ? "0" : "") +
                       std::to_string(arcsec % 60))
                          .c_str());
    copy_out(text, out);
}
void TSLINKGenDistString(double v, int width, WCHAR* out) {
    char text[64];
    if (v == 1e-37)
        std::snprintf(text, sizeof text, "%*s", width, "");
    else
        std::snprintf(text, sizeof text, "%*.3f", width, v);
    // A number wider than its field is replaced as a whole rather than cut: 12345.678 needs nine
    // characters, so with width 8 the field reads OVER.
    copy_out(std::string(text).size() > static_cast<size_t>(width) ? "  OVER  " : text, out);
}
int TSLINKStartDist(void) {
    // Only the call is noted. Status and distance stay as they are until the test sets them, so
    // the test decides when a measurement ends.
    note("StartDist");
    return 0;
}
int TSLINKStopDist(void) {
    note("StopDist");
    return 0;
}
int TSLINKSetBackSight(int v) {
    note("SetBackSight %d", v);
    return 0;
}
int TSLINKPlaySound(int n) {
    note("PlaySound %d", n);
    return 0;
}
// The fake's angles are kept as zenith readings; "v0horizon" 1 shows them from the horizon.
int TSLINKXchgV0Dir(int zenith) {
    // The two markers for no angle must pass untouched; converted, -1 would become 324001 and look
    // like a real reading.
    if (value("v0horizon", 0) == 0 || zenith == -1 || zenith == 999999999)
        return zenith;
    // 1620000 is a full circle plus 90 degrees. A level zenith reading of 324000 becomes 0, and
    // straight up, 0, becomes 324000. Adding a circle after the first remainder keeps the result
    // from being negative.
    return ((1620000 - zenith) % 1296000 + 1296000) % 1296000;
}
double TSLINKGetCnfFactor(int code) {
    return value("factor" + std::to_string(code), 0.0);
}
int TSLINKSetFrontPointAngle(int h, int v) {
    note("SetFrontPointAngle %d %d", h, v);
    return 0;
}
int TSLINKInputHAngle(int v) {
    note("InputHAngle %d", v);
    return 0;
}
int TSLINKReverseVAngle(void) {
    note("ReverseVAngle");
    return 0;
}
int TSLINKRotateAngle(int ha, int va) {
    note("RotateAngle %d %d", ha, va);
    return 0;
}
int TSLINKSetRotateAngle(int ha, int va) {
    note("SetRotateAngle %d %d", ha, va);
    return 0;
}
int TSLINKSttRotateAngle(void) {
    note("SttRotateAngle");
    return 0;
}
int TSLINKAutoFocus(double distance) {
    // The distance is logged with three decimals, so an expected line has to read like "AutoFocus
    // 12.500".
    note("AutoFocus %.3f", distance);
    return 0;
}
int TSLINKGuideBeacon(int op) {
    note("GuideBeacon %d", op);
    return 0;
}
int TSLINKSetMsrMode(int item, int v) {
    note("SetMsrMode %d %d", item, v);
    return 0;
}
int TSLINKDlgExecute(int n) {
    note("DlgExecute %d", n);
    return 0;
}
// The log is made of plain chars, so each unit outside ASCII is noted as a question mark: a name
// of one kanji and a 1 reads "?1". A null name is noted as empty.
int TSLINKSetAppNoNm(int number, const WCHAR* name) {
    std::string n;
    for (; name != nullptr && *name != 0; ++name)
        n += *name < 0x80 ? static_cast<char>(*name) : '?';
    note("SetAppNoNm %d %s", number, n.c_str());
    return 0;
}
int TSLINKClrAppNoNm(void) {
    note("ClrAppNoNm");
    return 0;
}
// Adding a point is not logged; a test sees it through the overlay instead.
int TSLINKAddPntObject(const TsPntObject* p) {
    const CString& name = p->name;
    state().overlay.push_back({p->kind, p->id, p->ha, p->va, p->dist, std::u16string(name.GetString())});
    return 0;
}
int TSLINKClrPntObject(void) {
    // The picks are left in place, so they refer to whatever points are added next.
    state().overlay.clear();
    note("ClrPntObject");
    return 0;
}
int TSLINKCntSelObject(void) {
    return static_cast<int>(state().picked.size());
}
TsPntObject* TSLINKGetSelObject(int i, TsPntObject* out) {
    // For an index outside the selection the caller's object comes back unchanged, not as null.
    if (i < 0 || i >= TSLINKCntSelObject())
        return out;
    // The checked access throws if a picked index no longer has an overlay point, instead of
    // reading past the end.
    const Overlay& o = state().overlay.at(static_cast<size_t>(state().picked[static_cast<size_t>(i)]));
    out->kind = o.kind;
    out->id = o.id;
    out->ha = o.ha;
    out->va = o.va;
    out->dist = o.dist;
    out->name = o.label.c_str();
    return out;
}
