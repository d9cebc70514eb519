// The screens the measuring screen opens: height observation (136), coordinate registration
// (141) and coordinate observation (143), with the events the measuring screen hands them, what
// they store and the observation record against bytes written out by hand.

#include "programs/stakerun/tests/screen_fixture.h"

#include "programs/stake-common/stake_guide_dialog.h"
#include "programs/stake-common/stake_settings.h"

#include "libs/pointstore/tests/records_per_number.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/dialog.h"
#include "platform/testkit/menu_ui.h"
#include "platform/testkit/screen_layout.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace olza::stakerun {
namespace {

using formkit::screen_test::tap_caption_ok;

std::u16string Trimmed(const std::u16string& s) {
    const size_t a = s.find_first_not_of(u' ');
    return a == std::u16string::npos ? u"" : s.substr(a, s.find_last_not_of(u' ') - a + 1);
}

// The name the coordinate list holds for the number, without its padding.
std::u16string StoredName(int number) {
    WCHAR name[17] = {};
    const int at = JZaSearchNo(number);
    if (at < 0 || JZaGetName(at, name) != 0)
        return u"(none)";
    return Trimmed(name);
}

class CoordScreensTest : public StakeScreenTest {
protected:
    static StakeGuideDialog* Open() { return OpenGuide(); }
    void Event(HWND s, int code) {
        SendMessage(s, WM_USER + 100, static_cast<WPARAM>(code), 0);
        pump();
    }
    // A level sighting at 90 degrees on the circle, measured to `distance` (event 22).
    void MeasureLevelAt90Degrees(HWND s, double distance) {
        instrument->Set("angle1", 324000);
        instrument->Set("angle3", 324000);
        instrument->Set("dist4", distance);
        instrument->Set("dist5", distance);
        instrument->Set("dist6", 0.0);
        Event(s, 22);
    }
    // A value typed into a field of a child screen, which is then left (its value taken).
    static void Enter(HWND screen, int id, std::u16string_view text) {
        formkit::screen_test::type_into(item(screen, id), text);
        const int first = GetDlgItem(screen, IDC_HEIGHT_STATION_Z) ? IDC_HEIGHT_STATION_Z : IDC_COORD_NO;
        formkit::screen_test::focus(item(screen, first));
    }
    // The 座標 menu's entry chosen.
    static void Menu(HWND s, const char16_t* entry) {
        testkit::on_next_menu([entry](HMENU m) { testkit::choose_menu_item(m, entry); });
        tap(item(s, IDC_GUIDE_COORD));
        pump();
    }
};

TEST_F(CoordScreensTest, HeightObservationConvertsAndStoresTheHeight) {
    WriteSetup(kNoZ, {3}); // 2D; station 1 at Z 10
    StakeGuideDialog* g = Open();
    ASSERT_NE(g, nullptr);
    HWND s = g->GetSafeHwnd();
    instrument->Set("face", 1);
    tap(item(s, IDC_GUIDE_HEIGHT));
    pump();
    StakeHeightDialog* h = g->HeightScreen();
    ASSERT_NE(h, nullptr);
    HWND hw = h->GetSafeHwnd();
    EXPECT_FALSE(IsWindowEnabled(s)) << "the measuring screen waits";
    EXPECT_EQ(text_of(hw).rfind(u"標高観測(    3:P3", 0), 0u);
    EXPECT_EQ(instrument->Calls("ReverseVAngle").size(), 1u) << "face 2 at opening";
    EXPECT_EQ(Trimmed(text_of(item(hw, IDC_HEIGHT_STATION_Z))), u"10.000");
    EXPECT_FALSE(IsWindowEnabled(item(hw, IDC_HEIGHT_STORE)));

    // A zenith of exactly 90°: E + IH − TH whatever the distance.
    Enter(hw, IDC_HEIGHT_IH, u"1.5");
    Enter(hw, IDC_HEIGHT_TH, u"1.2");
    Enter(hw, IDC_HEIGHT_VA, u"90");
    Enter(hw, IDC_HEIGHT_SD, u"50");
    EXPECT_EQ(text_of(item(hw, IDC_HEIGHT_RESULT)), u"10.300");
    EXPECT_TRUE(IsWindowEnabled(item(hw, IDC_HEIGHT_STORE)));

    // Event 22 after the measuring button changes only the distance.
    instrument->Set("angle3", 270000);
    instrument->Set("dist4", 20);
    Event(s, 40);
    EXPECT_EQ(h->State(), 40);
    Event(s, 22);
    EXPECT_EQ(Trimmed(text_of(item(hw, IDC_HEIGHT_SD))), u"20.000");
    EXPECT_EQ(Trimmed(text_of(item(hw, IDC_HEIGHT_VA))), u"90.0000") << "the angle stays";
    EXPECT_EQ(text_of(item(hw, IDC_HEIGHT_RESULT)), u"10.300");

    // Shown from the horizon: 0 is level (E + IH − TH), 30° up lifts by half the distance.
    instrument->Set("v0horizon", 1);
    Enter(hw, IDC_HEIGHT_VA, u"0");
    EXPECT_EQ(text_of(item(hw, IDC_HEIGHT_RESULT)), u"10.300");
    Enter(hw, IDC_HEIGHT_VA, u"30");
    EXPECT_EQ(text_of(item(hw, IDC_HEIGHT_RESULT)), u"20.300");
    // The record key takes the instrument's angle (zenith 75° = 15° up from the horizon).
    instrument->Set("angle3", 270000);
    Event(s, 42);
    EXPECT_EQ(Trimmed(text_of(item(hw, IDC_HEIGHT_VA))), u"15.0000");
    save_screenshot("stakerun_height");

    instrument->Set("angle3", 216000); // 60° up from the horizon: 20 × 0.5
    Enter(hw, IDC_HEIGHT_VA, u"30");
    tap(item(hw, IDC_HEIGHT_STORE));
    pump();
    EXPECT_EQ(g->HeightScreen(), nullptr) << "closed by the measuring screen";
    EXPECT_TRUE(IsWindowEnabled(s));
    EXPECT_EQ(instrument->Calls("PlaySound").back(), "PlaySound 1");
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(StakePointXYZ(3, &x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(z, 20.3) << "10 + 1.5 − 1.2 + 20 × sin 30°";
}

TEST_F(CoordScreensTest, HeightOfAStakeMissingFromTheListIsRefused) {
    WriteSetup(kNoZ, {9}); // 9 is not in the coordinate list
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    tap(item(s, IDC_GUIDE_HEIGHT));
    pump();
    ASSERT_NE(g->HeightScreen(), nullptr);
    HWND hw = g->HeightScreen()->GetSafeHwnd();
    Enter(hw, IDC_HEIGHT_IH, u"1.5");
    Enter(hw, IDC_HEIGHT_TH, u"1.2");
    Enter(hw, IDC_HEIGHT_VA, u"90");
    Enter(hw, IDC_HEIGHT_SD, u"50");
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(hw, IDC_HEIGHT_STORE));
    pump();
    EXPECT_EQ(box.text, u"座標が登録されていません。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_NE(g->HeightScreen(), nullptr) << "the screen stays";
    // Closing reports back; the measuring screen takes the events again.
    SendMessage(hw, WM_COMMAND, IDCANCEL, 0);
    pump();
    EXPECT_EQ(g->HeightScreen(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(s));
}

TEST_F(CoordScreensTest, RegistrationWaitsForAMeasuredPointThenStoresIt) {
    WriteSetup(1.5, {3}); // 3D: the station folded to 10 + 1.5 − 0
    StakeSaveNextPoint(30, u"N30");
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    bool seen = false;
    next_screen([&](HWND reg) {
        seen = true;
        EXPECT_FALSE(IsWindowEnabled(item(reg, IDOK))) << "nothing measured: nothing to store";
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_X))), u"");
        EXPECT_FALSE(IsWindowVisible(item(reg, IDC_COORD_Z)));
    });
    Menu(s, u"座標登録");
    ASSERT_TRUE(seen);
    EXPECT_EQ(JZaSearchNo(30), -1) << "no point at X = Y = 0";

