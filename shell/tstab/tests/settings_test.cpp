// The tab's settings as stored values read back: clamps and defaults of "\TS" and "\Fnc", the
// station texts, the next point and its advance, and the program-wide records.

#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include "platform/files/registry.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::tstab {
namespace {

std::u16string key_path(const char16_t* sub) {
    WCHAR path[MAX_PATH] = {};
    GetJknKey(3, path);
    return std::u16string(path) + sub;
}

// Writes straight to the registry, past the setters, so that a test can store values outside the
// allowed range. A failed ASSERT_EQ leaves only this helper; the calling test goes on.
void store_dword(const char16_t* sub, const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key_path(sub).c_str(), 0, nullptr, 0, 0, nullptr, &key,
                             &disposition),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// A missing key and a missing or non-text value give different marker texts, so a failed
// comparison shows which of them it was.
std::u16string stored_text(const char16_t* sub, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key_path(sub).c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return u"<no key>";
    WCHAR text[64] = {};
    // One WCHAR of the zeroed buffer is held back, so the text stays terminated even if the stored
    // data has no terminator.
    DWORD size = sizeof text - sizeof(WCHAR);
    DWORD type = 0;
    const LONG read = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? std::u16string(text) : u"<none>";
}

class TsSettingsTest : public testkit::DeviceTest {
protected:
    // The base class prepares the device first, then the preference and point stores are
    // initialised. ResetSharedState comes last, so that the program-wide records start each test
    // at their defaults.
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ResetSharedState();
    }
};

TEST_F(TsSettingsTest, StoredValuesReadWithinTheirRanges) {
    using Getter = int (*)();
    // Values above the range come back as its upper limit: 150 reads as 99, protocol 7 as 2. The
    // DWORD of -1 also reads as 99, not as 0. Each case stores its own value first, so what an
    // earlier one left under the same name does not matter.
    const struct {
        const char16_t* sub;
        const char16_t* name;
        DWORD stored;
        Getter get;
        int expected;
    } cases[] = {
        {kTsKey, u"Ave", 150, GetAveCount, 99},  {kTsKey, u"Ave", static_cast<DWORD>(-1), GetAveCount, 99},
        {kTsKey, u"Ave", 3, GetAveCount, 3},     {kFncKey, u"Ave", 150, GetFncAveCount, 99},
        {kFncKey, u"Ave", 0, GetFncAveCount, 0}, {kTsKey, u"Protcal", 7, GetProtocol, 2},
        {kTsKey, u"Protcal", 1, GetProtocol, 1}, {kTsKey, u"Typ", 5, GetDistKind, 1},
        {kTsKey, u"Typ", 0, GetDistKind, 0},     {kTsKey, u"Bps", 1200, GetComSpeed, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) + " " +
                     std::to_string(static_cast<int>(c.stored)));
        store_dword(c.sub, c.name, c.stored);
        EXPECT_EQ(c.get(), c.expected);
    }
}

TEST_F(TsSettingsTest, MissingValuesReadTheirDefaults) {
    EXPECT_EQ(GetAveCount(), 0);
    EXPECT_EQ(GetFncAveCount(), 0);
    EXPECT_EQ(GetDistKind(), 0);
    EXPECT_EQ(GetProtocol(), 0);
    EXPECT_EQ(GetComSpeed(), 9600);
    // The record starts with non-zero fields, so the zeros below show that GetStation writes them
    // even when nothing is stored.
    StationRecord station{1, 2, 3, 4};
    GetStation(&station);
    EXPECT_EQ(station.x, 0.0);
    EXPECT_EQ(station.height, 0.0);
    EXPECT_EQ(GetTargetHeight(), 0.0);
    EXPECT_EQ(ReadTsDword(kTsKey, u"Def", 0), 0u);
}

TEST_F(TsSettingsTest, WritersStoreWhatReadersGiveBack) {
    SetAveCount(5);
    SetFncAveCount(7);
    SetDistKind(1);
    SetProtocol(2);
    SetComSpeed(4800);
    EXPECT_EQ(GetAveCount(), 5);
    EXPECT_EQ(GetFncAveCount(), 7);
    EXPECT_EQ(GetDistKind(), 1);
    EXPECT_EQ(GetProtocol(), 2);
    EXPECT_EQ(GetComSpeed(), 4800);
    SetTargetHeight(1.5);
    WCHAR fs[MAX_PATH] = {};
    // The target height is kept as text with three decimals under program number 99999, so finer
    // digits do not survive storing.
    ASSERT_EQ(GetAppJkn(99999, u"Fs", fs), 0);
    EXPECT_EQ(std::u16string(fs), u"1.500");
    EXPECT_DOUBLE_EQ(GetTargetHeight(), 1.5);
}

TEST_F(TsSettingsTest, StationIsStoredAsTwelveCharacterTexts) {
    // Each value is right-aligned in twelve characters with three decimals. The height 1.4567 is
    // stored as 1.457, and that rounded value is what reading gives back.
    SetStation(StationRecord{1234.5, -20.25, 7.0, 1.4567});
    EXPECT_EQ(stored_text(kTsKey, u"InstX"), u"    1234.500");
    EXPECT_EQ(stored_text(kTsKey, u"InstY"), u"     -20.250");
    EXPECT_EQ(stored_text(kTsKey, u"InstZ"), u"       7.000");
    EXPECT_EQ(stored_text(kTsKey, u"InstH"), u"       1.457");
    StationRecord station{};
    GetStation(&station);
    EXPECT_DOUBLE_EQ(station.x, 1234.5);
    EXPECT_DOUBLE_EQ(station.y, -20.25);
    EXPECT_DOUBLE_EQ(station.height, 1.457);
}

