/*
 * Repeats a stored calculation and writes its results back under the numbers the record names.
 * Recompute fills only the part of Outcome that belongs to the record's method, and
 * RegisterResults reads that same part, so both must be given the same record, and registration
 * should follow only a Recompute that returned 0. Within the registration a Registrar passes each
 * point to RegisterPoint and keeps the one result that is reported at the end.
 */
#include "programs/crosscalc/recompute.h"

#include "programs/crosscalc/entry_list.h"

#include "libs/pointstore/pointstore.h"

#include <algorithm>

namespace olza::crosscalc {

int Recompute(const Rounding& r, const CalcRecord& record, const XY p[4], Outcome* out) {
    switch (record.method()) {
    case kFourPoint: {
        const auto m = record.as<FourPointRecord>();
        return CalcFourPoint(r, p[0], p[1], m.leftAB, m.widthAB, p[2], p[3], m.leftCD, m.widthCD, &out->four);
    }
    case kTwoCircle: {
        const auto m = record.as<TwoCircleRecord>();
        return CalcTwoCircle(r, p[0], m.radiusA, p[2], m.radiusB, &out->two);
    }
    case kOffsetPoint: {
        const auto m = record.as<OffsetPointRecord>();
        return CalcOffsetPoint(r, p[0], p[1], m.forward, m.distance, m.left, m.width, &out->offset);
    }
    case kTwoDirection: {
        const auto m = record.as<TwoDirectionRecord>();
        return CalcTwoDirection(r, p[0], m.dirA, p[2], m.dirB, &out->point);
    }
    case kDivideLine: {
        const auto m = record.as<DivideLineRecord>();
        // The count comes from the store: it must not size the arrays beyond what a record can hold.
        if (m.divisions < kMinDivisions || m.divisions > kMaxDivisions)
            return -1;
        // N divisions have N - 1 inner points, so 5 divisions make 4 entries. The arrays get their
        // size before the call because CalcDivideLine receives bare pointers.
        out->xs.assign(static_cast<size_t>(m.divisions - 1), 0.0);
        out->ys.assign(static_cast<size_t>(m.divisions - 1), 0.0);
        return CalcDivideLine(r, p[0], p[1], m.divisions, out->xs.data(), out->ys.data());
    }
    case kCircleLine: {
        const auto m = record.as<CircleLineRecord>();
        return CalcCircleLine(r, p[0], m.radius, p[2], p[3], &out->two);
    }
    default:
        return -1;
    }
}

int NextDivisionNo(int number, int noMov, int noCount) {
    // From 120 with noMov 10 the next number is 130, or 110 when noCount is nonzero; with noMov 0
    // it is 121 or 119.
    const int step = noMov == 0 ? 1 : noMov;
    return noCount != 0 ? number - step : number + step;
}

namespace {

// A slot of a record: its number and its name, zero-terminated.
struct Slot {
    int32_t number;
    const char16_t* name;
};

// The registration of one record's results, slot after slot.
class Registrar {
public:
    // Registers into the slot unless it is numbered 0; false when the registration must stop.
    bool Write(const Slot& slot, double x, double y) {
        return slot.number == 0 || Put(slot.number, slot.name, x, y);
    }
    bool Put(int number, const char16_t* name, double x, double y) {
        const int result = RegisterPoint(number, name, x, y);
        if (result == 0)
            return true;
        if (result == JZA_REFUSED_OVERWRITE) {
            // Only the first declined point is remembered; a later one leaves the reported number
            // alone.
            if (m_done.result == RegisterResult::Done)
                m_done = {RegisterResult::Refused, number};
            return true;
        }
        // A failure replaces an earlier refusal: if 101 is declined and the write of 102 fails,
        // the report is WriteFailed with 102.
        m_done = {result == kRegisterWriteFailed ? RegisterResult::WriteFailed : RegisterResult::PointFailed,
                  number};
        return false;
    }
    Registration Stop(RegisterResult result, int number) {
        m_done = {result, number};
        return m_done;
    }
    const Registration& done() const { return m_done; }

private:
    Registration m_done;
};

// The two-point results of methods 2 and 6: both in order, or the one point into the first
// slot, into the second when the first is numbered 0.
Registration WritePair(const TwoPointResult& two, Slot first, Slot second) {
    Registrar r;
    // With two results each point keeps its own slot, even when the first slot is 0 and Write
    // passes over it. A count of 0 writes nothing and still reports Done.
    if (two.count >= 2) {
        if (r.Write(first, two.x1, two.y1))
            r.Write(second, two.x2, two.y2);
    } else if (two.count == 1) {
        // With slots 0 and 205 the single point is registered as 205; with both at 0 it is not
        // registered.
        r.Write(first.number != 0 ? first : second, two.x1, two.y1);
    }
    return r.done();
}

Registration WriteDivisions(const DivideLineRecord& m, const Outcome& o, int noMov, int noCount) {
    Registrar r;
    // Without a first number the whole series stays unregistered, and that counts as Done.
    if (m.firstNo == 0)
        return r.done();
    int number = m.firstNo;
    WCHAR name[kNameUnits] = {};
    std::copy(std::begin(m.firstName), std::end(m.firstName), name);
    // The stored name may fill its field without a closing zero, so the last unit is given up for
    // one.
    name[kNameUnits - 1] = u'\0';
    for (size_t i = 0; i < o.xs.size(); ++i) {
        // Tested for each point just before it is written. A series of 4 points from 99998 upwards
        // writes 99998 and 99999, then stops at 100000; the two written points stay.
        if (number < kMinPointNo || number > kMaxPointNo)
            return r.Stop(RegisterResult::NumberOutOfRange, number);
        if (!r.Put(number, name, o.xs[i], o.ys[i]))
            return r.done();
        number = NextDivisionNo(number, noMov, noCount);
        // Changes the buffer in place once Put has used it, so name and number advance together
        // for the next point.
        JZaMakeName(name);
    }
    return r.done();
}

// Copies a record's name and forces a zero into its last unit. The returned pointer is the
// caller's buffer, which must outlive the registration; a pair of results therefore needs two
// buffers, or the second name would overwrite the first.
template <size_t N>
const char16_t* Terminated(const char16_t (&field)[N], char16_t (&copy)[N]) {
    std::copy(std::begin(field), std::end(field), copy);
    copy[N - 1] = u'\0';
    return copy;
}

} // namespace

Registration RegisterResults(const CalcRecord& record, const Outcome& o, int noMov, int noCount) {
    char16_t n1[kNameUnits], n2[kNameUnits];
    Registrar r;
    switch (record.method()) {
    case kFourPoint: {
        const auto m = record.as<FourPointRecord>();
        r.Write({m.resultNo, Terminated(m.resultName, n1)}, o.four.x, o.four.y);
        return r.done();
    }
    case kTwoCircle: {
        const auto m = record.as<TwoCircleRecord>();
        return WritePair(o.two, {m.resultNo1, Terminated(m.resultName1, n1)},
                         {m.resultNo2, Terminated(m.resultName2, n2)});
    }
    case kCircleLine: {
        const auto m = record.as<CircleLineRecord>();
        return WritePair(o.two, {m.resultNo1, Terminated(m.resultName1, n1)},
                         {m.resultNo2, Terminated(m.resultName2, n2)});
    }
    case kOffsetPoint: {
        const auto m = record.as<OffsetPointRecord>();
        // The two flags are tested separately, so the offset point can be registered without the
        // distance point. A failed first point ends the registration before the second, while a
        // declined one does not.
        if (o.offset.distanceFlag == 1 &&
            !r.Write({m.resultNo1, Terminated(m.resultName1, n1)}, o.offset.x1, o.offset.y1))
            return r.done();
        if (o.offset.offsetFlag == 1)
            r.Write({m.resultNo2, Terminated(m.resultName2, n2)}, o.offset.x2, o.offset.y2);
        return r.done();
    }
    case kTwoDirection: {
        const auto m = record.as<TwoDirectionRecord>();
        r.Write({m.resultNo, Terminated(m.resultName, n1)}, o.point.x, o.point.y);
        return r.done();
    }
    case kDivideLine:
        return WriteDivisions(record.as<DivideLineRecord>(), o, noMov, noCount);
    default:
        return r.done();
    }
}

} // namespace olza::crosscalc
