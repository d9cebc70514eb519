/*
 * Translates a calculation's method and outcome into caption, result lines and legend titles, and
 * gives access by slot number to the result fields inside a record. LayoutOf puts into each line
 * the slot that ReadSlot and WriteSlot understand. Those two share WithSlot, which knows where
 * each method keeps its result number and name. The mark kinds repeat the colours DrawResultFigure
 * gives the same points, so the two have to change together.
 */
#include "programs/crosscalc/result_layout.h"

#include "programs/crosscalc/marker_styles.h"

#include <algorithm>

namespace olza::crosscalc {

namespace {

ResultLine Line(const char16_t* label, int slot, int mark, double x, double y) {
    return ResultLine{label, slot, mark, x, y};
}

// Methods 2 and 6: one line for a touching result, two for crossing ones.
void TwoPoints(const TwoPointResult& two, ResultLayout* out) {
    // With a single point the red title stays null, so the legend has green alone.
    if (two.count >= 2) {
        out->lines[0] = Line(u"交点１", 1, kGreenKind, two.x1, two.y1);
        out->lines[1] = Line(u"交点２", 2, kRedKind, two.x2, two.y2);
        out->greenTitle = u"交点１";
        out->redTitle = u"交点２";
    } else {
        out->lines[0] = Line(u"交点", 1, kGreenKind, two.x1, two.y1);
        out->greenTitle = u"交点";
    }
}

// The slot's fields of a layout, by method and slot.
template <typename Visit>
void WithSlot(CalcRecord* record, int slot, Visit visit) {
    // The typed record is a copy, so what visit changes reaches the caller's record only through
    // the assignment after it. Methods with two slots take any number other than 2 as slot 1, and
    // the others ignore the number. For an unknown method visit is not called and the record stays
    // as it was.
    switch (record->method()) {
    case kFourPoint: {
        auto m = record->as<FourPointRecord>();
        visit(m.resultNo, m.resultName);
        *record = CalcRecord::from(m);
        break;
    }
    case kTwoDirection: {
        auto m = record->as<TwoDirectionRecord>();
        visit(m.resultNo, m.resultName);
        *record = CalcRecord::from(m);
        break;
    }
    case kDivideLine: {
        auto m = record->as<DivideLineRecord>();
        visit(m.firstNo, m.firstName);
        *record = CalcRecord::from(m);
        break;
    }
    case kTwoCircle: {
        auto m = record->as<TwoCircleRecord>();
        slot == 2 ? visit(m.resultNo2, m.resultName2) : visit(m.resultNo1, m.resultName1);
        *record = CalcRecord::from(m);
        break;
    }
    case kOffsetPoint: {
        auto m = record->as<OffsetPointRecord>();
        slot == 2 ? visit(m.resultNo2, m.resultName2) : visit(m.resultNo1, m.resultName1);
        *record = CalcRecord::from(m);
        break;
    }
    case kCircleLine: {
        auto m = record->as<CircleLineRecord>();
        slot == 2 ? visit(m.resultNo2, m.resultName2) : visit(m.resultNo1, m.resultName1);
        *record = CalcRecord::from(m);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Lines not filled in keep their null label and stay hidden; an unknown method returns the default
// layout.
ResultLayout LayoutOf(const CalcRecord& record, const Outcome& o) {
    ResultLayout out;
    switch (record.method()) {
    case kFourPoint:
        out.caption = u"４点交点";
        out.lines[0] = Line(u"交点", 1, kRedKind, o.four.x, o.four.y);
        out.redTitle = u"交点";
        break;
    case kTwoCircle:
        out.caption = u"２円交点";
        TwoPoints(o.two, &out);
        break;
    case kOffsetPoint:
        out.caption = u"垂直移動点";
        // A distance of 30 without an offset sets only distanceFlag and gives one green line for
        // slot 1. An offset of 5 without a distance sets only offsetFlag, and the first line is
        // then red and tied to slot 2. With both, the lines stand for slots 1 and 2 in order.
        if (o.offset.distanceFlag == 1) {
            out.lines[0] = Line(u"中間点", 1, kGreenKind, o.offset.x1, o.offset.y1);
            out.greenTitle = u"中間点";
            if (o.offset.offsetFlag == 1)
                out.lines[1] = Line(u"移動点", 2, kRedKind, o.offset.x2, o.offset.y2);
        } else {
            // Only the offset point: the one line stands for the record's second slot.
            out.lines[0] = Line(u"移動点", 2, kRedKind, o.offset.x2, o.offset.y2);
        }
        if (o.offset.offsetFlag == 1)
            out.redTitle = u"移動点";
        break;
    case kTwoDirection:
        out.caption = u"２点２方向";
        out.lines[0] = Line(u"交点", 1, kRedKind, o.point.x, o.point.y);
        out.redTitle = u"交点";
        break;
    case kDivideLine:
        out.caption = u"線のＮ等分";
        // This line stands for the start of registration, not for one point, so it has no mark and
        // zero coordinates; its slot still leads to firstNo and firstName.
        out.lines[0] = Line(u"登録開始", 1, 0, 0, 0);
        out.redTitle = u"分割点";
        break;
    case kCircleLine:
        out.caption = u"円と直線";
        TwoPoints(o.two, &out);
        break;
    default:
        break;
    }
    return out;
}

void ReadSlot(const CalcRecord& record, int slot, int32_t* number, std::u16string* name) {
    // WithSlot writes back to the record it is given, so a const record is visited through a
    // throwaway copy. Clearing the outputs first leaves 0 and an empty name when the method is
    // unknown.
    CalcRecord copy = record;
    *number = 0;
    name->clear();
    WithSlot(&copy, slot, [&](int32_t& no, auto& field) {
        *number = no;
        *name = NameOf(field);
    });
}

void WriteSlot(CalcRecord* record, int slot, int32_t number, const char16_t* name) {
    // The name parameter is generic so that one lambda fits the name field of whichever record
    // type WithSlot picks.
    WithSlot(record, slot, [&](int32_t& no, auto& field) {
        no = number;
        SetName(field, name);
    });
}

} // namespace olza::crosscalc