TEST_F(TsSettingsTest, AdvanceNextPointStaysWithinTheNumbers) {
    // The number is held within 1 to 99999: 99990 + 20 gives 99999, and 1 - 1 gives 1. The digits
    // at the end of the name move by the same step and may grow longer, as from P-9 to P-10, while
    // a name without digits stays as it is. With step 0 the number stays at 12 but the name still
    // moves on by one, from B-7 to B-8.
    const struct {
        int number;
        int step;
        int count_down;
        const char16_t* name;
        int expected;
        const char16_t* expected_name;
    } cases[] = {
        {99999, 1, 0, u"P-9", 99999, u"P-10"},
        {1, 1, 1, u"A5", 1, u"A4"},
        {12, 0, 0, u"B-7", 12, u"B-8"},
        {12, 5, 0, u"", 17, u""},
        {12, 5, 1, u"X", 7, u"X"},
        {99990, 20, 0, u"T1", 99999, u"T21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        SetIntJkn(u"NoMov", c.step);
        SetIntJkn(u"NoCount", c.count_down);
        int number = c.number;
        std::u16string name = c.name;
        AdvanceNextPoint(&number, &name);
        EXPECT_EQ(number, c.expected);
        EXPECT_EQ(name, c.expected_name);
        // Reading the point back shows that AdvanceNextPoint stores the result as well as
        // returning it through its arguments.
        int stored = 0;
        std::u16string stored_name;
        GetNextPoint(&stored, &stored_name);
        EXPECT_EQ(stored, c.expected);
        EXPECT_EQ(stored_name, c.expected_name);
    }
}

TEST_F(TsSettingsTest, NextPointFollowsTheCoordinateList) {
    // The return value is the index of the new record, counted from 0.
    ASSERT_EQ(JZaAppendNoName(1, u"BM1"), 0);
    ASSERT_EQ(JZaAppendNoName(2, u"BM2"), 1);
    int number = 0;
    std::u16string name;
    GetNextPoint(&number, &name);
    EXPECT_EQ(number, 1) << "missing NextNo reads 1";
    EXPECT_EQ(name, u"BM1") << "a listed number brings its name";

    SetNextPoint(7, u"NEW");
    GetNextPoint(&number, &name);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(name, u"NEW") << "an unlisted number keeps the stored name";

    // With InpHoho set to 1 the name decides and the stored number 7 is passed over. NEW is not in
    // the list and 1 and 2 are taken, so the number becomes 3.
    SetIntJkn(u"InpHoho", 1);
    GetNextPoint(&number, &name);
    EXPECT_EQ(number, 3) << "by name: an unlisted name gets the lowest free number";
    SetNextPoint(7, u"BM2");
    GetNextPoint(&number, &name);
    EXPECT_EQ(number, 2) << "by name: a listed name brings its number";
}

TEST_F(TsSettingsTest, StakeTargetStartsUnsetAndCopiesWhole) {
    StakeTarget target{};
    GetStakeTarget(&target);
    EXPECT_EQ(target.mode, 1);
    EXPECT_EQ(target.heights, 1);
    EXPECT_EQ(target.angle, kNoTargetValue);
    EXPECT_EQ(target.z, kNoTargetValue);
    SetStakeTarget(StakeTarget{0, 0, 12.3456, 10, 1, 2, 3, 4});
    // Only the mode changes here; heights, angle and z must keep the values of the record set just
    // before.
    SetStakeTargetMode(1);
    GetStakeTarget(&target);
    EXPECT_EQ(target.mode, 1);
    EXPECT_EQ(target.heights, 0);
    EXPECT_EQ(target.angle, 12.3456);
    EXPECT_EQ(target.z, 4);

    double guide[7] = {1, 2, 3, 4, 5, 6, 7};
    double read[7] = {};
    // The result tells whether a guide is published: 0 before PublishStakeGuide, 1 after it, and 0
    // again once the guide is withdrawn.
    EXPECT_EQ(GetStakeGuide(read), 0);
    PublishStakeGuide(guide);
    EXPECT_EQ(GetStakeGuide(read), 1);
    EXPECT_EQ(read[6], 7);
    WithdrawStakeGuide();
    EXPECT_EQ(GetStakeGuide(read), 0);
}

TEST_F(TsSettingsTest, SwapBasePlaneExchangesTheSetsWhole) {
    // This is a reference to the shared record, so the assignments below change what SwapBasePlane
    // works on.
    OfsState& state = OfsStateRecord();
    EXPECT_EQ(state.active.plane, -1);
    EXPECT_EQ(state.active.base, 1);
    state.active.plane = 0;
    state.active.offset_distance = 2.5;
    state.active.reference[1].X = 9.0;
    // The untouched kept set, with plane -1, becomes the active one and the edited set moves to
    // kept. A second swap must bring everything back, the reference points included.
    SwapBasePlane();
    EXPECT_EQ(state.active.plane, -1);
    EXPECT_EQ(state.kept.offset_distance, 2.5);
    SwapBasePlane();
    EXPECT_EQ(state.active.plane, 0);
    EXPECT_EQ(state.active.reference[1].X, 9.0);
    EXPECT_EQ(GetTsDispMode(), 1113);
    EXPECT_EQ(GetMenuTgtHeight(), 0.0);
}

TEST_F(TsSettingsTest, Round3RoundsHalfAwayFromZero) {
    EXPECT_DOUBLE_EQ(Round3(1.2345), 1.235);
    EXPECT_DOUBLE_EQ(Round3(-1.2345), -1.235);
    // The double nearest to 2.675 lies slightly below it, so rounding its exact value would give
    // 2.67. The function must still return 2.68, as for the decimal number.
    EXPECT_DOUBLE_EQ(Round3(2.675, 2), 2.68);
}

} // namespace
} // namespace olza::tstab
