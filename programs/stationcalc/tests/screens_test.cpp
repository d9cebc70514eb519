// The program loaded as the main program loads it, driven headless with the fake instrument:
// the menu, keyed and instrument-driven known-point observations, the ninth observation running
// the resection, and the elevation-only way.

#include "programs/stationcalc/stationcalc_resource.h"
#include "programs/stationcalc/tests/screens_fixture.h"

#include "common/records/vertical_zero.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/formkit/write_error_box.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/utf.h"
#include "platform/testkit/ui.h"

namespace olza::stationcalc::screen_test {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Runs the loaded program against the stores and fake instrument set up by StationScreens. Tests
// act through the controls or through instrument events, then check the screen and what the work
// record holds when it is read again.
class ProgramScreens : public StationScreens {
protected:
    // The base comes first: the stores, settings and instrument must be there before the program
    // is loaded.
    void SetUp() override {
        StationScreens::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load(u"stationcalc"));
    }
    void Start(int workNo = 0) { Begin(records::kStationProgram, u"器械座標算出", workNo); }
    // Taps and notes the box it opens, answered with the button; empty when none opened.
    static Box TapBox(int id, int button = IDC_TMB_OK, const std::string& shot = {}) {
        Box seen;
        // The answer is registered before the tap, because the box has to be answered while the
        // tap is still being handled.
        testkit::on_next_modal([&](HWND box) {
            // Line feeds are dropped so that the expected texts do not depend on where a message
            // is broken into lines.
            seen = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box), 0};
            if (!shot.empty())
                save_screenshot(shot);
            tap(GetDlgItem(box, button));
            end_if_open(box);
        });
        tap(Item(id));
        // When no box opened, the handler is still waiting. It refers to the local variables here,
        // so it must go before they do, and it would otherwise answer a later box.
        testkit::forget_pending_answers();
        return seen;
    }
    // Angles are typed with four decimals, which drops the extra fifth of a second: 12.30002 is
    // keyed as 12.3000.
    static void Key(const KnownPointObservation& o) {
        enter_text(Item(IDC_STATION_POINT_NO), format(u"%d", o.pointNo));
        enter_text(Item(IDC_STATION_HA), Text4(o.horizontalAngle));
        enter_text(Item(IDC_STATION_VA), Text4(o.verticalAngle));
        // Without a distance the field is left alone; the sighting then holds the "none" value,
        // which must not be typed in as a length.
        if (o.distanceMeasured != 0)
            enter_text(Item(IDC_STATION_SD), format(u"%.3f", o.slopeDistance));
        enter_text(Item(IDC_STATION_TH), format(u"%.3f", o.targetHeight));
    }
    // The instrument turned onto point `no` from the station; its sighting as the test made it.
    KnownPointObservation Aim(int no) {
        const KnownPointObservation o = Sighting(no, false, false);
        // Calc_dmssec converts ddd.mmss to seconds in place, and the cast to int then cuts the
        // extra fifth: 12.30002 becomes 45000.2 and is set as 45000.
        double haSeconds = o.horizontalAngle, vaSeconds = o.verticalAngle;
        Calc_dmssec(&haSeconds);
        Calc_dmssec(&vaSeconds);
        instrument->Set("angle1", int(haSeconds));
        instrument->Set("angle3", int(vaSeconds));
        return o;
    }
    static std::u16string Index() { return text_of(Item(IDC_STATION_INDEX)); }
    void Event(int code) {
        m_event(code, 0);
        // Messages the event leaves in the queue are handled before the test looks at the screen.
        testkit::pump();
    }
    // The work record as stored.
    std::vector<KnownPointObservation> Stored() {
        // Loading record 1 again replaces the lists in memory, so the result shows what reached
        // the store. The stores start empty, so the first record made in a test is number 1.
        work.Load(records::kStationProgram, u"", 1);
        std::vector<KnownPointObservation> list;
        for (int i = 0; i < work.count(); ++i)
            list.push_back(work.ReadKnownPoint(i));
        return list;
    }
};

