#pragma once
// The link layer as the rest of the library uses it: the link server's life cycle, the
// instrument messages of the connect sequence and the commands, the capability record and its
// feature queries. Each message wrapper sends one message through the request transaction,
// waits for the reply within the link layer's time-out and returns the result code
// (0 success, 0x1xxxxxxx warning, 0x2xxxxxxx failure).

#include "protocols/tswire/im_records.h"

#include "platform/core/types.h"

#include <cstdint>
#include <string>

class ImRequestChannel;

// Creates the link server object and the connection on the calling thread (the link thread).
void LinkCreateServer();
int LinkServerExists();
void LinkReleaseServer();
// One connection attempt on the next link layer (the poll thread, every 500 ms).
void LinkLookForInstrument();
void LinkSuspend();
void LinkResume();

// The authentication exchange (messages 160 and 161); 0 on success, 0x2000000D counting as
// success; 0x2000000C and 0x2000001E mean that the instrument is locked. The constants are the
// REG_SZ "LinkAuth" ("MIX:MULTIPLIER:ADDEND" in hexadecimal) under HKEY_LOCAL_MACHINE
// "Software\Morvane\olza\Data\System\TS", else the built-in ones.
int32_t LinkHandshake();
int32_t LinkStop();                        // 91
int32_t LinkSetReportMode(int mode);       // 104, mode 1..7
int32_t LinkStartSearch();                 // 107 (2, 2, 1) with the search flag
int32_t LinkTurnHorizontal(double ha);     // 110, radians
int32_t LinkTurnVertical(double va);       // 110
int32_t LinkTurn(double ha, double va);    // 110, both
int32_t LinkLaser(int on);                 // 114
int32_t LinkJoystick(int h, int v, int t); // 115
int32_t LinkChangeFace();                  // 124
int32_t LinkResetFace2();                  // 131 with 0
int32_t LinkGuideLight(int parameter);     // 151, 1 off, 2..4 blink
int32_t LinkDeviationLimit(double metres); // 116
int32_t LinkDistanceRange(int shortest, int longest); // 120, whole metres
int32_t LinkWeakSignals(int on);                      // 121
int32_t LinkBackFaceLight(int on);                    // 135
int32_t LinkReticle(int level);                       // 150, the instrument's own step 0..15
int32_t LinkFocus(double metres);                     // 216
// 153: only sets the parameters; a measurement starts with LinkMeasure(1).
int32_t LinkSetMeasuring(int tracking, int mode, int target, int target_id);
int32_t LinkMeasure(int on);             // 105
int32_t LinkCompensator(int on);         // 158
int32_t LinkGetCompensator(uint8_t* on); // 159

struct TsStateRecord {
    double value; // the word of the reply
};
int32_t LinkGetState(TsStateRecord* out);    // 162
int32_t LinkRadio(int channel, int network); // 165

// 171: the capability record of the link layer is filled; eleven feature bytes and the
// interface compatibility (0 too old: no capability extension, 1 compatible). The second form
// asks over the given channel instead of the link.
int32_t LinkCheckInterface(uint8_t features[11], int* compatibility);
int32_t LinkCheckInterface(ImRequestChannel& channel, uint8_t features[11], int* compatibility);

struct TsIdentity {
    char model[17];    // the instrument name, at most 16 characters
    char firmware[16]; // the first version text
    char serial[12];   // identity word 1 in decimal
    int32_t model_code;
};
int32_t LinkGetIdentity(TsIdentity* out);      // 173
int32_t LinkSetTrackingTime(int milliseconds); // 190
int32_t LinkRadioMode(int value);              // 200
// 109: vertical from, vertical to (radians, no adjustment); horizontal from, to (directions).
int32_t LinkSetSearchWindow(double v_from, double v_to, double h_from, double h_to);
int32_t LinkGetRadioParams(int* channel, int* network);
int32_t LinkSetRadioParams(int channel, int network, int mode);

// Back to the start state; the connection notice calls it.
void ResetLinkCapabilities();
// The 288-byte capability record of the connected instrument (start state before the first
// LinkCheckInterface and after each connection).
void LinkGetCapabilities(ImCapabilities* out);
int LinkHasRadio();
int LinkHasTracking();
int LinkHasReflectorless();
int LinkHasLaser();
int LinkHasFace2Display();
int LinkHasCamera();
int LinkHasFocus();
int LinkHasTrackingTime();
int LinkHasTargetIdKinds();
int LinkHasLongRange();
int LinkHasNonPrismSettings();
int LinkHasAimMethodChoice();
// Narrow-grip tracking and its long-range kind: word 2 bits 21 and 22, this library's choice (no
// reply bit is known to carry them).
int LinkHasNarrowGrip();
int LinkHasLongRangeNarrowGrip();
// The record's twelfth feature flag (from the capability extension), passed on untested.
int LinkHasTwelfthFlag();

// The name of a result of the link server ("Success", "S_MESSAGE_WAS_IGNORED", ...).
std::string LinkResultName(HRESULT result);

class TsLink {
public:
    // Chosen at connection (the radio): replies are awaited 10000 ms instead of 2000 ms.
    static bool LongTimeoutMode();
    // Message 134: 0, x, y, then the bitmap's rows (the command set's wire order: height before
    // width), the plane count and the packed bytes.
    static int32_t SendFace2Rect(int x, int y, int width, int height, int planes, const uint8_t* data,
                                 int length);
    // Message 130 with one byte.
    static int32_t SendFace2Message(int value);
    // The live video state: 0 while no video runs.
    static int VideoState();
};
