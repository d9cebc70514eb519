// The capability reply (command 171): a fixed base of 61 bytes and an optional extension whose
// pieces come one after the other; a reply may end after any whole piece, never inside one.

#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_units.h"

#include <cstring>

namespace {

constexpr int k_base_length = 61;
// Where each piece of the extension ends: words 1..4, J and K, L, the twelfth flag, M, N, O, P
// and the replacement of B.
constexpr int k_piece_ends[] = {65, 69, 73, 77, 81, 85, 86, 90, 94, 95, 96, 100};

bool whole_pieces(int length) {
    if (length == k_base_length)
        return true;
    for (int end : k_piece_ends)
        if (length == end)
            return true;
    return false;
}

} // namespace

void ClearCapabilityRecord(ImCapabilities& c) {
    std::memset(&c, 0, sizeof c);
    c.value_b = c.value_c = c.value_d = kLinkNoValue;
    for (auto& group : c.accuracy)
        for (double& v : group)
            v = kLinkNoValue;
}

int32_t ImGetCapabilities(ImRequestChannel& link, ImCapabilities* record) {
    if (!record)
        return kImInvalidParameter;
    LinkMessage m;
    m.SetClass(kLinkRequest);
    m.SetSubKind(0);
    m.SetMessageId(kImCapabilities);
    const int32_t sent = link.ImSendRequest(kImCapabilities, m);
    if (sent != kImSuccess)
        return sent;
    if (m.Length() < 3)
        return kImBadReply;
    const uint8_t* b = m.Bytes();
    const int32_t status = StatusToResult(b[2]);
    if (status != kImSuccess)
        return status;
    const int length = m.Length();
    if (!whole_pieces(length))
        return kImBadReply;

    ImCapabilities& c = *record;
    for (int i = 0; i < 11; ++i)
        c.flags[i] = b[3 + i] == 1;
    c.value_a = LinkU16(b + 14);
    c.value_b = static_cast<double>(LinkU32(b + 16));
    for (int g = 0; g < 6; ++g) {
        const uint8_t* a = b + 20 + 4 * g;
        c.accuracy[g][0] = a[0] * 0.001;
        c.accuracy[g][1] = a[1];
        c.accuracy[g][2] = a[2] * kAngleUnit;
        c.accuracy[g][3] = a[3] * kAngleUnit;
    }
    c.value_c = static_cast<double>(LinkU32(b + 44));
    c.value_d = static_cast<double>(LinkU16(b + 48));
    c.word_e = LinkU32(b + 50);
    c.word_f = LinkU32(b + 54);
    c.byte_g = b[58];
    c.byte_h = b[59];
    c.byte_i = b[60];

    // Absent pieces keep their documented defaults.
    for (uint32_t& w : c.words)
        w = 0;
    c.value_j = c.value_k = 0;
    c.value_l = 1;
    c.flags[11] = false;
    c.word_m = c.word_n = 0;
    c.byte_o = c.byte_p = 0;

    for (int w = 0; w < 4 && 61 + 4 * w < length; ++w)
        c.words[w] = LinkU32(b + 61 + 4 * w);
    if (length > 77 && (c.words[0] & 0x4)) {
        c.value_j = LinkU16(b + 77);
        c.value_k = LinkU16(b + 79);
    }
    if (length > 81 && (c.words[0] & 0x8))
        c.value_l = LinkU32(b + 81);
    if (length > 85)
        c.flags[11] = b[85] != 0;
    if (length > 86)
        c.word_m = LinkU32(b + 86);
    if (length > 90)
        c.word_n = LinkU32(b + 90);
    if (length > 94)
        c.byte_o = b[94];
    if (length > 95)
        c.byte_p = b[95];
    if (length > 96 && (c.words[1] & 0x1000))
        c.value_b = LinkU32(b + 96) * 0.001;
    return kImSuccess;
}