    instrument->Set("angle1", 324000);
    instrument->Set("angle3", 324000);
    instrument->Set("dist4", 50.2);
    instrument->Set("dist5", 50.2);
    instrument->Set("dist6", 0.5);
    Event(s, 22);
    const std::u16string rowBefore = g->Rows().text[4];
    const size_t sounds = instrument->Calls("PlaySound").size();
    seen = false;
    next_screen([&](HWND reg) {
        seen = true;
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_X))), u"0.000");
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_Y))), u"50.200");
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_Z))), u"12.000");
        EXPECT_TRUE(IsWindowVisible(item(reg, IDC_COORD_Z)));
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_NO))), u"30");
        save_screenshot("stakerun_coord_register");
        olza::testkit::expect_reads_whole(reg);
        // Results while the registration is open are lost.
        instrument->Set("dist5", 51.0);
        SendMessage(s, WM_USER + 100, 22, 0);
        tap(item(reg, IDOK));
    });
    Menu(s, u"座標登録");
    ASSERT_TRUE(seen);
    EXPECT_EQ(g->Rows().text[4], rowBefore);
    EXPECT_EQ(instrument->Calls("PlaySound").size(), sounds + 1);
    EXPECT_EQ(instrument->Calls("PlaySound").back(), "PlaySound 1");
    double x = 1, y = 0, z = 0;
    ASSERT_EQ(StakePointXYZ(30, &x, &y, &z), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 50.2);
    EXPECT_DOUBLE_EQ(z, 12.0);
    int next = 0;
    char16_t name[17] = {};
    StakeLoadNextPoint(&next, name);
    EXPECT_EQ(next, 31);
}

