/*
 * Formats a link message as one line of hex and logs it while logging is on. The masking offset is
 * worked out once from class and id; the byte loop then prints digits below it and stars from it
 * on, so the line still shows the message's length.
 */
#include "protocols/tswire/link_trace.h"

#include "protocols/tswire/link_log.h"

namespace {

constexpr int k_read_word = 160;
constexpr int k_write_word = 161;

// The first byte offset that is masked, or the length when nothing is.
int first_masked(const LinkMessage& m) {
    // Class and id are only asked for when two bytes are present; a shorter message is printed in
    // full.
    if (m.Length() < 2)
        return m.Length();
    const int id = m.GetMessageId();
    const int cls = m.GetClass();
    if (cls == kLinkReply && id == k_read_word)
        return 3; // after the status byte
    if (cls == kLinkRequest && id == k_write_word)
        return 2;
    return m.Length();
}

} // namespace

std::string ImTraceLine(const LinkMessage& message, bool received) {
    static const char k_hex[] = "0123456789ABCDEF";
    std::string line = received ? "KLP Rx [ " : "KLP Tx [ ";
    const int masked = first_masked(message);
    const uint8_t* b = message.Bytes();
    line.reserve(line.size() + static_cast<size_t>(message.Length()) * 3 + 1);
    for (int i = 0; i < message.Length(); ++i) {
        if (i >= masked) {
            line += "** ";
            continue;
        }
        line += k_hex[b[i] >> 4];
        line += k_hex[b[i] & 0xF];
        line += ' ';
    }
    line += ']';
    return line;
}

void ImTraceMessage(const LinkMessage& message, bool received) {
    if (LinkLogOn())
        LinkLog(ImTraceLine(message, received));
}
