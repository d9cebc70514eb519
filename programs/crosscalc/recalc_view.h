#pragma once
// What the batch recalculation shows of one stored calculation: the method's name, its four
// labels and the four values beside them (an input point, a length, a direction, the division
// count or a blank), in the order the points are looked up.

#include "programs/crosscalc/calc_record.h"

#include <cstdint>
#include <string>

namespace olza::crosscalc {

enum class FieldKind { Blank, Point, Length, Direction, Count };

struct ViewField {
    FieldKind kind = FieldKind::Blank;
    int32_t number = 0; // a point's number, the division count
    double value = 0;   // a length in metres, a direction in ddd.mmss
};

struct MethodView {
    int method = 0;
    const char16_t* name = u"";
    const char16_t* labels[4] = {u"", u"", u"", u""};
    ViewField fields[4];
};

// The view of a record; false for a record of another method code.
bool ViewOf(const CalcRecord& record, MethodView* view);
// The method's name; empty for another code.
const char16_t* MethodName(int method);
// The result a list shows for a record: its first registered result point (for method 3 the
// offset point first, for method 5 the first division point); number 0 when none is.
void ShownResult(const CalcRecord& record, int32_t* number, std::u16string* name);

// "%5d(%-16s)": a looked-up point.
std::u16string PointText(int number, const std::u16string& name);
// The text of a value that is not a point: "%8.3lf m", "%8.4lf" (both + 1e-7), "%5d", " ".
std::u16string ValueText(const ViewField& field);

} // namespace olza::crosscalc
