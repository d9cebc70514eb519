/*
 * Turns a form text into item codes and back, and builds output lines from the codes. ReadForm
 * keeps the codes ItemLabel knows; BuildLine writes the date and time itself and takes codes 2 to
 * 23 from the kFields table, which pairs a format with the value it prints. A field without its
 * distance becomes blanks of the same width, so the columns keep their places. SOH and CR LF are
 * added afterwards and do not count towards the line limit.
 */
#include "programs/handover/output_items.h"

#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace olza::handover {
namespace {

// The index is the item code, so the order is tied to the numbers stored in form texts. An entry
// left out at the end would be null, and ReadForm would then drop that code as unknown.
constexpr std::array<const char16_t*, kItemCount> kLabels = {
    u"00:日付(YY/MM/DD)",
    u"01:時刻(HH:MM:SS)",
    u"02:水平角",
    u"03:鉛直角",
    u"04:斜距離",
    u"05:水平距離",
    u"06:鉛直距離(比高)",
    u"07:Ｘ座標",
    u"08:Ｙ座標",
    u"09:Ｚ座標",
    u"10:水平角(高精度)",
    u"11:鉛直角(高精度)",
    u"12:斜距離(高精度)",
    u"13:Ｘ座標(ローカル)",
    u"14:Ｙ座標(ローカル)",
    u"15:Ｚ座標(ローカル)",
    u"16:機器傾きＸ(秒)",
    u"17:機器傾きＹ(秒)",
    u"18:Ｘ座標(高精度)",
    u"19:Ｙ座標(高精度)",
    u"20:Ｚ座標(高精度)",
    u"21:Ｘ座標(ローカル高精度)",
    u"22:Ｙ座標(ローカル高精度)",
    u"23:Ｚ座標(ローカル高精度)",
};

// A piece's leading decimal number, like the C library's reading: blanks, a sign, digits.
// Large numbers are held at a bound so that they stay outside the codes without overflowing.
int PieceNumber(std::u16string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == u' ' || piece[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == u'-' || piece[i] == u'+'))
        negative = piece[i++] == u'-';
    int n = 0;
    // The bound keeps the next step small: 100000 * 10 + 9 still fits an int, and a piece such as
    // "4294967298" ends at 100000, which is no code, where wrapping could have given 2.
    for (; i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9'; ++i)
        n = std::min(n * 10 + (piece[i] - u'0'), 100000);
    return negative ? -n : n;
}

void Append(std::string& line, const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    line += buf;
}

void AppendBlank(std::string& line, std::size_t width) {
    line.append(width, ' ');
    line += ',';
}

double SecondsToDms(double seconds) {
    Calc_secdms(&seconds);
    return seconds;
}

double RadiansToDms(double radians) {
    Calc_raddms(&radians);
    return radians;
}

bool IsLeadByte(unsigned char c) {
    // Bytes A1h to DFh lie between the two ranges because they are single-byte half-width katakana
    // in code page 932.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

const char16_t* ItemLabel(int code) {
    return code >= 0 && code < kItemCount ? kLabels[static_cast<std::size_t>(code)] : nullptr;
}

bool HasItem(const std::vector<int>& form, int code) {
    return std::find(form.begin(), form.end(), code) != form.end();
}

bool HasComputedCoordinate(const std::vector<int>& form) {
    // Codes 13 to 15 and 21 to 23 are left out: they print the instrument's own coordinates.
    return std::any_of(form.begin(), form.end(),
                       [](int c) { return (c >= 7 && c <= 9) || (c >= 18 && c <= 20); });
}

FormReading ReadForm(std::u16string_view text) {
    FormReading r;
    while (!text.empty()) {
        std::u16string_view piece;
        const std::size_t comma = text.find(u',');
        if (comma == std::u16string_view::npos) {
            piece = text.substr(0, text.find(u'\n'));
            text = {};
        } else {
            piece = text.substr(0, comma);
            text.remove_prefix(comma + 1);
        }
        // "2,,abc,99,5" gives 2, 0, 5: the empty piece is skipped, "abc" reads as 0 and becomes
        // the date item, and 99 has no label.
        if (piece.empty())
            continue;
        const int code = PieceNumber(piece);
        if (!ItemLabel(code))
            continue;
        // Checked only once a further valid code turns up, so exactly 30 codes do not set
        // overLimit, even with unknown pieces after them.
        if (r.codes.size() == kFormLimit) {
            r.overLimit = true;
            break;
        }
        r.codes.push_back(code);
    }
    return r;
}

std::u16string FormText(const std::vector<int>& form) {
    std::u16string text;
    for (int code : form) {
        for (char c : std::to_string(code))
            text += static_cast<char16_t>(c);
        text += u',';
    }
    return text;
}

std::string PortBytes(std::string_view line, bool addSoh) {
    std::string bytes = addSoh ? std::string(1, '\x01') : std::string();
    return bytes.append(line).append("\r\n");
}

std::string FileBytes(std::string_view line) {
    return PortBytes(line, false);
}

std::size_t WholeCharacterPrefix(std::string_view text, std::size_t limit) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A lead byte takes its follower along: with a limit of 511 and a lead byte at index 510,
        // the step would reach 512, so the prefix ends at 510. A lead byte that ends the text has
        // no follower and counts as one.
        const std::size_t width =
            IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return i;
}

namespace {

// When a field holds its value; otherwise it is blank.
enum class When { Always, Distance, RawDistance };

// The format carries the comma but the width does not, because AppendBlank adds its own: "%8.3f,"
// prints 1.5 as three spaces and "1.500,", and its blank is eight spaces and a comma. A changed
// format needs its width changed with it.
struct Field {
    const char* format;
    std::size_t width;
    When when;
    double (*value)(const LineValues&);
};

// Codes 2 to 23; 0 and 1 are the date and the time.
const std::array<Field, kItemCount - 2> kFields = {{
    {"%8.4f,", 8, When::Always, [](const LineValues& v) { return SecondsToDms(v.hAngleSeconds); }},
    {"%8.4f,", 8, When::Always, [](const LineValues& v) { return SecondsToDms(v.vAngleSeconds); }},
    {"%8.3f,", 8, When::Distance, [](const LineValues& v) { return v.distances.sd; }},
    {"%8.3f,", 8, When::Distance, [](const LineValues& v) { return v.distances.hd; }},
    {"%8.3f,", 8, When::Distance, [](const LineValues& v) { return v.distances.vd; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.computed.x; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.computed.y; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.computed.z; }},
    {"%9.5f,", 9, When::Always, [](const LineValues& v) { return RadiansToDms(v.hAngleRadians); }},
    {"%9.5f,", 9, When::Always, [](const LineValues& v) { return RadiansToDms(v.vAngleRadians); }},
    {"%9.4f,", 9, When::RawDistance, [](const LineValues& v) { return v.distances.sdRaw; }},
    {"%12.3f,", 12, When::Distance, [](const LineValues& v) { return v.local.x; }},
    {"%12.3f,", 12, When::Distance, [](const LineValues& v) { return v.local.y; }},
    {"%12.3f,", 12, When::Distance, [](const LineValues& v) { return v.local.z; }},
    {"%7.0f,", 7, When::Always, [](const LineValues& v) { return v.tiltX; }},
    {"%7.0f,", 7, When::Always, [](const LineValues& v) { return v.tiltY; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.computedRaw.x; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.computedRaw.y; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.computedRaw.z; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.localRaw.x; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.localRaw.y; }},
    {"%13.4f,", 13, When::Distance, [](const LineValues& v) { return v.localRaw.z; }},
}};

void AppendField(std::string& line, const Field& f, const LineValues& v) {
    // The rounded slope distance decides for the other distances and the coordinates too, so a
    // vertical distance of 0 or below still prints when sd is above 0. Item 12 goes by its own
    // unrounded value.
    const bool present = f.when == When::Always || (f.when == When::Distance && v.distances.sd > 0) ||
                         (f.when == When::RawDistance && v.distances.sdRaw > 0);
    if (present)
        Append(line, f.format, f.value(v));
    else
        AppendBlank(line, f.width);
}

} // namespace

std::string BuildLine(const std::vector<int>& form, const LineValues& v, std::string_view received) {
    std::string line;
    char buf[64];
    for (int code : form) {
        if (code == 0) {
            std::snprintf(buf, sizeof buf, "%02d/%02d/%02d,", v.year, v.month, v.day);
            line += buf;
        } else if (code == 1) {
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d,", v.hour, v.minute, v.second);
            line += buf;
        } else if (code >= 2 && code < kItemCount) {
            // Shifted by two because kFields starts at code 2: code 12 is entry 10, the unrounded
            // slope distance.
            AppendField(line, kFields[static_cast<std::size_t>(code - 2)], v);
        }
        // A form longer than the editor allows (restored settings) must not grow past a line.
        if (line.size() > kLineLimit)
            break;
    }
    if (!received.empty()) {
        line += received;
        line += ',';
    }
    // Thirty of the widest fields take 30 * 14 = 420 bytes when the values fit their widths, so a
    // long received text can be cut here, and its closing comma goes with it.
    line.resize(WholeCharacterPrefix(line, kLineLimit));
    return line;
}

} // namespace olza::handover
