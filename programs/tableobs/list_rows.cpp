/*
 * Turns stored observations, map points and figures into the fixed arrays of strings that fill the
 * list columns. Origin codes go through one table, kSources, while the remarks of a figure come
 * from the attribute file by way of its class code. A value that its record marks as absent
 * becomes an empty string, so its column stays in place.
 */
#include "programs/tableobs/list_rows.h"

#include "outside/attrkit/attrkit.h"
#include "platform/core/format.h"

namespace olza::tableobs {
namespace {

struct SourceTexts {
    int code;
    const char16_t* kind;
    const char16_t* transform;
};

// GNSS codes: tens the method, odd units fixed or not, plus one when transformed locally.
constexpr SourceTexts kSources[] = {
    {0, u"入力", u"なし"},        {1, u"TS", u"なし"},
    {2, u"未使用", u"未使用"},    {3, u"計算", u"なし"},
    {11, u"VRS(FIX)", u"なし"},   {12, u"VRS(FIX)", u"変換済"},
    {13, u"VRS(非FIX)", u"なし"}, {14, u"VRS(非FIX)", u"変換済"},
    {21, u"RTK(FIX)", u"なし"},   {22, u"RTK(FIX)", u"変換済"},
    {23, u"RTK(非FIX)", u"なし"}, {24, u"RTK(非FIX)", u"変換済"},
    {31, u"DGPS", u"なし"},       {32, u"DGPS", u"変換済"},
};

// The codes have gaps, such as 4 to 10, so they are searched for and not used as an index. An
// unlisted code gives null, which both callers turn into an empty text.
const SourceTexts* FindSource(int source) {
    for (const SourceTexts& s : kSources)
        if (s.code == source)
            return &s;
    return nullptr;
}

} // namespace

BookRow BookRowTexts(int row, const HvdRec& rec) {
    return {format(u"%5ld", static_cast<long>(row) + 1),
            format(u"%5ld", static_cast<long>(rec.instrumentPoint)),
            format(u"%5ld", static_cast<long>(rec.targetPoint)),
            format(u"%.4f", rec.horizontal),
            format(u"%.4f", rec.vertical),
            rec.hasDistance != 0 ? format(u"%.3f", rec.distance) : std::u16string(),
            format(u"%.3f", rec.instrumentHeight),
            format(u"%.3f", rec.targetHeight),
            rec.attribute >= 1 ? format(u"%4d", rec.attribute) : std::u16string()};
}

PointRow PointRowTexts(const MapPntRec& rec) {
    std::u16string name;
    // A name that fills its array has no terminating zero, so the loop is bounded by the array as
    // well as by the zero.
    for (char16_t c : rec.name) {
        if (c == 0)
            break;
        name.push_back(c);
    }
    // ZahyoList::Picked formats a point number with the same "%5ld" and compares it with this
    // text; change both together or picked points are no longer found in the list.
    return {format(u"%5ld", static_cast<long>(rec.number)),
            name,
            format(u"%.4f", rec.x),
            format(u"%.4f", rec.y),
            rec.zKnown != 0 ? format(u"%.4f", rec.z) : std::u16string(),
            SourceKindText(rec.source),
            SourceTransformText(rec.source)};
}

FigureRow FigureRowTexts(int row, const GenHeadRec& head, int members, const MapTimeRec& time) {
    return {format(u"%4d", row + 1),
            format(u"%d", head.attribute),
            FigureRemarks(head.attribute),
            format(u"%3d", members),
            ShortDate(time),
            format(u"%02d:%02d:%02d", time.hour, time.minute, time.second)};
}

std::u16string FigureRemarks(int attribute) {
    AttrRecord rec{};
    WCHAR klass[16] = {};
    // A non-zero answer means there is no record to read a class or name from, so the class-0 name
    // stands alone without brackets.
    if (JZokuseiFileZnoGet(attribute, &rec) != 0) {
        GetZukeiName(0, klass);
        return klass;
    }
    GetZukeiName(CnvZukeiNo(rec.classCode), klass);
    WCHAR name[30] = {};
    JCharToTChar(rec.name, name, 30);
    return format(u"%s [%s]", klass, name);
}

std::u16string ShortDate(const MapTimeRec& time) {
    // The year keeps two digits: 2005 gives "05".
    return format(u"%02d/%02d/%02d", time.year % 100, time.month, time.day);
}

std::u16string ShortDateTime(const MapTimeRec& time) {
    return ShortDate(time) + format(u" %02d:%02d:%02d", time.hour, time.minute, time.second);
}

std::u16string SourceKindText(int source) {
    const SourceTexts* s = FindSource(source);
    return s != nullptr ? s->kind : u"";
}

std::u16string SourceTransformText(int source) {
    const SourceTexts* s = FindSource(source);
    return s != nullptr ? s->transform : u"";
}

} // namespace olza::tableobs
