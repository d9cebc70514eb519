#pragma once
// Stored calculations made directly in the store, as the method screens and the menu would
// have stored them: a record of each method and a work record holding some.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/entry_list.h"

#include "libs/pointstore/pointstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace olza::crosscalc {

inline constexpr const char16_t* kTitle = u"交点計算";

// A point of the coordinate list made anew under its number, with or without coordinates; and
// whether a point is at (x, y).
inline void PutPoint(int number, const char16_t* name, double x, double y, bool coordinates = true) {
    int record = JZaSearchNo(number);
    if (record >= 0)
        JZaDelete(record);
    record = JZaAppendNoName(number, name);
    ASSERT_GE(record, 0);
    if (coordinates) {
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
}

inline bool At(int number, double x, double y) {
    const int record = JZaSearchNo(number);
    double px = 0, py = 0;
    return record >= 0 && JZaHasXY(record) == 0 && JZaGetXY(record, &px, &py) == 0 &&
           std::abs(px - x) < 1e-6 && std::abs(py - y) < 1e-6;
}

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

// Three work records for the recalculation: KOUTEN, two circles about A and B 8 m apart and
// the midpoint of A and D, stored as the method screens store them, after which B and D moved;
// BROKEN, whose centre has no coordinates; AFTER, which a run stopped at BROKEN never reaches.
inline void MakeMovedWorkRecords() {
    PutPoint(1, u"A", 0, 0);
    PutPoint(2, u"B", 8, 0);
    PutPoint(4, u"D", 10, 20);
    PutPoint(101, u"K1", 4, 3);
    PutPoint(102, u"K2", 4, -3);
    PutPoint(201, u"M1", 5, 10);
    MakeWorkRecord(u"KOUTEN",
                   {TwoCircles(1, 5, 2, 5, 101, u"K1", 102, u"K2"), Division(1, 4, 2, 201, u"M1")});
    PutPoint(2, u"B", 0, 8);
    PutPoint(4, u"D", 20, 40);
    PutPoint(7, u"NOXY", 0, 0, false);
    MakeWorkRecord(u"BROKEN", {TwoCircles(1, 5, 7, 5, 111, u"K1", 112, u"K2")});
    MakeWorkRecord(u"AFTER", {Division(1, 4, 2, 301, u"M1")});
}

// The points after a run over them that stopped at BROKEN.
inline void ExpectMovedResults() {
    // Circles about (0, 0) and (0, 8): (+-3, 4), the first right of A -> B (east), so south.
    EXPECT_TRUE(At(101, -3, 4));
    EXPECT_TRUE(At(102, 3, 4));
    EXPECT_TRUE(At(201, 10, 20));
    EXPECT_LT(JZaSearchNo(111), 0);
    EXPECT_LT(JZaSearchNo(301), 0) << "the run stopped at the second work record";
}

} // namespace olza::crosscalc
