/*
 * Turns a stored record into what the screens show of it. ViewOf pairs the fixed texts of the
 * record's method with four typed fields, and PointText or ValueText later formats each field
 * according to its kind. ShownResult is independent of that path and picks the one result point
 * that stands for the record in a list.
 */
#include "programs/crosscalc/recalc_view.h"

#include "platform/core/format.h"

namespace olza::crosscalc {

namespace {

ViewField Point(int32_t number) {
    return {FieldKind::Point, number, 0};
}
ViewField Length(double value) {
    return {FieldKind::Length, 0, value};
}
ViewField Direction(double value) {
    return {FieldKind::Direction, 0, value};
}

// Names and labels of methods 1 to 6.
struct MethodTexts {
    const char16_t* name;
    const char16_t* labels[4];
};
// Indexed by method - 1, so the rows must keep the order of the method codes; a new method needs
// its row here and a wider range check in ViewOf and MethodName.
constexpr MethodTexts kTexts[] = {
    {u"４点交点", {u"Ａ点：", u"Ｂ点：", u"Ｃ点：", u"Ｄ点："}},
    {u"２円交点", {u"中心Ａ：", u"半径　：", u"中心Ｂ：", u"半径　："}},
    {u"垂直移動点", {u"Ａ点：", u"Ｂ点：", u"距離：", u"拡幅："}},
    {u"２点２方向", {u"Ａ点　：", u"方向角：", u"Ｂ点　：", u"方向角："}},
    {u"線のＮ等分", {u"Ａ点　：", u"Ｂ点　：", u"分割数：", u"　　　　"}},
    {u"円と直線", {u"中心点：", u"半径　：", u"Ａ点　：", u"Ｂ点　："}},
};

// The four values of a record in the order they are shown.
void Fields(const CalcRecord& record, ViewField (&f)[4]) {
    // The positions chosen here are shared with Recompute, which reads its coordinates by the same
    // index: the second circle's centre is f[2] here and p[2] there. Moving a field means changing
    // both.
    switch (record.method()) {
    case kFourPoint: {
        const auto r = record.as<FourPointRecord>();
        f[0] = Point(r.noA), f[1] = Point(r.noB), f[2] = Point(r.noC), f[3] = Point(r.noD);
        break;
    }
    case kTwoCircle: {
        const auto r = record.as<TwoCircleRecord>();
        f[0] = Point(r.noA), f[1] = Length(r.radiusA), f[2] = Point(r.noB), f[3] = Length(r.radiusB);
        break;
    }
    case kOffsetPoint: {
        const auto r = record.as<OffsetPointRecord>();
        f[0] = Point(r.noA), f[1] = Point(r.noB), f[2] = Length(r.distance), f[3] = Length(r.width);
        break;
    }
    case kTwoDirection: {
        const auto r = record.as<TwoDirectionRecord>();
        f[0] = Point(r.noA), f[1] = Direction(r.dirA), f[2] = Point(r.noB), f[3] = Direction(r.dirB);
        break;
    }
    case kDivideLine: {
        const auto r = record.as<DivideLineRecord>();
        // The count goes into number, not value, since ValueText prints it as an integer. The
        // fourth field is blank and still yields a text, a single space.
        f[0] = Point(r.noA), f[1] = Point(r.noB), f[2] = {FieldKind::Count, r.divisions, 0}, f[3] = {};
        break;
    }
    case kCircleLine: {
        const auto r = record.as<CircleLineRecord>();
        f[0] = Point(r.noCentre), f[1] = Length(r.radius), f[2] = Point(r.noA), f[3] = Point(r.noB);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool ViewOf(const CalcRecord& record, MethodView* view) {
    const int method = record.method();
    // Must come before the table is indexed, as the code is read from a stored record.
    if (method < kFourPoint || method > kCircleLine)
        return false;
    const MethodTexts& t = kTexts[method - 1];
    view->method = method;
    view->name = t.name;
    for (int i = 0; i < 4; ++i)
        view->labels[i] = t.labels[i];
    Fields(record, view->fields);
    return true;
}

const char16_t* MethodName(int method) {
    return method >= kFourPoint && method <= kCircleLine ? kTexts[method - 1].name : u"";
}

namespace {

// The first of two slots that is numbered, else the second.
template <typename Record>
void FirstNumbered(const Record& r, int32_t* number, std::u16string* name) {
    // When both slots are 0 the second is taken, so the number comes out as 0, which means no
    // registered result.
    const bool first = r.resultNo1 != 0;
    *number = first ? r.resultNo1 : r.resultNo2;
    *name = first ? NameOf(r.resultName1) : NameOf(r.resultName2);
}

} // namespace

void ShownResult(const CalcRecord& record, int32_t* number, std::u16string* name) {
    *number = 0;
    // Cleared up front so that an unknown method code leaves number 0 and an empty name.
    name->clear();
    switch (record.method()) {
    case kFourPoint: {
        const auto r = record.as<FourPointRecord>();
        *number = r.resultNo;
        *name = NameOf(r.resultName);
        break;
    }
    case kTwoCircle:
        FirstNumbered(record.as<TwoCircleRecord>(), number, name);
        break;
    case kOffsetPoint: {
        const auto r = record.as<OffsetPointRecord>();
        // The second slot wins when it is numbered: with 101 and 102 the list shows 102, with 101
        // and 0 it shows 101.
        const bool offset = r.resultNo2 != 0;
        *number = offset ? r.resultNo2 : r.resultNo1;
        *name = offset ? NameOf(r.resultName2) : NameOf(r.resultName1);
        break;
    }
    case kTwoDirection: {
        const auto r = record.as<TwoDirectionRecord>();
        *number = r.resultNo;
        *name = NameOf(r.resultName);
        break;
    }
    case kDivideLine: {
        // The record keeps the number and name of the first division point only; WriteDivisions
        // derives the rest of the series from them.
        const auto r = record.as<DivideLineRecord>();
        *number = r.firstNo;
        *name = NameOf(r.firstName);
        break;
    }
    case kCircleLine:
        FirstNumbered(record.as<CircleLineRecord>(), number, name);
        break;
    default:
        break;
    }
}

std::u16string PointText(int number, const std::u16string& name) {
    // The name is padded to 16 but not cut, so a longer one widens the text.
    return format(u"%5d(%-*s)", number, 16, name.c_str());
}

std::u16string ValueText(const ViewField& field) {
    switch (field.kind) {
    case FieldKind::Length:
        // The added 1e-7 lifts values that sit just under a rounding limit: 1.23449999 becomes
        // 1.23450009 and prints as 1.235 instead of 1.234.
        return format(u"%8.3lf m", field.value + 1e-7);
    case FieldKind::Direction:
        return format(u"%8.4lf", field.value + 1e-7);
    case FieldKind::Count:
        return format(u"%5d", field.number);
    default:
        return u" ";
    }
}

} // namespace olza::crosscalc
