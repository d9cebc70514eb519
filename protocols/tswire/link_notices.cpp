/*
 * Turns instrument notices into plain records and hands them to a poster. ImDispatchNotice picks
 * the decoder by message id, and a record is posted only when decoding succeeds. The decoders read
 * at fixed offsets counted from the start of the message, header included, so they neither use nor
 * move its read position. Status bytes go through StatusToResult, which can itself write log
 * lines.
 */
#include "protocols/tswire/link_notices.h"

#include "protocols/tswire/link_log.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_units.h"

#include <string>

namespace {

// The code of a key or text word: the first mask sharing a bit with it, 0 for none.
uint8_t mask_code(uint16_t w) {
    static const uint16_t k_masks[] = {0x8400, 0x8800, 0x8C00, 0x9000, 0x9400, 0x9800, 0x9C00};
    for (uint8_t i = 0; i < 7; ++i)
        if (w & k_masks[i])
            return static_cast<uint8_t>(i + 1);
    return 0;
}

double signed_angle(const uint8_t* p) {
    // The cast reads the word as two's complement: 0xFFFFFFFF becomes -1, thus minus one angle
    // unit rather than a huge positive angle.
    return static_cast<int32_t>(LinkU32(p)) * kAngleUnit;
}

} // namespace

bool ImDecodeAngleReport(const LinkMessage& message, AngleReport& r) {
    // The last field starts at offset 59 and ends at 61, the required length, so this one check
    // covers all the fixed reads below.
    if (message.Length() != kAngleReportLength)
        return false;
    const uint8_t* m = message.Bytes();
    r.value1 = m[2];
    r.value2 = m[3];
    r.value3 = LinkU16(m + 4);
    r.switch_flag = m[6] == 1;
    r.compensator_state = m[7];
    r.instrument_state = m[8];
    r.status = StatusToResult(m[9]);
    for (int i = 0; i < 6; ++i)
        r.bytes[i] = m[10 + i];
    const uint8_t f = m[16];
    r.raw_flags = f;
    // The last two entries are swapped against bit order: a flag byte of 0x20 sets flags[4], and
    // 0x10 sets flags[5].
    static const int k_bits[6] = {0, 1, 2, 3, 5, 4};
    for (int i = 0; i < 6; ++i)
        r.flags[i] = (f >> k_bits[i]) & 1;
    r.ha = ToRadians(LinkU32(m + 17));
    r.va = LinkU32(m + 21) * kAngleUnit;
    r.idle_ha = ToRadians(LinkU32(m + 25));
    r.idle_va = LinkU32(m + 29) * kAngleUnit;
    for (int i = 0; i < 4; ++i)
        r.tilt[i] = signed_angle(m + 33 + 4 * i);
    r.distance[0] = LinkU32(m + 49) * kDistanceUnit;
    r.distance[1] = LinkU32(m + 53) * kDistanceUnit;
    r.tenths[0] = LinkU16(m + 57) * 0.1;
    r.tenths[1] = LinkU16(m + 59) * 0.1;
    // A vertical angle beyond a full circle is logged and zeroed, but the report still counts as
    // decoded and its flags stay as received.
    if (r.va > kTwoPi) {
        LinkLog("KLP IM: WARNING: Bad VA Angle");
        r.va = 0;
    }
    if (r.idle_va > kTwoPi) {
        LinkLog("KLP IM: WARNING: Bad VA Idle Angle");
        r.idle_va = 0;
    }
    return true;
}

bool DecodeMeasurementNotice(const LinkMessage& message, MeasurementNotice& n) {
    const int id = message.GetMessageId();
    // Header 2 + status 1 + three angles 12 = 15; the distance form is 2 + 1 + mode 1 + 4 = 8; the
    // extra byte makes 16. Other ids also land on 16, so the id itself is tested next.
    const int expected = id == kNoticeMeasureAngles ? 15 : id == kNoticeMeasureDistance ? 8 : 16;
    if ((id != kNoticeMeasureAngles && id != kNoticeMeasureDistance && id != kNoticeMeasureAnglesExtra) ||
        message.Length() != expected)
        return false;
    const uint8_t* m = message.Bytes();
    // Clears fields that this kind does not carry, such as the angles of a distance notice. A
    // refused message leaves the record untouched.
    n = MeasurementNotice{};
    n.result = StatusToResult(m[2]);
    if (id == kNoticeMeasureDistance) {
        n.kind = 2;
        n.distance_mode = m[3] == 0 ? 1 : 2;
        n.distance = LinkU32(m + 4) * kDistanceUnit;
        return true;
    }
    // Angles start at offset 3, or at 4 when the extra byte comes first.
    int at = 3;
    n.kind = 1;
    if (id == kNoticeMeasureAnglesExtra) {
        n.kind = 3;
        n.extra = m[at++];
    }
    for (int i = 0; i < 3; ++i)
        n.angles[i] = signed_angle(m + at + 4 * i);
    return true;
}