// The measured point goes out from the station along the backsight's azimuth cut to whole
// seconds, as the target angles are: with the backsight 618.79" east of north the sight runs at
// 618", and 900 m out that is 4 mm from where 619" would put the registered point.
TEST_F(CoordScreensTest, RegisteredPointFollowsTheBacksightAzimuthInWholeSeconds) {
    PutPoint(2, 100, 0.3, 10);
    WriteSetup(kNoZ, {3});
    StakeSaveNextPoint(40, u"N40");
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    instrument->Set("angle1", 0);
    instrument->Set("angle3", 324000);
    instrument->Set("dist4", 900);
    instrument->Set("dist5", 900);
    Event(s, 22);
    bool seen = false;
    next_screen([&](HWND reg) {
        seen = true;
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_X))), u"899.996");
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_Y))), u"2.697");
        tap(item(reg, IDOK));
    });
    Menu(s, u"座標登録");
    ASSERT_TRUE(seen);
    double x = 0, y = 0;
    ASSERT_EQ(StakePointXY(40, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 899.996);
    EXPECT_DOUBLE_EQ(y, 2.697);
}

// A number that already holds coordinates, on 141 and on 143: overwritten as the overwrite check
// ("ZhyChk") says, with one question at most, the store's own; いいえ keeps the stored point, says
// that the point was not stored, and keeps the screen with the focus on the number. Once the numbers have run
// out at 99999 the next registration does not offer 99999 again.
TEST_F(CoordScreensTest, RegistrationOverAStoredPointAsksOnceAsTheOverwriteCheckSays) {
    WriteSetup(kNoZ, {3});
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    MeasureLevelAt90Degrees(s, 20.0);
    double x = 0, y = 0;
    // Registers the measured point on 141 under `number`; the captions of the screens that came
    // (a box, a question), the store's question answered with `answer`; `told` the box after it.
    Box told;
    auto registerOn141 = [&](int number, int answer, bool* stays) {
        StakeSaveNextPoint(number, u"");
        std::vector<std::u16string> asked;
        told = {};
        next_screen([&](HWND reg) {
            next_screen([&](HWND question) {
                asked.push_back(text_of(question));
                save_screenshot("stakerun_coord_register_overwrite");
                if (answer == IDCANCEL)
                    answer_box(IDC_TMB_OK, &told);
                if (HWND button = GetDlgItem(question, answer))
                    tap(button);
            });
            tap(item(reg, IDOK));
            pump();
            testkit::forget_pending_answers();
            auto* screen = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reg));
            *stays = screen != nullptr && screen->ContinueModal();
            if (*stays) {
                EXPECT_EQ(GetFocus(), item(reg, IDC_COORD_NO));
                tap(item(reg, IDCANCEL));
            }
        });
        Menu(s, u"座標登録");
        return asked;
    };

    // The check off (as delivered): overwritten without a question.
    bool stays = true;
    EXPECT_TRUE(registerOn141(4, IDOK, &stays).empty());
    EXPECT_FALSE(stays);
    ASSERT_EQ(StakePointXY(4, &x, &y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 20.0);

    // The check on: the store's question once; いいえ keeps the point, はい overwrites it.
    SetIntJkn(u"ZhyChk", 1);
    MeasureLevelAt90Degrees(s, 25.0);
    EXPECT_EQ(registerOn141(4, IDCANCEL, &stays),
              (std::vector<std::u16string>{u"上書き確認(    4:P4              )"}));
    EXPECT_TRUE(stays) << "kept: the screen stays";
    EXPECT_EQ(told.text, u"点番号 4 は登録しませんでした。登録済みの座標はそのままです。");
    ASSERT_EQ(StakePointXY(4, &x, &y), 0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_EQ(registerOn141(4, IDOK, &stays).size(), 1u);
    EXPECT_FALSE(stays);
    ASSERT_EQ(StakePointXY(4, &x, &y), 0);
    EXPECT_DOUBLE_EQ(y, 25.0);
    SetIntJkn(u"ZhyChk", 0);

    // The last number: registered once, then not offered again.
    StakeSaveNextPoint(99999, u"");
    next_screen([&](HWND reg) { tap(item(reg, IDOK)); });
    Menu(s, u"座標登録");
    ASSERT_EQ(StakePointXY(99999, &x, &y), 0);
    int next = 0;
    char16_t name[17] = {};
    StakeLoadNextPoint(&next, name);
    EXPECT_EQ(next, 99999);
    instrument->Set("dist5", 30.0);
    Event(s, 22);
    bool open = false;
    next_screen([&](HWND reg) {
        EXPECT_EQ(Trimmed(text_of(item(reg, IDC_COORD_NO))), u"") << "a number to type";
        tap(item(reg, IDOK));
        open = IsWindowVisible(reg) != FALSE;
    });
    Menu(s, u"座標登録");
    EXPECT_TRUE(open) << "no number: nothing stored";
    ASSERT_EQ(StakePointXY(99999, &x, &y), 0);
    EXPECT_DOUBLE_EQ(y, 25.0) << "99999 kept";

    // 143 with the check on: いいえ at the store's question records nothing and keeps the point.
    SetIntJkn(u"ZhyChk", 1);
    StakeSaveNextPoint(5, u"");
    Menu(s, u"座標観測");
    ASSERT_NE(g->ObserveScreen(), nullptr);
    HWND ow = g->ObserveScreen()->GetSafeHwnd();
    Enter(ow, IDC_COORD_HA, u"90");
    Enter(ow, IDC_COORD_VA, u"90");
    Enter(ow, IDC_COORD_SD, u"10");
    std::vector<std::u16string> asked;
    next_screen([&](HWND question) {
        asked.push_back(text_of(question));
        answer_box(IDC_TMB_OK, &told);
        if (HWND no = GetDlgItem(question, IDCANCEL))
            tap(no);
    });
    tap(item(ow, IDOK));
    pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"上書き確認(    5:P5              )"}));
    EXPECT_EQ(told.text, u"点番号 5 は登録しませんでした。登録済みの座標はそのままです。");
    EXPECT_EQ(StakeObservationCount(), 0) << "kept: no observation record";
    ASSERT_EQ(StakePointXY(5, &x, &y), 0);
    EXPECT_EQ(x, -60.0);
    ASSERT_NE(g->ObserveScreen(), nullptr);
    EXPECT_EQ(GetFocus(), item(ow, IDC_COORD_NO));
    // はい: the point and its record.
    next_screen([](HWND question) { tap(item(question, IDOK)); });
    tap(item(ow, IDOK));
    pump();
    EXPECT_EQ(StakeObservationCount(), 1);
    ASSERT_EQ(StakePointXY(5, &x, &y), 0);
    EXPECT_NE(x, -60.0);
}

