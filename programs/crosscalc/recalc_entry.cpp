/*
 * Takes one stored entry through reading, point lookup, computation and registration, and returns
 * at the first stage that fails. ViewOf decides which of the four fields are points, so one loop
 * gathers both the coordinates for Recompute and the texts for the display. Registration comes
 * last, so an entry that fails earlier has registered none of its results.
 */
#include "programs/crosscalc/recalc_entry.h"

#include "programs/crosscalc/recompute.h"

namespace olza::crosscalc {

StepResult RecalcEntry(const EntryList& entries, int index, const Rounding& rounding, int noMov, int noCount,
                       const StepDisplay& display) {
    CalcRecord record;
    if (entries.ReadEntry(index, &record) != 0)
        return StepResult::ReadFailed;
    MethodView view;
    if (!ViewOf(record, &view))
        return StepResult::Skipped;
    if (display.view)
        display.view(view);
    // Indexed by field position, which Recompute relies on: for two circles the centres land in 0
    // and 2, while 1 and 3 belong to the radii and get no lookup.
    XY points[4];
    for (int i = 0; i < 4; ++i) {
        const ViewField& field = view.fields[i];
        std::u16string text;
        if (field.kind == FieldKind::Point) {
            std::u16string name;
            if (LookupPoint(field.number, &name, &points[i].x, &points[i].y) != 0)
                return StepResult::MissingPoint;
            text = PointText(field.number, name);
        } else {
            text = ValueText(field);
        }
        if (display.value)
            display.value(i, text);
    }
    Outcome outcome;
    if (Recompute(rounding, record, points, &outcome) != 0)
        return StepResult::NoResult;
    switch (RegisterResults(record, outcome, noMov, noCount).result) {
    case RegisterResult::Done:
    case RegisterResult::Refused: // the surveyor's answer: that point keeps what it had
        return StepResult::Done;
    case RegisterResult::PointFailed:
        return StepResult::RegisterFailed;
    case RegisterResult::WriteFailed:
        return StepResult::WriteFailed;
    default:
        return StepResult::NumberOutOfRange;
    }
}

} // namespace olza::crosscalc
