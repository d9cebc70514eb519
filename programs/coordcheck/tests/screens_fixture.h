/*
 * Prepares settings, coordinates and work records for the screen tests, starts the program on them
 * and reads back what it stored. SetUp opens the settings, the coordinate list and the work store,
 * and loads the program last, when the decimals are already set. A test then adds coordinates with
 * Point, writes a record with StoredWork and passes the returned number to Start. Stored loads
 * that number into a separate CheckWork, so a check sees what reached the store and not what the
 * screen holds in memory.
 */
#pragma once
// The program loaded over opened stores as the main program loads it; work records prepared and
// read back through the test's own copy of the data layer.

#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace olza::coordcheck {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Adds the point, or moves it if the number is already listed; the name counts only when it is
// added. NAN for x leaves both x and y alone, NAN for z leaves the height alone, so a point can be
// listed without coordinates.
inline void Point(int no, const char16_t* name, double x, double y, double z = NAN) {
    int i = JZaSearchNo(no);
    if (i < 0)
        i = JZaAppendNoName(no, name);
    if (!std::isnan(x))
        JZaPutXY(i, x, y);
    if (!std::isnan(z))
        JZaPutZ(i, z);
}

class CheckScreens : public ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZhyChk", 0);
        for (const char16_t* key : {u"ZhyKeta", u"HigKeta", u"DisKeta"})
            SetIntJkn(key, 3);
        SetIntJkn(u"SinKeta", 12);
        ASSERT_NO_FATAL_FAILURE(Load(u"coordcheck"));
    }
    void Start(int program = 36, int work = 0) {
        Begin(program, program == 36 ? u"定点計測" : u"座標点検計測", work);
    }

    // A stored work record of the program with station 1, backsight 2 and the check points.
    int StoredWork(int program, const std::vector<CheckPointRecord>& points, const char16_t* name = u"W1") {
        CheckWork w;
        // Number 0 starts a new record; SaveHeader below gives it the number returned at the end.
        w.Load(program, program == 36 ? u"定点計測" : u"座標点検計測", 0);
        CheckWorkHeader h = w.header();
        h.name = name;
        EXPECT_EQ(w.SaveHeader(h), 0);
        CheckSetupRecord s;
        s.instrumentHeight = 1.5;
        s.stationNo = 1;
        s.backsightNo = 2;
        EXPECT_EQ(w.WriteSetup(s), 0);
        // Index -1 appends in memory only; RewriteList stores the points.
        for (const CheckPointRecord& p : points)
            w.PutPoint(-1, p);
        EXPECT_EQ(w.RewriteList(), 0);
        return w.header().number;
    }
    static CheckWork Stored(int work) {
        CheckWork w;
        // The stored number selects the record, so the run tests read records of program 35
        // through this too.
        w.Load(36, u"", work);
        return w;
    }
    static CheckPointRecord Check(int no, double th = 0) {
        CheckPointRecord r;
        r.pointNo = no;
        r.targetHeight = th;
        return r;
    }
    static std::vector<std::u16string> Column(HWND list, int column) {
        std::vector<std::u16string> out;
        for (int r = 0; r < row_count(list); ++r)
            out.push_back(cell(list, r, column));
        return out;
    }
    static std::vector<int> Numbers(const CheckWork& w) {
        std::vector<int> out;
        for (int i = 0; i < w.count(); ++i)
            out.push_back(w.point(i).pointNo);
        return out;
    }
};

} // namespace olza::coordcheck