bool DecodeStateNotice(const LinkMessage& message, StateNotice& s) {
    if (message.Length() != 4)
        return false;
    const uint16_t w = LinkU16(message.Bytes() + 2);
    // The lowest set bit among bits 0 to 3 decides the first code. Bit 12 outranks bits 13 and 14
    // for the second: 0x6002 gives codes 2 and 4.
    uint8_t a = 0;
    if (w & 0x1)
        a = 1;
    else if (w & 0x2)
        a = 2;
    else if (w & 0x4)
        a = 3;
    else if (w & 0x8)
        a = 4;
    const bool b12 = w & 0x1000, b13 = w & 0x2000, b14 = w & 0x4000;
    uint8_t b = 0;
    if (b12)
        b = 1;
    else if (b14 && !b13)
        b = 2;
    else if (b13 && !b14)
        b = 3;
    else if (b13 && b14)
        b = 4;
    // Both codes are needed; a word that sets just one of them is refused and the record stays
    // unchanged.
    if (a == 0 || b == 0)
        return false;
    s.code_a = a;
    s.code_b = b;
    return true;
}

bool DecodeKeyNotice(const LinkMessage& message, KeyNotice& k) {
    if (message.Length() != 4)
        return false;
    k.code = mask_code(LinkU16(message.Bytes() + 2));
    return k.code != 0;
}

bool DecodeTextNotice(const LinkMessage& message, const NoticePoster& post) {
    // The text length is the byte at offset 6, so seven bytes must exist before it can be read.
    if (message.Length() < 7)
        return false;
    const uint8_t* m = message.Bytes();
    const uint8_t code = mask_code(LinkU16(m + 4));
    if (code == 0)
        return false;
    const uint8_t n = m[6];
    // The stated length must match exactly: a text of 5 needs a message of 12 bytes.
    if (message.Length() != 7 + n)
        return false;
    // The copy supplies the terminator that the wire text lacks. It dies on return, so the poster
    // must copy what it keeps. text_length stays n even if a NUL among the bytes ends the text
    // sooner.
    const std::string text(reinterpret_cast<const char*>(m + 7), n);
    TextNotice t;
    t.first_word = LinkU16(m + 2);
    t.code = code;
    t.text_length = n;
    t.text = text.c_str();
    post(kPostText, &t);
    return true;
}

// Looks at the id and not at the class, so the caller has to pass notices only. The poster runs
// before this returns, and false covers both an unknown id and a failed decode.
bool ImDispatchNotice(const LinkMessage& message, const NoticePoster& post) {
    switch (message.GetMessageId()) {
    case kNoticeText:
        return DecodeTextNotice(message, post);
    case kNoticeKey: {
        KeyNotice k;
        if (!DecodeKeyNotice(message, k))
            return false;
        post(kPostKey, &k);
        return true;
    }
    case kNoticeAngles: {
        AngleReport r;
        if (!ImDecodeAngleReport(message, r))
            return false;
        post(kPostAngleReport, &r);
        return true;
    }
    case kNoticeMeasureAngles:
    case kNoticeMeasureDistance:
    case kNoticeMeasureAnglesExtra: {
        MeasurementNotice n;
        if (!DecodeMeasurementNotice(message, n))
            return false;
        post(kPostMeasurement, &n);
        return true;
    }
    case kNoticeState: {
        StateNotice s;
        if (!DecodeStateNotice(message, s))
            return false;
        post(kPostState, &s);
        return true;
    }
    default:
        return false;
    }
}
