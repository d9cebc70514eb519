#pragma once
// What the program's screen tests share: the stores opened empty with millimetre rounding, the
// program library loaded through the shared host fixture, and points, work records and stored
// calculations made directly in the stores.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/program.h"
#include "programs/crosscalc/tests/stored_calcs.h"

#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace olza::crosscalc {

class ProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        // Coordinates to 0.1 mm and lengths to mm, half up, read as the library loads.
        SetIntJkn(u"ZhyCmp", 0);
        SetIntJkn(u"ZhyKeta", 4);
        SetIntJkn(u"ZhyHoho", 1);
        SetIntJkn(u"DisKeta", 3);
        SetIntJkn(u"DisHoho", 1);
    }

    // Loads the library (its settings are read now).
    void Load() { ProgramHostTest::Load(u"crosscalc"); }

    // A point of the coordinate list; without coordinates when x is NaN.
    static void Point(int number, const char16_t* name, double x, double y) {
        int record = JZaSearchNo(number);
        if (record >= 0)
            JZaDelete(record);
        record = JZaAppendNoName(number, name);
        ASSERT_GE(record, 0);
        if (!std::isnan(x)) {
            ASSERT_EQ(JZaPutXY(record, x, y), 0);
        }
    }
    // x, y of a listed point with coordinates; false otherwise.
    static bool Coordinates(int number, double* x, double* y) {
        const int record = JZaSearchNo(number);
        return record >= 0 && JZaHasXY(record) == 0 && JZaGetXY(record, x, y) == 0;
    }
    static std::u16string Name(int number) {
        WCHAR name[20] = {};
        const int record = JZaSearchNo(number);
        if (record < 0 || JZaGetName(record, name) != 0)
            return u"";
        std::u16string s = name;
        s.erase(s.find_last_not_of(u' ') + 1);
        return s;
    }

    static int WorkRecord(const char16_t* name, std::initializer_list<CalcRecord> records) {
        return MakeWorkRecord(name, records);
    }
};

// The screens opened on their own (method and result screens): A at the origin, B 8 m north,
// C and D across AB at its middle, the display settings as read at load.
class CalcScreenTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Point(1, u"A", 0, 0);
        Point(2, u"B", 8, 0);
        Point(3, u"C", 4, -4);
        Point(4, u"D", 4, 4);
        settings.rounding = ReadRounding();
        settings.xyDecimals = 4;
    }

    DisplaySettings settings;
};

} // namespace olza::crosscalc
