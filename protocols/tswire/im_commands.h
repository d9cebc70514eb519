#pragma once
// The instrument command set: one function per numbered command of the instrument interface.
// Each checks its arguments (0x20000002 and nothing sent when they are wrong), builds the
// request (class 1, sub-kind 0, the command number as id, little-endian body), runs it through
// the request channel, maps the reply's status byte and, on success, reads the reply fields.
// A reply whose length does not fit its command is refused with kImBadReply.

#include "protocols/tswire/im_records.h"
#include "protocols/tswire/link_message.h"

#include <cstdint>

// What the commands need of the request transaction: send the request and wait for the reply
// with reply_id. On success the message holds the reply.
class ImRequestChannel {
public:
    virtual int32_t ImSendRequest(uint16_t reply_id, LinkMessage& message) = 0;

protected:
    ~ImRequestChannel() = default;
};

// Command numbers.
enum ImCommand : uint16_t {
    kImStop = 91,
    kImOption104 = 104,
    kImOption105 = 105,
    kImTrackMode = 107,
    kImReleaseFI = 108,
    kImSearchWindow = 109,
    kImTurn = 110,
    kImOption114 = 114,
    kImTurnAtSpeed = 115,
    kImValue116 = 116,
    kImRange120 = 120,
    kImOption121 = 121,
    kImChangeFace = 124,
    kImOption130 = 130,
    kImOption131 = 131,
    kImShowBitmap = 134,
    kImOption135 = 135,
    kImOption150 = 150,
    kImOption151 = 151,
    kImStartMeasurement = 153,
    kImOption158 = 158,
    kImOption159 = 159,
    kImReadWord = 160,
    kImWriteWord = 161,
    kImValue162 = 162,
    kImRadio = 165,
    kImCapabilities = 171,
    kImIdentity = 173,
    kImValue190 = 190,
    kImOption200 = 200,
    kImFocus = 216,
};

// The two words that extend a turn request when capability bit 0 of word 1 is set.
inline constexpr uint32_t kTurnExtension1 = 1271535;
inline constexpr uint32_t kTurnExtension2 = 18450;
inline constexpr int kIdentityReplyLength = 233;

int32_t ImStopMeasurement(ImRequestChannel& link);
int32_t ImSetOption104(ImRequestChannel& link, int n);
int32_t ImSetOption105(ImRequestChannel& link, int on);
int32_t ImSetTrackMode(ImRequestChannel& link, int a, int b, int c, bool with_c);
int32_t ImReleaseFI(ImRequestChannel& link, int function_interface);
// Vertical limits w1, w2 in radians (no adjustment, no wrap); horizontal limits h1, h2 are
// directions (adjusted and reduced).
int32_t ImSearchWindow(ImRequestChannel& link, int s, double w1, double w2, double h1, double h2);
int32_t ImSearch(ImRequestChannel& link, double w1, double w2, double h1, double h2);
int32_t ImTurnHorizontal(ImRequestChannel& link, double ha, bool extended);
int32_t ImTurnVertical(ImRequestChannel& link, double va, bool extended);
int32_t ImTurnToAngles(ImRequestChannel& link, double ha, double va, bool extended);
int32_t ImSetOption114(ImRequestChannel& link, int on);
int32_t ImTurnAtSpeed(ImRequestChannel& link, int h, int v, int t);
// x x 100000 must fit a signed 32-bit word.
int32_t ImSetValue116(ImRequestChannel& link, double x);
// Both must fit an unsigned 32-bit word.
int32_t ImSetRange120(ImRequestChannel& link, double lo, double hi);
int32_t ImSetOption121(ImRequestChannel& link, int on);
int32_t ImChangeFace(ImRequestChannel& link);
int32_t ImSetOption130(ImRequestChannel& link, int n);
int32_t ImSetOption131(ImRequestChannel& link, int n);
int32_t ImShowBitmap(ImRequestChannel& link, int mode, int x, int y, int height, int width, int kind,
                     const uint8_t* bytes, int count);
int32_t ImSetOption135(ImRequestChannel& link, int on);
int32_t ImSetOption150(ImRequestChannel& link, int n);
int32_t ImSetOption151(ImRequestChannel& link, int n);
int32_t ImStartMeasurement(ImRequestChannel& link, int a, int b, int c, int d);
int32_t ImSetOption158(ImRequestChannel& link, int on);
int32_t ImGetOption159(ImRequestChannel& link, bool* flag);
int32_t ImReadWord(ImRequestChannel& link, uint16_t selector, uint32_t* word);
int32_t ImWriteWord(ImRequestChannel& link, const uint32_t* word);
int32_t ImGetValue162(ImRequestChannel& link, double* value);
int32_t ImSetRadio(ImRequestChannel& link, int channel, int network);
int32_t ImGetCapabilities(ImRequestChannel& link, ImCapabilities* record);
int32_t ImGetIdentity(ImRequestChannel& link, ImIdentity* record);
int32_t ImSetValue190(ImRequestChannel& link, int n);
int32_t ImSetOption200(ImRequestChannel& link, int n);
// distance x 100000 must fit an unsigned 32-bit word.
int32_t ImFocusAt(ImRequestChannel& link, double distance);

// Capability tests: bits of capability word 1 and word 2.
inline int ImCapWord1Bit(const ImCapabilities& c, int bit) {
    return (c.words[0] >> bit) & 1;
}
inline int ImCapWord2Bit(const ImCapabilities& c, int bit) {
    return (c.words[1] >> bit) & 1;
}
inline int ImCapFlag0(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 0);
}
inline int ImCapFlag5(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 5);
}
inline int ImCapFlag6(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 6);
}
inline int ImCapFlag8(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 8);
}
inline int ImCapFlag11(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 11);
}
inline int ImCapFlag13(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 13);
}
inline int ImCapFlag17(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 17);
}
inline int ImCapFlag26(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 26);
}
inline int ImCapFlag31(const ImCapabilities& c) {
    return ImCapWord1Bit(c, 31);
}
inline int ImCapFlagB9(const ImCapabilities& c) {
    return ImCapWord2Bit(c, 9);
}
inline int ImCapFlagB10(const ImCapabilities& c) {
    return ImCapWord2Bit(c, 10);
}
inline int ImCapFlagB11(const ImCapabilities& c) {
    return ImCapWord2Bit(c, 11);
}
inline int ImCapFlagB20(const ImCapabilities& c) {
    return ImCapWord2Bit(c, 20);
}
