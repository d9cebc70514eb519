#pragma once
// Stored calculations made directly in the store, as the method screens and the menu would
// have stored them: a record of each method and a work record holding some.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/entry_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace olza::crosscalc {

inline constexpr const char16_t* kTitle = u"交点計算";

// A work record of the program holding these calculations; its part number.
inline int MakeWorkRecord(const char16_t* name, std::initializer_list<CalcRecord> records) {
    EntryList list;
    list.LoadEntries(kProgramNo, kTitle, 0);
    CalcWorkHeader h = list.GetWorkHeader();
    std::u16string(name).copy(h.name, 12);
    EXPECT_EQ(list.SaveWorkRecord(h), 0);
    for (const CalcRecord& r : records)
        EXPECT_EQ(list.AppendEntry(r), 0);
    return list.GetWorkHeader().part;
}

// Calculation records of each method, result names as given.
inline CalcRecord TwoCircles(int a, double ra, int b, double rb, int no1, const char16_t* name1, int no2,
                             const char16_t* name2) {
    TwoCircleRecord m;
    m.noA = a;
    m.radiusA = ra;
    m.noB = b;
    m.radiusB = rb;
    m.resultNo1 = no1;
    SetName(m.resultName1, name1);
    m.resultNo2 = no2;
    SetName(m.resultName2, name2);
    return CalcRecord::from(m);
}

inline CalcRecord Division(int a, int b, int n, int firstNo, const char16_t* firstName) {
    DivideLineRecord m;
    m.noA = a;
    m.noB = b;
    m.divisions = n;
    m.firstNo = firstNo;
    SetName(m.firstName, firstName);
    return CalcRecord::from(m);
}

inline CalcRecord CircleAndLine(int centre, double radius, int a, int b, int no1, const char16_t* name1,
                                int no2, const char16_t* name2) {
    CircleLineRecord m;
    m.noCentre = centre;
    m.radius = radius;
    m.noA = a;
    m.noB = b;
    m.resultNo1 = no1;
    SetName(m.resultName1, name1);
    m.resultNo2 = no2;
    SetName(m.resultName2, name2);
    return CalcRecord::from(m);
}

inline CalcRecord FourPoints(int a, int b, int c, int d, int no, const char16_t* name) {
    FourPointRecord m;
    m.noA = a;
    m.noB = b;
    m.noC = c;
    m.noD = d;
    m.resultNo = no;
    SetName(m.resultName, name);
    return CalcRecord::from(m);
}

} // namespace olza::crosscalc
