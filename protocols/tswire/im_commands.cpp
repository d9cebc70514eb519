/*
 * Turns a call into at most one request message and one result code. Commands with a status-only
 * reply append their fields in wire order and go through run(). Commands that return data send the
 * message themselves, because the same LinkMessage comes back holding the reply, and then call
 * reply_status() with the full reply length. That call leaves the read position just past the
 * status byte, so field reads must come after it. Output parameters are written only once status
 * and length have passed, and nothing is kept between calls.
 */
#include "protocols/tswire/im_commands.h"

#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_units.h"

#include <cmath>

namespace {

// Bytes 0 and 1 are the header and byte 2 is the status, so the first reply field starts at offset
// 3.
constexpr int k_status_only = 3;

LinkMessage request(uint16_t id) {
    LinkMessage m;
    m.SetClass(kLinkRequest);
    m.SetSubKind(0);
    m.SetMessageId(id);
    return m;
}

// The reply's status as a result; a reply without a status byte, or a successful one whose
// length is not reply_length, is refused. A failed status needs nothing after it.
int32_t reply_status(LinkMessage& reply, int reply_length) {
    if (reply.Length() < k_status_only)
        return kImBadReply;
    reply.Seek(2);
    const int32_t result = StatusToResult(reply.ReadU8());
    if (result != kImSuccess)
        return result;
    // The length is compared only after the status, so a short reply that carries a failure still
    // returns its own code. A negative reply_length switches the comparison off.
    if (reply_length >= 0 && reply.Length() != reply_length)
        return kImBadReply;
    return kImSuccess;
}

// Sends the request and maps the reply of a command whose reply carries only the status.
int32_t run(ImRequestChannel& link, LinkMessage& m, uint16_t id) {
    // On success m no longer holds the request but the reply, which is why the status can be read
    // from the same object.
    const int32_t sent = link.ImSendRequest(id, m);
    if (sent != kImSuccess)
        return sent;
    return reply_status(m, k_status_only);
}

int32_t simple(ImRequestChannel& link, uint16_t id) {
    LinkMessage m = request(id);
    return run(link, m, id);
}

// The value is already narrowed to a byte here, so a caller that takes an int must check its range
// before the cast.
int32_t one_byte(ImRequestChannel& link, uint16_t id, uint8_t value) {
    LinkMessage m = request(id);
    m.AppendU8(value);
    return run(link, m, id);
}

// Goes through int32_t because converting a negative double straight to unsigned is undefined. The
// fraction is dropped toward zero: a product of -1.5 becomes -1 and is sent as 0xFFFFFFFF. The
// product must already fit a signed word, which callers establish with fits_counts() or in_turn().
uint32_t raw_counts(double radians) {
    // The vertical words carry plain counts without the circle adjustment or a wrap.
    return static_cast<uint32_t>(static_cast<int32_t>(radians * kCountsPerRadian));
}

// Both ends are allowed, so a full turn passes as well as zero. NaN fails the comparisons and is
// refused.
bool in_turn(double a) {
    return a >= 0.0 && a <= kTwoPi;
}

// A plain count that the signed word can carry (a wider angle has no wire form).
bool fits_counts(double radians) {
    const double counts = radians * kCountsPerRadian;
    // The later cast truncates toward zero, so the bounds are exclusive and lie just outside the
    // representable values: -2147483648.5 still becomes -2147483648, while 2147483648.0 has no
    // signed form.
    return std::isfinite(counts) && counts > -2147483649.0 && counts < 2147483648.0;
}

// Truncation applies here too: 4294967295.5 passes and becomes 4294967295, but 4294967296.0 does
// not.
bool fits_unsigned(double x) {
    return std::isfinite(x) && x >= 0.0 && x < 4294967296.0;
}

// Kind 1 carries a horizontal target, 2 a vertical one and 3 both; callers pass 0 for the unused
// word. The body is 13 bytes (1 + 3 x 4), or 21 with the two extension words.
int32_t turn(ImRequestChannel& link, uint8_t kind, uint32_t h, uint32_t v, bool extended) {
    LinkMessage m = request(kImTurn);
    m.AppendU8(kind);
    m.AppendU32(h);
    m.AppendU32(v);
    m.AppendU32(100);
    if (extended) {
        m.AppendU32(kTurnExtension1);
        m.AppendU32(kTurnExtension2);
    }
    return run(link, m, kImTurn);
}

} // namespace

int32_t ImStopMeasurement(ImRequestChannel& link) {
    return simple(link, kImStop);
}

int32_t ImSetOption104(ImRequestChannel& link, int n) {
    if (n < 1 || n > 7)
        return kImInvalidParameter;
    return one_byte(link, kImOption104, static_cast<uint8_t>(n));
}