// The rounding settings are those the program was loaded with: a change made while it runs
// waits for the next start.
TEST_F(ProgramScreens, RoundingSettingsKeptFromStart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    tap(Item(IDC_STATION_XYZ));
    // The distance shown below is hypot(80, 30) = 85.44. Whole metres would show it 0.44 away, far
    // outside the tolerance of 0.002.
    SetIntJkn(u"DisKeta", 0);
    Key(Sighting(1, true, false));
    EXPECT_NEAR(std::stod(to_utf8(text_of(Item(IDC_STATION_HD)))), std::hypot(80.0, 30.0), 0.002)
        << "rounded to the 3 digits set at start, not the whole metres set since";
}

// Next checks the point number before the horizontal angle and saves only when nothing is missing.
// A duplicate is a point held by another index, so saving an observation again under its own
// number must pass.
TEST_F(ProgramScreens, KeyedObservationsDuplicateRefusedOwnNumberAccepted) {
    ASSERT_NO_FATAL_FAILURE(Start());
    save_screenshot("stationcalc_menu");
    tap(Item(IDC_STATION_XYZ));
    ASSERT_NE(Item(IDC_STATION_INDEX), nullptr);
    EXPECT_EQ(Index(), u"1点目観測");
    EXPECT_EQ(text_of(Item(IDC_STATION_DELETE)), u"") << "a new index";
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_STATION_SD))) << "距離測定 on while never set";
    // Deleting on a new index asks nothing and deletes nothing.
    EXPECT_EQ(TapBox(IDC_STATION_DELETE).text, u"");

    EXPECT_EQ(TapBox(IDC_STATION_NEXT).text, u"既知点を指示してください。");
    // With a number present the first check passes, and the missing horizontal angle is the next
    // thing reported.
    enter_text(Item(IDC_STATION_POINT_NO), u"1");
    const Box angle = TapBox(IDC_STATION_NEXT);
    EXPECT_EQ(angle.text, u"水平角を計測してください。");
    EXPECT_EQ(angle.caption, u"入力エラー");
    Key(Sighting(1, true, false));
    EXPECT_NEAR(std::stod(to_utf8(text_of(Item(IDC_STATION_HD)))), std::hypot(80.0, 30.0), 0.002);
    save_screenshot("stationcalc_known_point");
    EXPECT_EQ(TapBox(IDC_STATION_NEXT).text, u"");
    EXPECT_EQ(Index(), u"2点目観測");

    // Index 2 now asks for point 1, which index 1 holds; the refusal must leave the index where it
    // is.
    Key(Sighting(1, true, false));
    const Box duplicate = TapBox(IDC_STATION_NEXT, IDC_TMB_OK, "stationcalc_duplicate");
    EXPECT_EQ(duplicate.text, u"指示された既知点は既に存在します。他の既知点を指示してください。");
    EXPECT_EQ(duplicate.caption, u"既知点重複");
    EXPECT_EQ(Index(), u"2点目観測");

    tap(Item(IDC_STATION_PREVIOUS));
    EXPECT_EQ(Index(), u"1点目観測");
    EXPECT_EQ(text_of(Item(IDC_STATION_DELETE)), u"削除");
    EXPECT_EQ(TapBox(IDC_STATION_NEXT).text, u"") << "its own number again";
    EXPECT_EQ(Index(), u"2点目観測");
    // The second save at index 1 rewrote its block, so there is still one observation and not two.
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].pointNo, 1);
    WCHAR fs[32] = {};
    // The target height keyed with the observation is also kept in the settings, as text with
    // three decimals.
    ASSERT_EQ(GetAppJkn(99999, u"Fs", fs), 0);
    EXPECT_EQ(std::u16string(fs), u"1.300");
}

