/*
 * Splits the text at its commas, then checks the four fields in order and turns them into line
 * settings. The first field that fails ends the parse with nullopt, so a caller never gets partly
 * filled settings. The fields are views into the caller's text, not copies.
 */
#include "outside/seriallink/line_params.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace olza::seriallink {

namespace {

std::u16string_view trimmed(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t'))
        s.remove_suffix(1);
    return s;
}

// Takes digits only, so a sign or an inner blank fails. The six-character limit keeps the value at
// 999999 or less, which cannot overflow a DWORD.
std::optional<DWORD> number(std::u16string_view s) {
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    DWORD v = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + static_cast<DWORD>(c - u'0');
    }
    return v;
}

} // namespace

std::optional<LineParams> ParseLineParams(std::u16string_view text) {
    std::vector<std::u16string_view> fields;
    for (;;) {
        const size_t comma = text.find(u',');
        fields.push_back(trimmed(text.substr(0, comma)));
        // The piece after the last comma is stored before the loop ends, so "9600,N,8,1," yields
        // five fields and is refused, and an empty text yields one.
        if (comma == std::u16string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (fields.size() != 4)
        return std::nullopt;
    LineParams p;
    constexpr std::array<DWORD, 8> speeds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    const auto speed = number(fields[0]);
    if (!speed || std::find(speeds.begin(), speeds.end(), *speed) == speeds.end())
        return std::nullopt;
    p.speed = *speed;
    if (fields[1].size() != 1)
        return std::nullopt;
    switch (fields[1][0]) {
    case u'N':
    case u'n':
        p.parity = NOPARITY;
        break;
    case u'E':
    case u'e':
        p.parity = EVENPARITY;
        break;
    case u'O':
    case u'o':
        p.parity = ODDPARITY;
        break;
    default:
        return std::nullopt;
    }
    const auto length = number(fields[2]);
    if (!length || (*length != 7 && *length != 8))
        return std::nullopt;
    p.length = static_cast<BYTE>(*length);
    const auto stop = number(fields[3]);
    if (!stop || (*stop != 1 && *stop != 2))
        return std::nullopt;
    // The digit cannot be stored as it is, because ONESTOPBIT is 0.
    p.stop = *stop == 1 ? ONESTOPBIT : TWOSTOPBITS;
    return p;
}

} // namespace olza::seriallink
