// The observation (132) and backsight (142) headless on a stored work record: the instrument's
// distance event filling the fields and recording on both screens, the 200th position ending the
// TP, and the default-station mark by name and added distance.

#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/tests/program_fixture.h"

#include "common/records/prof_records.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/combobox.h"
#include "programs/profobs/defaults.h"
#include "programs/profobs/work_record.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::profobs {
namespace {

using namespace records;

// A 結合 work record (BM1, BM2) with its first outbound TP on BM1 by the total station and
// `points` stations after it (No.i at 20 i), and the default stations given.
int StoredWork(int points, const std::vector<ProfDefaultRow>& defaults = {}) {
    ProfObsContext c;
    ProfLoadWork(c, 302, u"縦断観測", 0);
    if (ProfSaveWork(c, u"R1") != 0)
        return 0;
    ProfHeaderRecord h = c.header;
    ProfPutText(h.startName, u"BM1");
    ProfPutText(h.arrivalName, u"BM2");
    h.method = kProfLink;
    ProfWriteHeader(c, h);
    ProfLoadTpRecords(c);
    ProfObsRecord tp;
    tp.kind = kProfKindTp;
    tp.type = kProfBackBm;
    ProfPutText(tp.name, u"BM1");
    tp.distance = 30.0;
    tp.vertical = 90.0;
    tp.slope = 30.0;
    if (ProfWriteRecord(c, 0, tp) != 0)
        return 0;
    for (int i = 1; i <= points; ++i) {
        ProfObsRecord r;
        ProfPutText(r.name, u"No." + std::u16string(1, u'0' + i % 10));
        r.distance = 20.0 * i;
        r.vertical = 90.0;
        r.slope = 10.0;
        if (ProfWriteRecord(c, i, r) != 0)
            return 0;
    }
    if (!defaults.empty())
        ProfStoreDefaults(c, defaults);
    return c.workNo;
}

class ObservationLimitsTest : public ProgramTest {
protected:
    // The stored work record opened on its first outbound TP (142): the run goes on at a new TP,
    // the TP search picks the stored one.
    void OpenTp(int part) {
        ASSERT_NE(part, 0);
        ASSERT_NO_FATAL_FAILURE(Start(part));
        tap(Id(IDC_PROF_TO_OBSERVE));
        tap(Id(IDC_PROF_B2007));
        tap(Id(IDC_PROF_OUTBOUND));
        ASSERT_NE(Id(IDC_PROF_TS_SETUP), nullptr);
        testkit::on_next_modal([](HWND d) {
            formkit::screen_test::tap_row(GetDlgItem(d, IDC_PROF_PICK_LIST), 0);
            SendMessage(d, WM_COMMAND, IDOK, 0);
            testkit::pump();
        });
        tap(Id(IDC_PROF_B2003));
        ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
        EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  1/  1]");
    }
    // On to 132, which opens at the TP's first point, then past its stored points by 検索's
    // 新規観測点.
    void OpenObservation(int part) {
        ASSERT_NO_FATAL_FAILURE(OpenTp(part));
        tap(Id(IDC_PROF_B2007));
        ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
        const int stored = static_cast<int>(Stored(part).records.size()) - 1;
        ASSERT_EQ(Text(IDC_PROF_COUNTER), Counter(1, stored));
        testkit::on_next_modal([](HWND d) {
            SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_FIND_NEW, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_PROF_FIND_NEW)));
            testkit::pump();
        });
        tap(Id(IDC_PROF_B2004));
        ASSERT_EQ(Text(IDC_PROF_COUNTER), Counter(stored + 1, stored));
    }
    static std::u16string Counter(int position, int stored) {
        char text[32];
        std::snprintf(text, sizeof text, "[%3d/%3d]", position, stored);
        return u"観測" + std::u16string(text, text + std::strlen(text));
    }
    static ProfObsContext Stored(int part) {
        ProfObsContext c;
        ProfLoadWork(c, 302, u"縦断観測", part);
        c.run = kOutbound;
        ProfSetTpIndex(c, 0);
        ProfLoadTpRecords(c);
        return c;
    }
};

// The distance event on both screens: the measuring key first starts a distance when none is
// shown, and the distance that follows fills the fields and records the point.
struct EventCase {
    const char* name;
    bool observation; // 132, else 142
    int sdField;
    int position; // where the record lands
};