// Leaving either field of the known-point pair stores it in the coordinate list at once, whatever
// key or tap moves on: a new number becomes a point, a changed name renames it.
TEST_F(ProgramScreens, LeavingTheKnownPointPairStoresIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    tap(Item(IDC_STATION_XYZ));
    ASSERT_LT(JZaSearchNo(40), 0);
    type_into(Item(IDC_STATION_POINT_NO), u"40");
    // The tap moves the focus out of the number field. That alone must add the point, before Next
    // or any other button is used.
    tap(Item(IDC_STATION_POINT_NAME));
    EXPECT_GE(JZaSearchNo(40), 0) << "left the number field";
    testkit::type(u"NEW40");
    tap(Item(IDC_STATION_HA));
    const int i = JZaSearchNo(40);
    ASSERT_GE(i, 0);
    WCHAR name[64] = {};
    JZaGetName(i, name);
    // The blank after the five characters shows that the name ends there and that nothing of a
    // longer one follows.
    EXPECT_EQ(std::u16string(name).substr(0, 6), u"NEW40 ") << "left the name field (blank padded)";
}

TEST_F(ProgramScreens, InstrumentEventsWithAndWithoutDistance) {
    ASSERT_NO_FATAL_FAILURE(Start());
    tap(Item(IDC_STATION_XYZ));
    const KnownPointObservation a = Aim(2);

    // 距離測定 off: 40 starts nothing, 41 takes the angles and saves at once.
    tap(Item(IDC_STATION_MEASURE_DISTANCE));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_STATION_SD)));
    enter_text(Item(IDC_STATION_POINT_NO), u"2");
    enter_text(Item(IDC_STATION_TH), u"1.300");
    Event(40);
    EXPECT_TRUE(instrument->Calls("StartDist").empty());
    Event(41);
    EXPECT_EQ(Index(), u"2点目観測");
    // Exactly one sound is expected, for the one observation saved.
    EXPECT_EQ(instrument->Calls("PlaySound"), std::vector<std::string>{"PlaySound 1"});
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].distanceMeasured, 0);
    EXPECT_EQ(stored[0].slopeDistance, records::kStationNone);
    // The sighting carries 0.2 s more than the whole second set on the fake, which is 0.00002 in
    // ddd.mmss; the tolerance lies just above that.
    EXPECT_NEAR(stored[0].horizontalAngle, a.horizontalAngle, 0.00003) << "the whole second the fake gives";
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_STATION_SD))) << "ModeSD 0 remembered";

    // 距離測定 on: 41 with an empty distance measures; the distance (22) then saves silently.
    tap(Item(IDC_STATION_MEASURE_DISTANCE));
    enter_text(Item(IDC_STATION_POINT_NO), u"3");
    Event(41);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
    EXPECT_EQ(Index(), u"2点目観測") << "nothing saved before the distance";
    // The distance and the face are set before event 22, whose handling reads them from the
    // instrument.
    instrument->Set("dist4", 64.031);
    instrument->Set("face", 1);
    Event(22);
    EXPECT_EQ(Index(), u"3点目観測");
    EXPECT_FALSE(instrument->Calls("ReverseVAngle").empty()) << "face 2 turned back on showing an index";
    stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].pointNo, 3);
    EXPECT_EQ(stored[1].slopeDistance, 64.031);
    EXPECT_EQ(stored[1].distanceMeasured, 1);
}