// Off is sent as 2 here, whereas options 114, 121, 135 and 158 send 0.
int32_t ImSetOption105(ImRequestChannel& link, int on) {
    return one_byte(link, kImOption105, on ? 1 : 2);
}

int32_t ImSetTrackMode(ImRequestChannel& link, int a, int b, int c, bool with_c) {
    // c is checked even when with_c is false, so a caller that does not send it must still pass 1
    // to 3.
    if (a < 1 || a > 2 || b < 1 || b > 2 || c < 1 || c > 3)
        return kImInvalidParameter;
    LinkMessage m = request(kImTrackMode);
    m.AppendU8(static_cast<uint8_t>(a));
    m.AppendU8(static_cast<uint8_t>(b));
    if (with_c)
        m.AppendU8(static_cast<uint8_t>(c));
    return run(link, m, kImTrackMode);
}

int32_t ImReleaseFI(ImRequestChannel& link, int function_interface) {
    LinkMessage m = request(kImReleaseFI);
    m.AppendU8(3);
    m.AppendU8(static_cast<uint8_t>(function_interface));
    return run(link, m, kImReleaseFI);
}

int32_t ImSearchWindow(ImRequestChannel& link, int s, double w1, double w2, double h1, double h2) {
    // Only the vertical limits need this check, since raw_counts() does not wrap; the horizontal
    // ones are reduced by ToAngleCounts().
    if (!fits_counts(w1) || !fits_counts(w2))
        return kImInvalidParameter;
    LinkMessage m = request(kImSearchWindow);
    m.AppendU32(raw_counts(w1));
    m.AppendU32(raw_counts(w2));
    m.AppendU32(static_cast<uint32_t>(ToAngleCounts(h1)));
    m.AppendU32(static_cast<uint32_t>(ToAngleCounts(h2)));
    // s is the first parameter but the last byte of the body.
    m.AppendU8(static_cast<uint8_t>(s));
    return run(link, m, kImSearchWindow);
}

int32_t ImSearch(ImRequestChannel& link, double w1, double w2, double h1, double h2) {
    return ImSearchWindow(link, 0, w1, w2, h1, h2);
}

int32_t ImTurnHorizontal(ImRequestChannel& link, double ha, bool extended) {
    if (!in_turn(ha))
        return kImInvalidParameter;
    return turn(link, 1, static_cast<uint32_t>(ToAngleCounts(ha)), 0, extended);
}

int32_t ImTurnVertical(ImRequestChannel& link, double va, bool extended) {
    if (!in_turn(va))
        return kImInvalidParameter;
    return turn(link, 2, 0, raw_counts(va), extended);
}

int32_t ImTurnToAngles(ImRequestChannel& link, double ha, double va, bool extended) {
    if (!in_turn(ha) || !in_turn(va))
        return kImInvalidParameter;
    return turn(link, 3, static_cast<uint32_t>(ToAngleCounts(ha)), raw_counts(va), extended);
}

int32_t ImSetOption114(ImRequestChannel& link, int on) {
    return one_byte(link, kImOption114, on ? 1 : 0);
}

int32_t ImTurnAtSpeed(ImRequestChannel& link, int h, int v, int t) {
    if (t < 1 || t > 100)
        return kImInvalidParameter;
    LinkMessage m = request(kImTurnAtSpeed);
    // The cast comes before the multiplication, so a negative h or v wraps modulo 2^32 into its
    // two's complement pattern instead of overflowing a signed int: -1 gives 0xFFFFCAAB. With t
    // limited to 1 to 100, the third word runs from 20 to 2000.
    m.AppendU32(static_cast<uint32_t>(h) * 13653u);
    m.AppendU32(static_cast<uint32_t>(v) * 13653u);
    m.AppendU32(static_cast<uint32_t>(t) * 20u);
    return run(link, m, kImTurnAtSpeed);
}

int32_t ImSetValue116(ImRequestChannel& link, double x) {
    const double scaled = x * 100000.0;
    // The word is a signed conversion; a value outside it has no wire form.
    if (!std::isfinite(scaled) || scaled <= -2147483649.0 || scaled >= 2147483648.0)
        return kImInvalidParameter;
    LinkMessage m = request(kImValue116);
    // The signed step keeps negative values: x = -0.25 scales to -25000 and is sent as 0xFFFF9E58.
    m.AppendU32(static_cast<uint32_t>(static_cast<int32_t>(scaled)));
    return run(link, m, kImValue116);
}