class InstrumentEventTest : public ObservationLimitsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(InstrumentEventTest, DistanceFillsTheFieldsAndRecords) {
    const EventCase& k = GetParam();
    setobs::SetObsInstrument instrument;
    const int part = StoredWork(k.observation ? 1 : 0);
    if (k.observation)
        ASSERT_NO_FATAL_FAILURE(OpenObservation(part));
    else
        ASSERT_NO_FATAL_FAILURE(OpenTp(part));
    if (k.observation) {
        EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]") << "past the stored No.1";
        Enter(IDC_PROF_POINT_NAME, u"No.2");
    }
    instrument.Set("angle1", 37230);  // 10°20'30"
    instrument.Set("angle3", 325815); // 90°30'15"
    // 40 measures: the distance fills its field and records nothing.
    instrument.Set("dist4", 12.5);
    m_event(40, 0);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(Text(k.sdField), u"12.500");
    // 41 without a distance shown measures first; the distance that follows records.
    SetWindowText(Id(k.sdField), u"");
    instrument.Mark();
    m_event(41, 0);
    testkit::pump();
    EXPECT_EQ(instrument.Since(), (std::vector<std::string>{"StopDist", "StartDist"}));
    EXPECT_EQ(Text(k.sdField), u"");
    instrument.Set("dist4", 41.234);
    m_event(22, 0);
    testkit::pump();
    ProfObsContext c = Stored(part);
    ProfObsRecord r;
    ASSERT_EQ(ProfGetRecord(c, k.position, &r), 0) << "the distance records the point";
    EXPECT_DOUBLE_EQ(r.slope, 41.234);
    EXPECT_NEAR(r.horizontal, 10.2030, 1e-9);
    EXPECT_NEAR(r.vertical, 90.3015, 1e-9);
    if (k.observation) {
        EXPECT_EQ(std::u16string(r.name), u"No.2");
        EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  3/  2]");
    } else {
        EXPECT_EQ(r.kind, kProfKindTp);
        EXPECT_NE(Id(IDC_PROF_TAB), nullptr) << "142 goes on to 132";
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, InstrumentEventTest,
                         ::testing::Values(EventCase{"Backsight142", false, IDC_PROF_SD, 0},
                                           EventCase{"Observation132", true, IDC_PROF_OBS_SD, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every button of the TP backsight (142) stops a running distance first, the distance form's
// toggle and the method's button among them.
TEST_F(ObservationLimitsTest, EveryBacksightButtonStopsTheDistance) {
    setobs::SetObsInstrument instrument;
    ASSERT_NO_FATAL_FAILURE(OpenTp(StoredWork(0)));
    // A TP point as the backsight, so that the distance form's toggle is on the screen.
    HWND type = Id(IDC_PROF_BACK_TYPE);
    SendMessage(type, CB_SETCURSEL, 1, 0);
    SendMessage(GetParent(type), WM_COMMAND, MAKEWPARAM(IDC_PROF_BACK_TYPE, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(type));
    testkit::pump();
    ASSERT_TRUE(IsWindowVisible(Id(IDC_PROF_FORM)));
    const std::u16string form = Text(IDC_PROF_FORM);
    for (int id : {IDC_PROF_FORM, IDC_PROF_METHOD_BUTTON}) {
        SCOPED_TRACE(id);
        m_event(40, 0);
        testkit::pump();
        instrument.Mark();
        tap(Id(id));
        EXPECT_EQ(instrument.Since(), (std::vector<std::string>{"StopDist"}));
    }
    EXPECT_NE(Text(IDC_PROF_FORM), form) << "the toggle still switches the form";
    EXPECT_EQ(Text(IDC_PROF_METHOD_BUTTON), u"ＴＳ設置") << "the method's button only shows it";
}

// The total station's entry boxes stand one under another with a gap between each two.
TEST_F(ObservationLimitsTest, TheEntryBoxesDoNotTouch) {
    ASSERT_NO_FATAL_FAILURE(OpenObservation(StoredWork(3)));
    const int rows[] = {IDC_PROF_PILE, IDC_PROF_OBS_HA, IDC_PROF_OBS_VA, IDC_PROF_OBS_SD, IDC_PROF_TS_MEMO};
    for (size_t i = 0; i + 1 < std::size(rows); ++i) {
        RECT upper{}, lower{};
        ASSERT_TRUE(IsWindowVisible(Id(rows[i])));
        GetWindowRect(Id(rows[i]), &upper);
        GetWindowRect(Id(rows[i + 1]), &lower);
        EXPECT_LT(upper.bottom, lower.top) << rows[i];
    }
    testkit::save_screenshot("profobs_observation_rows");
}

TEST_F(ObservationLimitsTest, TheTwoHundredthPositionEndsTheTp) {
    const int part = StoredWork(kProfMaxPosition - 1);
    ASSERT_NO_FATAL_FAILURE(OpenObservation(part));
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[200/199]") << "past the stored points";
    // Back to the 199th and over it again: no box on the way (a box is answered and fails the
    // test; the answer left waiting is dropped).
    tap(Id(IDC_PROF_B2006));
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[199/199]");
    const std::u16string seen = TapAnswering(IDC_PROF_B2007).text;
    testkit::forget_pending_answers();
    ASSERT_EQ(seen, u"");
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[200/199]");
    Enter(IDC_PROF_POINT_NAME, u"LAST");
    Enter(IDC_PROF_OBS_HA, u"10");
    Enter(IDC_PROF_OBS_VA, u"90");
    Enter(IDC_PROF_OBS_SD, u"7");
    formkit::screen_test::Box box = TapAnswering(IDC_PROF_B2007);
    EXPECT_EQ(box.text, u"最大点数を観測しました。");
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_NE(Id(IDC_PROF_TS_SETUP), nullptr) << "the next TP is set up";
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  2/  1]");
    ProfObsContext c = Stored(part);
    ASSERT_EQ(c.records.size(), static_cast<size_t>(kProfMaxPosition) + 1);
    ProfObsRecord r;
    ASSERT_EQ(ProfGetRecord(c, kProfMaxPosition, &r), 0);
    EXPECT_EQ(std::u16string(r.name), u"LAST");
    EXPECT_DOUBLE_EQ(r.slope, 7.0);
}

// A default station is marked by its name and an added distance within 1e-7; a pole by its name
// alone (its distance is no added distance).
struct MarkCase {
    const char* name;
    bool pole;
    const char16_t* value; // added distance, or the pole distance
    uint32_t marked;
};

class DefaultMarkTest : public ObservationLimitsTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(DefaultMarkTest, MarkedByNameAndAddedDistance) {
    const MarkCase& k = GetParam();
    const int part = StoredWork(1, {{u"40.0000", u"No.2"}});
    ASSERT_NO_FATAL_FAILURE(OpenObservation(part));
    if (k.pole) {
        HWND tabs = Id(IDC_PROF_TAB);
        SendMessage(tabs, TCM_SETCURSEL, 1, 0);
        NMHDR n{tabs, static_cast<UINT_PTR>(IDC_PROF_TAB), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessage(GetParent(tabs), WM_NOTIFY, IDC_PROF_TAB, reinterpret_cast<LPARAM>(&n));
        testkit::pump();
        Enter(IDC_PROF_POLE_NAME, u"No.2");
        Enter(IDC_PROF_POLE_DIST, k.value);
        Enter(IDC_PROF_POLE_HEIGHT, u"0.2");
    } else {
        tap(Id(IDC_PROF_FORM)); // to the added distance
        Enter(IDC_PROF_ADDED, k.value);
        Enter(IDC_PROF_POINT_NAME, u"No.2");
        Enter(IDC_PROF_OBS_HA, u"10");
        Enter(IDC_PROF_OBS_VA, u"90");
        Enter(IDC_PROF_OBS_SD, u"7");
    }
    tap(Id(IDC_PROF_B2007));
    ProfObsContext c = Stored(part);
    ASSERT_EQ(c.records.size(), 3u) << "the point is stored";
    ProfDefStation d;
    ASSERT_EQ(ProfGetDefStation(c, 0, &d), 0);
    EXPECT_EQ(d.observed, k.marked);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultMarkTest,
                         ::testing::Values(MarkCase{"StationOnIt", false, u"40", 1},
                                           MarkCase{"StationAMillimetreOff", false, u"40.001", 0},
                                           MarkCase{"PoleAMillimetreOff", true, u"0.001", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace olza::profobs