// A stored number typed under another name, on 141 and on 143, with the overwrite check on:
// いいえ keeps the point as it was, name and all, and 143 records nothing; はい stores the
// coordinates and the typed name; a new number gets its name with its coordinates.
TEST_F(CoordScreensTest, DeclinedOverwriteKeepsTheStoredName) {
    WriteSetup(kNoZ, {3});
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    MeasureLevelAt90Degrees(s, 20.0);
    SetIntJkn(u"ZhyChk", 1);
    StakeSaveNextPoint(30, u"N30");
    // 141: number 4 typed, then the name; the store's question answered with `answer`.
    auto registerOn141 = [&](const char16_t* number, const char16_t* name, int answer) {
        bool stays = false;
        Box told;
        next_screen([&](HWND reg) {
            formkit::screen_test::enter_text(item(reg, IDC_COORD_NO), number);
            formkit::screen_test::type_into(item(reg, IDC_COORD_NAME), name);
            next_screen([&](HWND question) {
                if (answer == IDCANCEL)
                    answer_box(IDC_TMB_OK, &told);
                tap(item(question, answer));
            });
            tap(item(reg, IDOK));
            pump();
            testkit::forget_pending_answers();
            auto* screen = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reg));
            stays = screen != nullptr && screen->ContinueModal();
            if (stays) {
                EXPECT_EQ(GetFocus(), item(reg, IDC_COORD_NO));
                save_screenshot("stakerun_coord_register_kept_name");
                tap(item(reg, IDCANCEL));
            }
        });
        Menu(s, u"座標登録");
        return std::pair{stays, told.text};
    };
    double x = 0, y = 0;
    EXPECT_EQ(
        registerOn141(u"4", u"NEW4", IDCANCEL),
        std::pair(true, std::u16string(u"点番号 4 は登録しませんでした。登録済みの座標はそのままです。")));
    EXPECT_EQ(StoredName(4), u"P4") << "the kept point keeps its name";
    ASSERT_EQ(StakePointXY(4, &x, &y), 0);
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(registerOn141(u"4", u"NEW4", IDOK).first, false);
    EXPECT_EQ(StoredName(4), u"NEW4");
    ASSERT_EQ(StakePointXY(4, &x, &y), 0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_EQ(registerOn141(u"31", u"N31", IDOK).first, false) << "no question for a new number";
    EXPECT_EQ(StoredName(31), u"N31");
    ASSERT_EQ(StakePointXY(31, &x, &y), 0);

    // 143: number 5 under another name, いいえ.
    Menu(s, u"座標観測");
    ASSERT_NE(g->ObserveScreen(), nullptr);
    HWND ow = g->ObserveScreen()->GetSafeHwnd();
    formkit::screen_test::enter_text(item(ow, IDC_COORD_NO), u"5");
    formkit::screen_test::type_into(item(ow, IDC_COORD_NAME), u"NEW5");
    Enter(ow, IDC_COORD_HA, u"90");
    Enter(ow, IDC_COORD_VA, u"90");
    Enter(ow, IDC_COORD_SD, u"10");
    Box told;
    next_screen([&](HWND question) {
        answer_box(IDC_TMB_OK, &told);
        tap(item(question, IDCANCEL));
    });
    tap(item(ow, IDOK));
    pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(told.text, u"点番号 5 は登録しませんでした。登録済みの座標はそのままです。");
    EXPECT_EQ(StoredName(5), u"P5") << "the kept point keeps its name";
    EXPECT_EQ(StakeObservationCount(), 0);
    ASSERT_NE(g->ObserveScreen(), nullptr);
    SendMessage(ow, WM_COMMAND, IDCANCEL, 0);
    pump();
    SetIntJkn(u"ZhyChk", 0);
}