// Each observation is stored with the vertical zero in force when it was taken. The three below
// mix horizon and zenith, so the resection cannot read their vertical angles alike and has to
// refuse.
TEST_F(ProgramScreens, ObservationsNoteTheVerticalZeroAndAnotherSettingIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Start());
    tap(Item(IDC_STATION_XYZ));
    // Point 2 read by the instrument under horizon zero.
    Aim(2);
    // Both values are switched before event 41, so that the observation it saves is noted as
    // horizon zero.
    instrument->Set("mode10", 1);
    instrument->Set("v0horizon", 1);
    tap(Item(IDC_STATION_MEASURE_DISTANCE));
    enter_text(Item(IDC_STATION_POINT_NO), u"2");
    enter_text(Item(IDC_STATION_TH), u"1.300");
    Event(41);
    EXPECT_EQ(Index(), u"2点目観測");
    // Set back to zenith zero: points 1 and 3 keyed in as the screen shows them.
    instrument->Set("mode10", 0);
    instrument->Set("v0horizon", 0);
    // Turns the distance back on: the field is disabled while it is off, and Key types a distance
    // for points 1 and 3.
    tap(Item(IDC_STATION_MEASURE_DISTANCE));
    for (int no : {1, 3}) {
        Key(Sighting(no, true, false));
        EXPECT_EQ(TapBox(IDC_STATION_NEXT).text, u"");
    }
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].verticalZero, records::kVerticalZeroHorizon);
    EXPECT_EQ(stored[1].verticalZero, records::kVerticalZeroZenith);
    EXPECT_EQ(stored[2].verticalZero, records::kVerticalZeroZenith);
    // Point 2's angle taken as a zenith angle would give a wrong station: refused.
    Box seen;
    // The box has to have its answer waiting before the resection is started, as the refusal opens
    // it.
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_STATION_COMPUTE));
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"観測時の鉛直角設定（水平０度）が現在の設定（天頂０度）と異なります。"
                         u"鉛直角設定を戻してから再計算してください。");
    EXPECT_EQ(seen.caption, u"エラー");
    EXPECT_FALSE(EndRequested());
}

TEST_F(ProgramScreens, NinthNextRunsTheResectionAndTheResultEndsTheProgram) {
    // Eight stored observations leave the screen one short of the ninth; point 1 is the only
    // elevation point, so there is a single estimate of Z.
    const int workNo = StoredWork({1, 2, 3, 4, 5, 6, 7, 8}, 1);
    ASSERT_NO_FATAL_FAILURE(Start(workNo));
    EXPECT_EQ(text_of(Item(IDC_STATION_WORK_NAME)), u"STA");
    tap(Item(IDC_STATION_XYZ));
    // The search: its rows and the way to a new observation.
    next_screen([](HWND search) {
        HWND list = GetDlgItem(search, IDC_STATION_SEARCH_LIST);
        EXPECT_EQ(row_count(list), 8);
        // Column 1 marks the elevation point, which is point 1 alone; column 2 holds the number
        // right-aligned to five places.
        EXPECT_EQ(cell(list, 0, 1), u"○");
        EXPECT_EQ(cell(list, 1, 1), u"×");
        EXPECT_EQ(cell(list, 1, 2), u"    2");
        EXPECT_EQ(cell(list, 1, 3), u"K2");
        EXPECT_EQ(text_of(GetDlgItem(search, IDC_STATION_SEARCH_COUNT)), u"登録観測点：1/8");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(search, IDC_STATION_SEARCH_NEW)));
        // The angles and distances show whole, not the vertical angle's first digit: the vertical
        // angle ends inside the list's width, beside the point and the horizontal angle.
        EXPECT_EQ(columns_cutting_texts(list), std::vector<int>{});
        EXPECT_LE(columns_right(list, 5), client_width(list));
        save_screenshot("stationcalc_search");
        tap(GetDlgItem(search, IDC_STATION_SEARCH_NEW));
    });
    tap(Item(IDC_STATION_SEARCH));
    testkit::pump();
    EXPECT_EQ(Index(), u"9点目観測");
    Key(Sighting(9, true, false));
    std::u16string x, z, sz;
    bool ihEnabled = false;
    // The texts are read while the result screen is open, since its controls are gone once the end
    // button has closed it.
    next_screen([&](HWND result) {
        x = text_of(GetDlgItem(result, IDC_STATION_X));
        z = text_of(GetDlgItem(result, IDC_STATION_Z_SHOWN));
        sz = text_of(GetDlgItem(result, IDC_STATION_SZ));
        ihEnabled = IsWindowEnabled(GetDlgItem(result, IDC_STATION_IH));
        save_screenshot("stationcalc_result");
        tap(GetDlgItem(result, IDC_STATION_END));
    });
    // On the ninth observation Next saves it and goes straight on to the resection, where earlier
    // ones move to a new index.
    tap(Item(IDC_STATION_NEXT));
    testkit::pump();
    EXPECT_NEAR(std::stod(to_utf8(x)), kStationX, 0.001);
    EXPECT_EQ(x.size(), 13u);
    // The Z shown is still that of the instrument axis, 51.5, because no instrument height has
    // been taken off it.
    EXPECT_NEAR(std::stod(to_utf8(z)), kAxisZ, 0.002) << "no instrument height yet";
    EXPECT_EQ(sz, u"0.000") << "a single elevation estimate";
    EXPECT_TRUE(ihEnabled);
    EXPECT_TRUE(EndRequested());
    // Reading the record again shows that the ninth observation was stored before the result was
    // computed.
    EXPECT_EQ(Stored().size(), 9u);
}

