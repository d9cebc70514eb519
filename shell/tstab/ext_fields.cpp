/*
 * Cuts fixed-width texts into numbers by moving a position along them. The two target parsers call
 * take for each field, which advances the position, and step over single separator characters
 * themselves; the text's length decides whether the optional leading field is there. The item
 * parser works on whole groups at fixed offsets instead.
 */
#include "shell/tstab/ext_fields.h"

#include "shell/tstab/ts_text.h"

#include <cctype>

namespace olza::tstab {
namespace {

constexpr int kProtocolFirst = 1;
constexpr size_t kItemGroup = 16;
constexpr size_t kGuideLength = 10;

// The field of n characters at pos (a field beyond the text reads 0); pos moves past it.
long take(std::string_view text, size_t* pos, int n) {
    const size_t at = *pos;
    *pos += static_cast<size_t>(n);
    // A position equal to the size is still valid for substr and gives an empty view; one beyond
    // it would throw.
    if (at > text.size())
        return 0;
    return TextToInt(text.substr(at), n);
}

int item_type(char letter) {
    switch (letter) {
    case 'R':
        return 1;
    case 'C':
        return 2;
    case 'N':
        return 3;
    default:
        return 0;
    }
}

int digit(char c) {
    // The cast matters because isdigit is undefined for negative char values, which bytes above
    // 127 can be.
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

} // namespace

bool ParseExtObservation(int protocol, std::string_view text, ExtObservation* out) {
    *out = ExtObservation{};
    size_t pos = 0;
    if (protocol == 0 || protocol == 2) {
        // Without the angle the position stays at 0, so the distance is read from the start:
        // "0001234" alone gives 1.234.
        if (text.size() > 7)
            out->angle = take(text, &pos, 7) * 0.0001;
        out->distance = take(text, &pos, 7) * 0.001;
        out->height = take(text, &pos, 7) * 0.001;
        return true;
    }
    if (protocol != kProtocolFirst)
        return false;
    // With the height the full text is 9+1+8+1+9 = 28 characters, without it 18, so 20 tells the
    // two apart.
    if (text.size() > 20) {
        out->height = take(text, &pos, 9) * 0.0001;
        ++pos;
    }
    out->angle = take(text, &pos, 8) * 0.0001;
    ++pos;
    out->distance = take(text, &pos, 9) * 0.0001;
    return true;
}

ExtCoordinates ParseExtTarget(bool wide, std::string_view text) {
    const int n = wide ? 12 : 9;
    ExtCoordinates out;
    size_t pos = 0;
    if (text.size() > 20) {
        out.x = take(text, &pos, n) * 0.0001;
        ++pos;
    }
    out.y = take(text, &pos, n) * 0.0001;
    ++pos;
    out.z = take(text, &pos, n) * 0.0001;
    return out;
}

ExtItemList ParseExtItems(std::string_view text) {
    ExtItemList list;
    if (text.empty())
        return list;
    // The digit counts from 1: '1' gives row 0, while '0' or a non-digit gives -1, the same as no
    // focus row.
    list.focus_row = digit(text[0]) - 1;
    // A text of 40 characters gives items at 1 and 17; a third would need 49.
    for (size_t at = 1; at + kItemGroup <= text.size(); at += kItemGroup) {
        const std::string_view group = text.substr(at, kItemGroup);
        ExtItem item;
        item.guide = std::string(group.substr(0, kGuideLength));
        item.identifier = group[10];
        item.type = item_type(group[11]);
        item.width = digit(group[12]);
        item.decimals = digit(group[14]) * 10 + digit(group[15]);
        list.items.push_back(item);
    }
    return list;
}

} // namespace olza::tstab