int32_t ImSetRange120(ImRequestChannel& link, double lo, double hi) {
    // Written as !(lo >= 0.0) and !(lo < hi) so that NaN is refused too. Only hi needs the upper
    // limit, because lo is already known to be smaller.
    if (lo == kLinkNoValue || hi == kLinkNoValue || !(lo >= 0.0) || !(lo < hi) || !fits_unsigned(hi))
        return kImInvalidParameter;
    LinkMessage m = request(kImRange120);
    m.AppendU32(static_cast<uint32_t>(lo));
    m.AppendU32(static_cast<uint32_t>(hi));
    return run(link, m, kImRange120);
}

int32_t ImSetOption121(ImRequestChannel& link, int on) {
    return one_byte(link, kImOption121, on ? 1 : 0);
}

int32_t ImChangeFace(ImRequestChannel& link) {
    return simple(link, kImChangeFace);
}

int32_t ImSetOption130(ImRequestChannel& link, int n) {
    if (n < 0 || n > 1)
        return kImInvalidParameter;
    return one_byte(link, kImOption130, static_cast<uint8_t>(n));
}

int32_t ImSetOption131(ImRequestChannel& link, int n) {
    if (n < 0 || n > 1)
        return kImInvalidParameter;
    return one_byte(link, kImOption131, static_cast<uint8_t>(n));
}

int32_t ImShowBitmap(ImRequestChannel& link, int mode, int x, int y, int height, int width, int kind,
                     const uint8_t* bytes, int count) {
    // count travels in a 16-bit field ahead of the data, hence the 0xFFFF limit. A null bytes
    // pointer is accepted only with a count of 0.
    if (mode < 0 || mode > 1 || count < 0 || count > 0xFFFF || (count > 0 && !bytes))
        return kImInvalidParameter;
    LinkMessage m = request(kImShowBitmap);
    m.AppendU8(static_cast<uint8_t>(mode));
    m.AppendU8(static_cast<uint8_t>(x));
    m.AppendU8(static_cast<uint8_t>(y));
    m.AppendU8(static_cast<uint8_t>(height));
    m.AppendU8(static_cast<uint8_t>(width));
    m.AppendU8(static_cast<uint8_t>(kind));
    m.AppendU16(static_cast<uint16_t>(count));
    m.AppendBytes(bytes, count);
    return run(link, m, kImShowBitmap);
}

// The flag follows a constant zero byte, so this two-byte body cannot use one_byte().
int32_t ImSetOption135(ImRequestChannel& link, int on) {
    LinkMessage m = request(kImOption135);
    m.AppendU8(0);
    m.AppendU8(on ? 1 : 0);
    return run(link, m, kImOption135);
}

int32_t ImSetOption150(ImRequestChannel& link, int n) {
    if (n < 0 || n > 15)
        return kImInvalidParameter;
    return one_byte(link, kImOption150, static_cast<uint8_t>(n));
}

int32_t ImSetOption151(ImRequestChannel& link, int n) {
    if (n < 1 || n > 4)
        return kImInvalidParameter;
    return one_byte(link, kImOption151, static_cast<uint8_t>(n));
}

int32_t ImStartMeasurement(ImRequestChannel& link, int a, int b, int c, int d) {
    // The range of c has a gap: 3 and 5 are accepted, 4 is not.
    if (a < 1 || a > 5 || b < 1 || b > 14 || c < 1 || c > 10 || c == 4 || d < 1 || d > 8)
        return kImInvalidParameter;
    LinkMessage m = request(kImStartMeasurement);
    m.AppendU8(static_cast<uint8_t>(a));
    m.AppendU8(static_cast<uint8_t>(b));
    m.AppendU8(static_cast<uint8_t>(c));
    m.AppendU8(static_cast<uint8_t>(d));
    return run(link, m, kImStartMeasurement);
}

int32_t ImSetOption158(ImRequestChannel& link, int on) {
    return one_byte(link, kImOption158, on ? 1 : 0);
}

int32_t ImGetOption159(ImRequestChannel& link, bool* flag) {
    if (!flag)
        return kImInvalidParameter;
    LinkMessage m = request(kImOption159);
    // Sent directly because run() would refuse this reply: it is 4 bytes long, the status part
    // plus one flag byte.
    int32_t r = link.ImSendRequest(kImOption159, m);
    if (r == kImSuccess)
        r = reply_status(m, 4);
    if (r == kImSuccess)
        *flag = m.ReadU8() != 0;
    return r;
}

int32_t ImReadWord(ImRequestChannel& link, uint16_t selector, uint32_t* word) {
    if (!word)
        return kImInvalidParameter;
    LinkMessage m = request(kImReadWord);
    m.AppendU16(selector);
    int32_t r = link.ImSendRequest(kImReadWord, m);
    // The expected 7 bytes are the 3 up to the status plus one 32-bit word.
    if (r == kImSuccess)
        r = reply_status(m, 7);
    if (r == kImSuccess)
        *word = m.ReadU32();
    return r;
}