// One observation is too few for any resection. The error must leave the user on the same index
// with the program running, so that more points can be added.
TEST_F(ProgramScreens, ResectionFailureKeepsTheScreen) {
    const int workNo = StoredWork({1});
    ASSERT_NO_FATAL_FAILURE(Start(workNo));
    tap(Item(IDC_STATION_XYZ));
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_STATION_COMPUTE));
    testkit::pump();
    EXPECT_EQ(seen.text,
              u"既知点は、２点以上観測してください。角度のみの観測の時は、３点以上観測してください。");
    EXPECT_EQ(seen.caption, u"エラー");
    EXPECT_EQ(Index(), u"1点目観測");
    EXPECT_FALSE(EndRequested());
}

TEST_F(ProgramScreens, ElevationOnlyRegistersTheZAndEnds) {
    ASSERT_NO_FATAL_FAILURE(Start());
    tap(Item(IDC_STATION_Z));
    ASSERT_NE(Item(IDC_STATION_EL_Z), nullptr);
    type_into(Item(IDC_STATION_EL_TH), u"");
    // The rows follow the order in which the screen checks its fields. Each round empties one
    // field, expects its message, then fills it, so the next round gets past it to the following
    // check.
    const struct {
        int field;
        const char16_t *value, *message;
    } checks[] = {{IDC_STATION_ELEVATION, u"100.000", u"標高を入力してください。"},
                  {IDC_STATION_EL_IH, u"1.500", u"器械高を入力してください。"},
                  {IDC_STATION_EL_TH, u"1.500", u"目標高を入力してください。"},
                  {IDC_STATION_EL_VA, u"90.0000", u"鉛直角を計測してください。"},
                  {IDC_STATION_EL_SD, u"10.000", u"距離を計測してください。"},
                  {IDC_STATION_EL_NO, u"60", u"登録点を指示してください。"}};
    for (const auto& c : checks) {
        type_into(Item(c.field), u"");
        EXPECT_EQ(TapBox(IDC_STATION_NEXT).text, c.message);
        EXPECT_FALSE(EndRequested());
        enter_text(Item(c.field), c.value);
    }
    // A zenith angle of 90 degrees over 10 m has no height difference, so the result is 100 + 1.5
    // - 0 - 1.5 = 100.
    EXPECT_EQ(text_of(Item(IDC_STATION_EL_Z)), u"100.000");
    save_screenshot("stationcalc_elevation");
    EXPECT_EQ(TapBox(IDC_STATION_NEXT).text, u"");
    EXPECT_TRUE(EndRequested());
    const int at = JZaSearchNo(60);
    ASSERT_GE(at, 0);
    double zz = 0;
    ASSERT_EQ(JZaGetZ(at, &zz), 0);
    EXPECT_EQ(zz, 100.0);
    // JZaHasXY returns 0 when the point has XY, so a nonzero value means that only the Z was
    // registered.
    EXPECT_NE(JZaHasXY(at), 0) << "Z only";
    // Reads the record again, so that the elevation and registration blocks are checked as stored
    // and not as left in memory.
    work.Load(records::kStationProgram, u"", 1);
    EXPECT_EQ(work.elevation().knownElevation, 100.0);
    EXPECT_EQ(work.registration().instrumentHeight, 1.5);
    EXPECT_EQ(work.registration().pointNo, 60);
}

