// The main menu's station: the next proposed added distance and the generated station name, with
// the station pitch read through its range check.

#include "programs/xsecobs/station.h"

#include "common/records/xsec_records.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

class XsecStation : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
    }
    static std::u16string Stored() {
        WCHAR text[260] = {};
        return GetAppJkn(records::kXsecProgram, u"NextTuikaL", text) == 0 ? std::u16string(text) : u"(none)";
    }
};

TEST_F(XsecStation, NamesAndNextAddedDistances) {
    const section::Pitches p = section::CheckedPitches(20, 10, u"No.");
    struct Case {
        double added;
        const char16_t* name;
        const char16_t* next;
    };
    const Case cases[] = {
        {25.0, u"No.1+5.000", u"40.0000"},
        {-5.0, u"No.-1+15.000", u"0.0000"},
        {40.0, u"No.2", u"60.0000"},
        {0.0, u"No.0", u"20.0000"},
        {19.9996, u"No.1", u"20.0000"}, // rounded to the distance format (3 decimals, half up) first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XsecStationName(p, c.added, 3, 1), c.name) << c.added;
        XsecStoreNextAdded(c.added);
        EXPECT_EQ(Stored(), c.next) << c.added;
    }
    // A proposal not below 999999.9999 keeps the stored value.
    EXPECT_FALSE(XsecNextAdded(20, 999990.0));
    XsecStoreNextAdded(999990.0);
    EXPECT_EQ(Stored(), u"20.0000");
    // At most 12 characters.
    EXPECT_EQ(XsecStationName(section::CheckedPitches(20, 10, u"KP"), 123456.5, 3, 0), u"KP6172+16.50");
}

TEST_F(XsecStation, PitchOutsideItsRangeReadsAsTwenty) {
    // A stored 0 would divide by zero in the name and the proposal.
    for (const char16_t* stored : {u"0", u"-3", u"1001", u"abc"}) {
        SetAppJkn(99999, u"StPichi", stored);
        const section::Pitches p = section::ReadPitches(10);
        EXPECT_EQ(p.station, 20) << std::string(stored, stored + 1);
        EXPECT_EQ(XsecStationName(p, 25.0, 3, 0), u"No.1+5.000");
        XsecStoreNextAdded(25.0);
        EXPECT_EQ(Stored(), u"40.0000");
    }
    SetAppJkn(99999, u"StPichi", u"1000");
    EXPECT_EQ(section::ReadPitches(10).station, 1000);
}

} // namespace
} // namespace olza::xsecobs