int32_t ImWriteWord(ImRequestChannel& link, const uint32_t* word) {
    if (!word)
        return kImInvalidParameter;
    LinkMessage m = request(kImWriteWord);
    m.AppendU32(*word);
    return run(link, m, kImWriteWord);
}

int32_t ImGetValue162(ImRequestChannel& link, double* value) {
    if (!value)
        return kImInvalidParameter;
    LinkMessage m = request(kImValue162);
    int32_t r = link.ImSendRequest(kImValue162, m);
    if (r == kImSuccess)
        r = reply_status(m, 10);
    if (r == kImSuccess) {
        // The value occupies the last four of the 10 bytes, so offsets 3 to 5 are skipped. A
        // double holds any 32-bit word exactly.
        m.Seek(6);
        *value = static_cast<double>(m.ReadU32());
    }
    return r;
}

int32_t ImSetRadio(ImRequestChannel& link, int channel, int network) {
    if (channel < 1 || channel > 30 || network < 1 || network > 255)
        return kImInvalidParameter;
    LinkMessage m = request(kImRadio);
    m.AppendU8(static_cast<uint8_t>(channel));
    m.AppendU8(static_cast<uint8_t>(network));
    return run(link, m, kImRadio);
}

int32_t ImGetIdentity(ImRequestChannel& link, ImIdentity* record) {
    if (!record)
        return kImInvalidParameter;
    LinkMessage m = request(kImIdentity);
    int32_t r = link.ImSendRequest(kImIdentity, m);
    if (r == kImSuccess)
        r = reply_status(m, kIdentityReplyLength);
    if (r != kImSuccess)
        return r;
    // The exact length check above is what allows the fixed offsets below; they fill the 233 bytes
    // up to the closing word at 229.
    const uint8_t* b = m.Bytes();
    ImIdentity& id = *record;
    id.model_code = LinkU16(b + 3);
    id.identity_word1 = LinkU32(b + 5);
    id.identity_word2 = LinkU32(b + 9);
    // Four slots of 30 bytes start at 13; the last begins at 103 and ends where the version words
    // start, at 133.
    for (int t = 0; t < 4; ++t) {
        const uint8_t* s = b + 13 + 30 * t;
        int n = 0;
        // A slot need not contain a zero, so the copy also stops at kIdentityTextChars; the
        // destination needs one more char for the terminator.
        while (n < kIdentityTextChars && s[n] != 0) {
            id.texts[t][n] = static_cast<char>(s[n]);
            ++n;
        }
        id.texts[t][n] = '\0';
    }
    // Cuts the formatted text at kVersionTextChars and terminates it, so out must have room for
    // one char more.
    auto version = [](uint32_t word, char* out) {
        const LinkText text = VersionText(word);
        int n = 0;
        for (; n < text.Length() && n < kVersionTextChars; ++n)
            out[n] = text.Chars()[n];
        out[n] = '\0';
    };
    version(LinkU32(b + 133), id.versions[0]);
    version(LinkU32(b + 137), id.versions[1]);
    // Each component takes 8 bytes, number then version. The last, i = 10, reads at 221 and 225
    // and so ends at 229.
    for (int i = 0; i < 11; ++i) {
        id.components[i].number = LinkU32(b + 141 + 8 * i);
        version(LinkU32(b + 145 + 8 * i), id.components[i].version);
    }
    id.closing_word = LinkU32(b + 229);
    return kImSuccess;
}

int32_t ImSetValue190(ImRequestChannel& link, int n) {
    if (n < 1 || n > 10000)
        return kImInvalidParameter;
    LinkMessage m = request(kImValue190);
    m.AppendU32(static_cast<uint32_t>(n));
    return run(link, m, kImValue190);
}

int32_t ImSetOption200(ImRequestChannel& link, int n) {
    if (n < 1 || n > 2)
        return kImInvalidParameter;
    return one_byte(link, kImOption200, static_cast<uint8_t>(n));
}

int32_t ImFocusAt(ImRequestChannel& link, double distance) {
    const double scaled = distance * 100000.0;
    // The check is on the scaled value: 2.5 is sent as 250000, and distances from about 42949.673
    // upward are refused, as are negative ones.
    if (!fits_unsigned(scaled))
        return kImInvalidParameter;
    LinkMessage m = request(kImFocus);
    m.AppendU32(static_cast<uint32_t>(scaled));
    // The body ends with this constant 16-bit word whatever the distance.
    m.AppendU16(1000);
    return run(link, m, kImFocus);
}