// A write that fails at any step while the elevation's new point is stored leaves no point by
// name only: the number holds nothing, the screen saying that a write failed and staying, or the
// point is there with its elevation and name.
TEST_F(ProgramScreens, AFailedWriteOfTheElevationPointLeavesNoPointByNameOnly) {
    bool reachedEnd = false;
    // Round n makes the nth file operation of the save fail, so the failure moves one step further
    // each time. The loop ends with the first round in which the save needs fewer than n
    // operations and nothing fails.
    for (unsigned n = 1; n < 100 && !reachedEnd; ++n) {
        SCOPED_TRACE(n);
        // A point left by the round before would make this save a change to an existing point; the
        // test is about a new one.
        if (const int at = JZaSearchNo(61); at >= 0) {
            ASSERT_EQ(JZaDelete(at), 0);
        }
        if (m_started)
            m_exit();
        ASSERT_NO_FATAL_FAILURE(Start());
        tap(Item(IDC_STATION_Z));
        ASSERT_NE(Item(IDC_STATION_EL_Z), nullptr);
        for (auto [field, value] :
             {std::pair{IDC_STATION_ELEVATION, u"100.000"}, std::pair{IDC_STATION_EL_IH, u"1.500"},
              std::pair{IDC_STATION_EL_TH, u"1.500"}, std::pair{IDC_STATION_EL_VA, u"90.0000"},
              std::pair{IDC_STATION_EL_SD, u"10.000"}, std::pair{IDC_STATION_EL_NO, u"61"}})
            enter_text(Item(field), value);
        enter_text(Item(IDC_STATION_EL_NAME), u"EL61");
        // End requests add up over the rounds, so the screen staying open shows as an unchanged
        // count.
        const int ends = EndRequests();
        Box told;
        answer_box(IDC_TMB_OK, &told);
        // Set right before the tap, so that starting the program and filling the fields do not use
        // up the count.
        file_ops::inject({FileOp::any, n, EIO, 0});
        tap(Item(IDC_STATION_NEXT));
        // The count is taken before the reset, and the reset comes before the store is searched,
        // so that the checks below cannot meet the injected failure.
        reachedEnd = file_ops::count(FileOp::any) < n;
        file_ops::reset();
        testkit::forget_pending_answers();
        const int at = JZaSearchNo(61);
        if (at < 0) {
            // No point means that the save failed, so the user must have been told and the program
            // must not have asked to end.
            EXPECT_EQ(told.text, without_line_feeds(formkit::WriteErrorText()));
            EXPECT_EQ(EndRequests(), ends) << "the screen stays";
            continue;
        }
        double z = 0;
        // Once the number is found, its elevation and full name must be there too, whichever step
        // failed.
        ASSERT_EQ(JZaGetZ(at, &z), 0) << "no point by name only";
        EXPECT_EQ(z, 100.0);
        WCHAR name[17] = {};
        ASSERT_EQ(JZaGetName(at, name), 0);
        EXPECT_EQ(std::u16string(name).substr(0, 5), u"EL61 ");
    }
    // Makes sure the loop stopped because a save ran through without a failure, and not at its
    // limit of 99 rounds with later steps untried.
    EXPECT_TRUE(reachedEnd);
}

} // namespace
} // namespace olza::stationcalc::screen_test
