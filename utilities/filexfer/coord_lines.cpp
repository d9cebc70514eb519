/*
 * Turns stored points into the text lines of three coordinate formats and derives the paths of a
 * standard export. ReadStoredPoint copies a record into a StoredPoint, which PointLine then
 * formats; FormatHeader and FormatTrailer supply what stands before and after the points. Text is
 * converted by Sjis, numbers are printed by Printf, and APA lines get their checksum from
 * WithChecksum. An unknown format gives empty text, not an error.
 */
#include "utilities/filexfer/coord_lines.h"

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/pointstore.h"
#include "outside/charmap/charmap.h"

#include <cstdio>

namespace olza::filexfer {
namespace {

// Shift-JIS into a buffer of the given size, cut there as the converter cuts.
std::string Sjis(const std::u16string& text, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    const int n = CharmapTCharToChar(text.c_str(), out.data(), bytes);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Any length: a coordinate far out still prints whole.
std::string Printf(const char* fmt, auto... args) {
    std::string out(256, '\0');
    int n = std::snprintf(out.data(), out.size(), fmt, args...);
    // snprintf returns the length without the terminator: 255 characters fit in the 256 bytes,
    // while 256 need a second pass with 257.
    if (n >= static_cast<int>(out.size())) {
        out.resize(static_cast<size_t>(n) + 1);
        n = std::snprintf(out.data(), out.size(), fmt, args...);
    }
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The lifts push a value the double holds just below a rounding step over it.
struct Numbers {
    std::string x, y, z;
};

// An x of 0.12344999999 becomes 0.12345000999 and prints as 0.1235 instead of 0.1234.
Numbers NumberTexts(const StoredPoint& p) {
    return {Printf("%.4lf", p.x + 1e-8), Printf("%.4lf", p.y + 1e-7), Printf("%.4lf", p.z + 1e-8)};
}

// The sum covers the text with its last comma: "Z," is 90 + 44 = 134, 134 & 0x3F is 6, and 6 +
// 0x20 is '&', so the line reads "Z,&,".
std::string WithChecksum(const std::string& text) {
    return text + LineChecksum(text) + ",\r\n";
}

// One byte per UTF-16 unit, so a position found in the result also holds in the original path.
std::string Upper(const std::u16string& path) {
    std::string out;
    for (char16_t c : path)
        out.push_back(c < 0x80 ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c) : '?');
    return out;
}

// Where ".ZHY" stands in the upper-cased path, when after the first character.
std::optional<size_t> ZhyAt(const std::u16string& path) {
    const size_t at = Upper(path).find(".ZHY");
    if (at == std::string::npos || at == 0)
        return std::nullopt;
    return at;
}

} // namespace

// A record without XY or Z still reads; only a missing number or name fails, and *out then keeps
// its old content.
bool ReadStoredPoint(int record, StoredPoint* out) {
    StoredPoint p;
    WCHAR name[32] = {};
    if (JZaGetNo(record, &p.number) != 0 || JZaGetName(record, name) != 0)
        return false;
    p.name = name;
    p.hasXY = JZaGetXY(record, &p.x, &p.y) == 0;
    p.hasZ = JZaGetZ(record, &p.z) == 0;
    *out = p;
    return true;
}

char LineChecksum(std::string_view text) {
    return static_cast<char>(FrameChecksum(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string PointLine(int format, const StoredPoint& p, bool threeD) {
    const Numbers n = NumberTexts(p);
    const bool z = threeD && p.hasZ;
    switch (format) {
    case kStandard: {
        const std::string name = Sjis(p.name, 17);
        return z ? Printf("\"Z\",%d,\"%s\",%s,%s,%s\r\n", p.number, name.c_str(), n.x.c_str(), n.y.c_str(),
                          n.z.c_str())
                 : Printf("\"Z\",%d,\"%s\",%s,%s\r\n", p.number, name.c_str(), n.x.c_str(), n.y.c_str());
    }
    case kApa: {
        std::string name = Sjis(p.name, 27);
        // The name loses its blank padding here; one that was all blanks is replaced by the point
        // number.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            name = Printf("%d", p.number);
        return WithChecksum(
            Printf("G,%s,%s,%s,%s,", name.c_str(), n.x.c_str(), n.y.c_str(), z ? n.z.c_str() : ""));
    }
    case kSima: {
        const std::string name = Sjis(p.name, 27);
        // A missing Z leaves an empty field here and in APA, while the standard line drops the
        // field altogether.
        return Printf("A01,%5d,%s,%s,%s,%s,\r\n", p.number, name.c_str(), n.x.c_str(), n.y.c_str(),
                      z ? n.z.c_str() : "");
    }
    default:
        return {};
    }
}

std::string FormatHeader(int format, const std::u16string& siteName) {
    switch (format) {
    case kApa:
        return WithChecksum("A,01,");
    case kSima:
        return Sjis(u"Z00,*** ＳＩＭＡフォーマット olza+ for QRV ***,", 64) + "\r\n" +
               Printf("G00,01,%s,\r\n", Sjis(siteName, 101).c_str()) + Sjis(u"Z00,--- 座標データ ---,", 64) +
               "\r\nA00,\r\n";
    default:
        return {};
    }
}

std::string FormatTrailer(int format) {
    switch (format) {
    case kApa:
        return WithChecksum("Z,");
    case kSima:
        return "A99,\r\nG99,\r\n";
    default:
        return {};
    }
}

// "list.zhy.bak" becomes "list.ZHY": what follows is cut off and the extension is put in capitals.
std::u16string ExportPath(const std::u16string& path) {
    const auto at = ZhyAt(path);
    return at ? path.substr(0, *at) + u".ZHY" : path;
}

std::optional<std::u16string> CompanionPath(const std::u16string& path) {
    const auto at = ZhyAt(path);
    if (!at)
        return std::nullopt;
    return path.substr(0, *at) + u".IDX";
}

} // namespace olza::filexfer