// A write that fails at any step of 141's registration of a new number leaves no point by name
// only: the number holds nothing, the write error said and the screen staying, or the whole point.
TEST_F(CoordScreensTest, AFailedRegistrationLeavesNoPointByNameOnly) {
    WriteSetup(kNoZ, {3});
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    MeasureLevelAt90Degrees(s, 20.0);
    bool reachedEnd = false;
    for (unsigned n = 1; n < 100 && !reachedEnd; ++n) {
        SCOPED_TRACE(n);
        if (const int at = JZaSearchNo(31); at >= 0) {
            ASSERT_EQ(JZaDelete(at), 0);
        }
        StakeSaveNextPoint(31, u"N31");
        bool stays = false;
        Box told;
        next_screen([&](HWND reg) {
            answer_box(IDC_TMB_OK, &told);
            olza::file_ops::inject({olza::FileOp::any, n, EIO, 0});
            tap(item(reg, IDOK));
            pump();
            reachedEnd = olza::file_ops::count(olza::FileOp::any) < n;
            olza::file_ops::reset();
            testkit::forget_pending_answers();
            auto* screen = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reg));
            stays = screen != nullptr && screen->ContinueModal();
        });
        Menu(s, u"座標登録");
        double x = 0, y = 0;
        if (JZaSearchNo(31) < 0) {
            EXPECT_TRUE(stays);
            EXPECT_EQ(told.caption, u"書き込みエラー");
            continue;
        }
        ASSERT_EQ(StakePointXY(31, &x, &y), 0) << "no point by name only";
        EXPECT_DOUBLE_EQ(y, 20.0);
        EXPECT_EQ(StoredName(31), u"N31");
    }
    EXPECT_TRUE(reachedEnd);
}

