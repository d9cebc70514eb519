/*
 * Reads numbers out of fixed-width device fields, edits device texts in place and wraps replies in
 * a checksummed frame. Both number readers cut the field to its width first and then share one
 * strict parser, so a field with a stray character gives 0 and not the digits before it. A caller
 * therefore cannot tell a bad field from a real zero.
 */
#include "shell/tstab/ts_text.h"

#include "common/text_checksum.h"

#include <cctype>
#include <limits>

namespace olza::tstab {
namespace {

constexpr int kRoboticProtocol = 2;

// Parses the field as [blanks][sign]digits[blanks]; 0 when it is not that.
long parse_field(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    const size_t digits_start = i;
    long value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        // Leaves room for value * 10 + 9, so the next digit cannot overflow; a longer number gives
        // 0, as do the few values just below the limit of long.
        if (value > (std::numeric_limits<long>::max() - 9) / 10)
            return 0;
        value = value * 10 + (field[i] - '0');
    }
    if (i == digits_start)
        return 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i != field.size())
        return 0;
    return negative ? -value : value;
}

} // namespace

long TextToInt(std::string_view text, int n) {
    if (n < 1 || text.size() < static_cast<size_t>(n))
        return 0;
    return parse_field(text.substr(0, static_cast<size_t>(n)));
}

long TextToLong(std::string_view text, int n) {
    if (n < 1 || text.size() < static_cast<size_t>(n))
        return 0;
    // Works on a copy because the blanks are overwritten. "12 " reads as 120 here but as 12 in
    // TextToInt, and " -5" becomes "0-5", which is no number and gives 0.
    std::string field(text.substr(0, static_cast<size_t>(n)));
    SpacesToZeros(&field);
    return parse_field(field);
}

int FindText(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || pattern.size() > text.size())
        return -1;
    const size_t at = text.find(pattern);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int CutText(std::string* text, int pos, int n) {
    if (pos < 0 || n < 0 || static_cast<size_t>(pos) >= text->size())
        return -1;
    text->erase(static_cast<size_t>(pos), static_cast<size_t>(n));
    return 0;
}

int EraseText(std::string* text, int pos, int count) {
    const int before = static_cast<int>(text->size());
    if (pos >= 0 && pos < before && count > 0)
        text->erase(static_cast<size_t>(pos), static_cast<size_t>(count));
    return before;
}

int SpacesToZeros(std::string* text) {
    for (char& c : *text)
        if (c == ' ')
            c = '0';
    return static_cast<int>(text->size());
}

char FrameChecksum(std::string_view text, int n) {
    if (n > 0 && static_cast<size_t>(n) < text.size())
        text = text.substr(0, static_cast<size_t>(n));
    return TextChecksum(text);
}

std::string BuildFrame(std::string_view text, char address, int protocol) {
    if (text.empty())
        return {};
    std::string body{'T', address};
    // Only the first character decides: an ACK or NAK goes out alone, without STX and ETX, and
    // whatever follows it in the text is dropped.
    if (text[0] == kAck || text[0] == kNak) {
        body.push_back(text[0]);
    } else {
        body.push_back(kStx);
        if (protocol == kRoboticProtocol)
            body.push_back('0');
        body.append(text);
        body.push_back(kEtx);
    }
    std::string frame{kSoh};
    frame += body;
    // Taken before SOH and the tail join in, so it covers 'T' up to ETX, or up to the ACK or NAK.
    frame.push_back(FrameChecksum(body, 0));
    frame += {kEot, '\r', '\n'};
    return frame;
}

} // namespace olza::tstab
