/*
 * Shifts stream bits into a 30-bit word register and turns words into header fields and data, with
 * all state in the caller's Rtcm2Decoder. While hunting, the register is tried as a first header
 * word after each bit; a match fixes the word boundaries, and later words are judged once 30 bits
 * have come. The second header word confirms the alignment and gives the number of data words. Bad
 * parity sends the decoder back to hunting, while a finished message keeps the alignment, so the
 * next word must be a header.
 */
#include "protocols/rtcmrelay/rtcm2_decoder.h"

#include <cstddef>

namespace olza::gnss {

namespace {

// Parity masks of D29*, D30*, d1 .. d24.
constexpr uint8_t kParityMask[26] = {0x29, 0x16, 0x2A, 0x34, 0x3B, 0x1C, 0x2F, 0x37, 0x1A,
                                     0x0D, 0x07, 0x23, 0x31, 0x38, 0x3D, 0x3E, 0x1F, 0x0E,
                                     0x26, 0x32, 0x19, 0x2C, 0x16, 0x0B, 0x25, 0x13};

constexpr uint32_t kDataBits = 0x3FFFFFC0u;
constexpr uint32_t kD30Star = 1u << 30;
constexpr uint32_t kD29Star = 1u << 31;

// The first bit sent is the lowest of the byte but the highest of its six in the word, so 0x01
// becomes 0x20.
uint8_t reverse6(uint8_t v) {
    uint8_t r = 0;
    for (int i = 0; i < 6; ++i)
        if (v & (1u << i))
            r |= static_cast<uint8_t>(1u << (5 - i));
    return r;
}

// The word with its data bits complemented when D30* says they were sent inverted.
uint32_t true_word(uint32_t word) {
    return (word & kD30Star) ? word ^ kDataBits : word;
}

bool parity_ok(uint32_t word) {
    uint32_t w = true_word(word);
    return Rtcm2Parity(w) == (w & 0x3Fu);
}

// With no filter (-1) the station is compared with that of the message before, so a first message
// from station 513 gives kRtcm2OtherStation and a second one kRtcm2Message.
int end_of_message(Rtcm2Decoder& d) {
    int result = d.station_filter == -1
                     ? (d.station == d.previous_station ? kRtcm2Message : kRtcm2OtherStation)
                     : (d.station == d.station_filter ? kRtcm2Message : kRtcm2OtherStation);
    d.previous_station = d.station;
    d.state = 0;
    d.bit_count = 0;
    return result;
}

// The register keeps its bits, so the hunt goes on with the very next bit.
void lose_sync(Rtcm2Decoder& d) {
    d.state = 0;
    d.synchronised = 0;
}

// Header word 1 at this bit position: a preamble, straight or inverted, with good parity (or a
// parity that is only wrong in the carried-over D29*).
bool try_header(Rtcm2Decoder& d) {
    uint32_t w = d.word;
    uint32_t preamble = (w >> 22) & 0xFFu;
    int layout;
    if (preamble == 0x66 || preamble == 0x8B) {
        // The preamble's polarity settles D30* whatever bit was received there: clear for a
        // straight preamble, set for an inverted one (0x99 is 0x66 complemented).
        w &= ~kD30Star;
        layout = preamble == 0x66 ? 2 : 1;
    } else if (preamble == 0x99 || preamble == 0x74) {
        w |= kD30Star;
        layout = preamble == 0x99 ? 2 : 1;
    } else {
        return false;
    }
    uint32_t t = true_word(w);
    // A wrong input bit changes the parity by its own mask; 0x29 is the mask of D29*, so flipping
    // that bit makes the parity fit.
    uint32_t syndrome = Rtcm2Parity(t) ^ (t & 0x3Fu);
    if (syndrome == 0x29)
        w ^= kD29Star;
    else if (syndrome != 0)
        return false;
    d.word = w;
    t = true_word(w);
    d.layout = layout;
    if (layout == 2) {
        d.message_type = static_cast<int32_t>((t >> 16) & 0x3F);
        if (d.message_type == 0)
            d.message_type = 64;
        d.station = static_cast<int32_t>((t >> 6) & 0x3FF);
    } else {
        d.message_type = static_cast<int32_t>((t >> 18) & 0x0F);
        if (d.message_type == 0)
            d.message_type = 16;
        d.station = static_cast<int32_t>((t >> 6) & 0xFFF);
    }
    d.state = 1;
    d.bit_count = 0;
    return true;
}

// A whole 30-bit word has arrived while aligned.
int complete_word(Rtcm2Decoder& d) {
    switch (d.state) {
    case 0:
        if (try_header(d))
            return kRtcm2Header1;
        lose_sync(d);
        return kRtcm2ParityError;
    case 1: {
        if (!parity_ok(d.word)) {
            lose_sync(d);
            return kRtcm2ParityError;
        }
        uint32_t t = true_word(d.word);
        d.synchronised = 1;
        d.z_count = static_cast<int32_t>((t >> 17) & 0x1FFF);
        d.sequence = static_cast<int32_t>((t >> 14) & 0x7);
        d.word_count = static_cast<int32_t>((t >> 9) & 0x1F);
        d.health = static_cast<int32_t>((t >> 6) & 0x7);
        if (d.word_count > 0) {
            d.state = 2;
            d.word_index = 0;
            return kRtcm2Header2;
        }
        return end_of_message(d);
    }
    default:
        if (!parity_ok(d.word)) {
            lose_sync(d);
            return kRtcm2ParityError;
        }
        // The count has five bits, so the index reaches 30 at most, inside the 32 entries. The
        // data stays in bits 29..6.
        d.data[static_cast<size_t>(d.word_index++)] = true_word(d.word) & kDataBits;
        if (d.word_index >= d.word_count)
            return end_of_message(d);
        return kRtcm2Nothing;
    }
}

} // namespace

uint32_t Rtcm2Parity(uint32_t word) {
    uint32_t parity = 0;
    for (int i = 0; i < 26; ++i)
        if (word & (1u << (31 - i)))
            parity ^= kParityMask[i];
    return parity;
}

// The last message's station survives in previous_station, so without a filter a reset does not
// make that station a new one.
void Rtcm2Reset(Rtcm2Decoder& decoder, int32_t station_filter) {
    decoder.state = 0;
    decoder.bit_count = 0;
    decoder.synchronised = 0;
    decoder.word = 0;
    decoder.station = -1;
    decoder.station_filter = station_filter;
}

int Rtcm2Decode(int rtcm_bytes, uint8_t byte, Rtcm2Decoder& d) {
    int bits = 8;
    uint8_t value = byte;
    if (rtcm_bytes) {
        if ((byte & 0xC0) != 0x40)
            return kRtcm2Nothing;
        bits = 6;
        value = byte & 0x3F;
        // At most 23 bits are held here, so six more make 29: no word can end, and the bit-by-bit
        // path is not needed.
        if (d.synchronised && d.bit_count < 24) {
            d.word = (d.word << 6) | reverse6(value);
            d.bit_count += 6;
            return kRtcm2Nothing;
        }
    }
    int result = kRtcm2Nothing;
    for (int i = 0; i < bits; ++i) {
        d.word = (d.word << 1) | ((value >> i) & 1u);
        if (d.state == 0 && !d.synchronised) {
            // Hunting: every bit position may end a header word.
            if (try_header(d))
                result = kRtcm2Header1;
            continue;
        }
        // After a header found in mid-byte, the rest of that byte already counts towards the next
        // word.
        if (++d.bit_count < 30)
            continue;
        d.bit_count = 0;
        int r = complete_word(d);
        if (r != kRtcm2Nothing)
            result = r;
    }
    return result;
}

} // namespace olza::gnss