// A measured point registered under a stored number typed and registered with the focus still
// in the number field: the coordinates go into the point's one record, without a question while
// the overwrite check is off.
TEST_F(CoordScreensTest, RegistrationUnderATypedStoredNumberKeepsItsOneRecord) {
    WriteSetup(kNoZ, {3});
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    MeasureLevelAt90Degrees(s, 20.0);
    StakeSaveNextPoint(30, u"N30");
    Box asked;
    next_screen([&](HWND reg) {
        formkit::screen_test::type_into(item(reg, IDC_COORD_NO), u"4");
        answer_box(IDC_TMB_OC_OK, &asked);
        SendMessage(reg, WM_COMMAND, IDOK, 0);
        pump();
        testkit::forget_pending_answers();
    });
    Menu(s, u"座標登録");
    EXPECT_EQ(asked.text, u"");
    double x = 1, y = 0;
    ASSERT_EQ(StakePointXY(4, &x, &y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_EQ(JZaGetCnt(), 8);
    EXPECT_EQ(pointstore::test::records_per_number(),
              (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}));
}

TEST_F(CoordScreensTest, ObservationInThreeDimensionsAndItsRecord) {
    WriteSetup(1.5, {3});
    StakeSaveNextPoint(20, u"N20");
    instrument->Set("factor20", -0.03);
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    Menu(s, u"座標観測");
    ZaKanskDialog* o = g->ObserveScreen();
    ASSERT_NE(o, nullptr);
    HWND ow = o->GetSafeHwnd();
    EXPECT_FALSE(IsWindowEnabled(s));
    EXPECT_TRUE(IsWindowVisible(item(ow, IDC_COORD_Z)));

    // REC without a distance measures first; the result completes it.
    instrument->Set("angle1", 324000);
    instrument->Set("angle3", 320000);
    instrument->Set("dist4", 20.1);
    instrument->Set("dist5", 20.0);
    instrument->Set("dist6", 1.0);
    const size_t starts = instrument->Calls("StartDist").size();
    Event(s, 41);
    EXPECT_EQ(instrument->Calls("StartDist").size(), starts + 1);
    Event(s, 22);
    EXPECT_EQ(instrument->Calls("PlaySound").back(), "PlaySound 1");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_HA))), u"90.0000");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_VA))), u"88.5320");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_SD))), u"20.100");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_X))), u"0.000");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_Y))), u"20.000");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_Z))), u"12.500") << "11.5 folded + 1.0";

    // REC with a distance present takes the angles only.
    instrument->Set("angle1", 330000); // 91°40'
    instrument->Set("dist4", 99.0);
    instrument->Set("dist5", 99.0);
    Event(s, 41);
    EXPECT_EQ(o->Slope(), 20.1);
    EXPECT_EQ(o->HorizontalAngle(), 330000);
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_X))), u"-0.582");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_Y))), u"19.992");
    save_screenshot("stakerun_coord_observe");

    tap(item(ow, IDOK));
    pump();
    EXPECT_EQ(g->ObserveScreen(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(s));
    EXPECT_EQ(StakeObservationCount(), 1);
    const std::vector<uint8_t> expected = {0x14, 0,    0,    0,                         // point 20
                                           0,    0,    0,    0,                         // not a stake: done 0
                                           0,    0,    0,    0,    0,    0,    0,    0, // target height 0.0
                                           0xE2, 0xFF, 0xFF, 0xFF,                      // reflector −30 mm
                                           0,    0,    0,    0,                         //
                                           0x9A, 0x99, 0x99, 0x99, 0x99, 0xD9, 0x56, 0x40, // 91.4000
                                           0x35, 0x5E, 0xBA, 0x49, 0x0C, 0x22, 0x56, 0x40, // 88.5320
                                           0x9A, 0x99, 0x99, 0x99, 0x99, 0x19, 0x34, 0x40, // 20.1
                                           0,    0,    0,    0,    0,    0,    0,    0,    // differences 0.0
                                           0,    0,    0,    0,    0,    0,    0,    0,    //
                                           0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(RecordBytes(StakeStateOf().obsNode, 0), expected);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(StakePointXYZ(20, &x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(x, -0.582);
    EXPECT_DOUBLE_EQ(y, 19.992);
    EXPECT_DOUBLE_EQ(z, 12.5);
    int next = 0;
    char16_t name[17] = {};
    StakeLoadNextPoint(&next, name);
    EXPECT_EQ(next, 21);
}

TEST_F(CoordScreensTest, ObservationTypedInTwoDimensionsAndTheLimit) {
    WriteSetup(kNoZ, {3});
    StakeSaveNextPoint(40, u"N40");
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    Menu(s, u"座標観測");
    ASSERT_NE(g->ObserveScreen(), nullptr);
    ZaKanskDialog* o = g->ObserveScreen();
    HWND ow = o->GetSafeHwnd();
    EXPECT_FALSE(IsWindowVisible(item(ow, IDC_COORD_Z))) << "2D";

    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(ow, IDOK));
    pump();
    EXPECT_EQ(box.text, u"水平角を入力してください。");
    EXPECT_EQ(box.caption, u"入力エラー");

    Enter(ow, IDC_COORD_HA, u"90");
    Enter(ow, IDC_COORD_VA, u"60");
    Enter(ow, IDC_COORD_SD, u"10");
    EXPECT_EQ(o->HorizontalDistance(), 10 * std::sin(60 * 3.14159265358979323846 / 180)) << "not rounded";
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_Y))), u"8.660");
    Enter(ow, IDC_COORD_SD, u"20");
    EXPECT_EQ(Trimmed(text_of(item(ow, IDC_COORD_Y))), u"17.321");

    // 500 observations already: the 501st is refused and nothing is stored.
    StakeRecord r;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(StakeAddObservation(&r), 0);
    answer_box(IDC_TMB_OK, &box);
    tap(item(ow, IDOK));
    pump();
    EXPECT_EQ(box.text, formkit::screen_test::without_line_feeds(
                            u"最大座標観測点数が登録されています。\nこれ以上登録できません。"));
    EXPECT_EQ(box.caption, u"制限エラー");
    EXPECT_EQ(StakeObservationCount(), 500);
    double x = 0, y = 0;
    EXPECT_NE(StakePointXY(40, &x, &y), 0);
    EXPECT_NE(g->ObserveScreen(), nullptr);
}

TEST_F(CoordScreensTest, ObservationInTwoDimensionsStoresXYOnly) {
    WriteSetup(kNoZ, {3});
    StakeSaveNextPoint(41, u"N41");
    StakeGuideDialog* g = Open();
    Menu(g->GetSafeHwnd(), u"座標観測");
    ASSERT_NE(g->ObserveScreen(), nullptr);
    HWND ow = g->ObserveScreen()->GetSafeHwnd();
    Enter(ow, IDC_COORD_HA, u"90");
    Enter(ow, IDC_COORD_VA, u"60");
    Enter(ow, IDC_COORD_SD, u"10");
    tap(item(ow, IDOK));
    pump();
    EXPECT_EQ(g->ObserveScreen(), nullptr);
    double x = 1, y = 0;
    ASSERT_EQ(StakePointXY(41, &x, &y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 8.66);
    EXPECT_NE(StakeHasZ(41), 0) << "no Z in 2D";
}

} // namespace
} // namespace olza::stakerun
