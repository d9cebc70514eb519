// The projection-point observation screen of 351 and 352, headless with the fake instrument: the
// backsight and points of face 1r with the next number and automatic name, face 1L found by the
// discrimination without keying a number, the face rule, both pages of function buttons, the end
// of a station with its accuracy check, and the limits of the table. Screenshots are saved.

#include "programs/setobs-common/tests/numbered_beeps.h"
#include "programs/setobs-common/tests/observation_screen_fixture.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/device/sound.h"
#include "platform/kernel/utf.h"
#include "platform/testkit/screen_layout.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

class SetObsSpurScreen : public SetObsObservationScreen {
protected:
    // Station 7 ("ST") of a new work record stored; the observation screen on its backsight.
    void ToSpurObservation(int program) {
        JZaAppendNoName(7, u"ST");
        Start(program);
        enter_text(Item(IDC_WORK_NAME), u"W1");
        tap(Item(IDC_MENU1));
        ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the station screen did not open";
        enter_text(Item(IDC_SS_STATION_NO), u"7");
        enter_text(Item(IDC_SS_HEIGHT), u"1.3");
        EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
        ASSERT_NE(Item(IDC_KS_HA), nullptr) << "the observation screen did not open";
    }
    // The live screen's own function button (the progress banner shares id 1000).
    static HWND Fn(int id) { return GetDlgItem(Screen(IDC_KS_HA), id); }
    static std::array<std::u16string, 6> Labels() {
        std::array<std::u16string, 6> out;
        for (int i = 0; i < 6; ++i)
            out[static_cast<size_t>(i)] = text_of(Fn(IDC_BUTTON0 + i));
        return out;
    }
    // Every function button's text fits inside its frame (three pixels each side), at the
    // screen's font: none is cut ("名称作F" for "名称作成").
    static void ExpectLabelsWhole() {
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(formkit::screen_test::lines_whole(Fn(IDC_BUTTON0 + i), 6))
                << to_utf8(text_of(Fn(IDC_BUTTON0 + i)));
    }
    static Box Recorded(const char16_t* ha, const char16_t* va, const char16_t* sd = nullptr) {
        enter_text(Item(IDC_KS_HA), ha);
        enter_text(Item(IDC_KS_VA), va);
        if (sd != nullptr) {
            enter_text(Item(IDC_KS_SD1), sd);
            if (IsWindowVisible(Item(IDC_KS_SD2)))
                enter_text(Item(IDC_KS_SD2), sd);
        }
        return TapExpectingBox(IDC_BUTTON5);
    }
    // The instrument aimed in face right at a face-left reading (zenith zero, whole degrees).
    void AimFaceRight(int haDegrees, int vaDegrees) {
        instrument->Set("angle1", ((haDegrees + 180) % 360) * 3600);
        instrument->Set("angle3", (360 - vaDegrees) * 3600);
    }
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    // Readings appended to the station's observation node behind the screen's back (kind, face,
    // point); the screen sees them once the station is entered again.
    static void Append(const std::vector<std::array<int, 3>>& readings) {
        JDbNodeLoc root{}, station{}, node{};
        ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
        ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &station), 0);
        ASSERT_EQ(JDbNode0top(station.part, station.node, station.slot, &node), 0);
        int sequence = static_cast<int>(Readings().size());
        for (const auto& [kind, face, point] : readings) {
            records::ObservationRecord r;
            r.kind = kind;
            r.setIndex = static_cast<uint8_t>(face);
            r.pointNo = point;
            r.ha = face == 0 ? 10.0 : 190.0;
            r.va = face == 0 ? 90.0 : 270.0;
            r.source = 1;
            r.sequence = ++sequence;
            int p = -1;
            ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &p, 104, &r), 0);
        }
    }
    // "<前へ" on the first entry and "次へ>" on the station screen: the table read again, the
    // screen on its first entry.
    void Reenter() {
        tap(Fn(IDC_BUTTON4));
        ASSERT_NE(Item(IDC_SS_GRADE), nullptr);
        EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
        ASSERT_NE(Item(IDC_KS_HA), nullptr);
    }
    // "<前へ" until the first entry shows (its point number given).
    static void BackToFirst(const char16_t* point) {
        for (int i = 0; i < 300 && text_of(Item(IDC_KS_POINT_NO)) != point; ++i)
            tap(Fn(IDC_BUTTON4));
        ASSERT_EQ(text_of(Item(IDC_KS_POINT_NO)), point);
    }
    static std::vector<std::array<int, 3>> Points(int face, int first, int count) {
        std::vector<std::array<int, 3>> out;
        for (int i = 0; i < count; ++i)
            out.push_back({2, face, first + i});
        return out;
    }
};

TEST_F(SetObsSpurScreen, FaceLeftPointsThenFaceRightFoundByDiscrimination) {
    SetAppJkn(351, u"NextSijunNo", u"20");
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("angle3", 90 * 3600); // face left
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"突出点観測");
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"後視点");
    EXPECT_EQ(text_of(Item(IDC_KS_FACE_LABEL)), u"1r");
    EXPECT_TRUE(Visible(IDC_KS_ZERO_HINT));
    EXPECT_FALSE(Visible(IDC_KS_POINT_KIND));
    EXPECT_FALSE(Visible(IDC_KS_AUTO_NAME));
    EXPECT_FALSE(Visible(IDC_KS_FACE_BUTTON));
    EXPECT_EQ(Labels(), (std::array<std::u16string, 6>{u"P2→", u"終了", u"確認図", u"", u"<前へ", u"次へ>"}));
    save_screenshot("spurobs_observation_backsight");
    // The face-left backsight in the reversed face is refused; the number is required first.
    EXPECT_EQ(Recorded(u"0", u"90").text, u"観測点を入力してください。");
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    Box box = Recorded(u"0", u"270");
    EXPECT_EQ(box.text, u"正側で観測してください。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_TRUE(Readings().empty());
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");

    // Points: the stored next number, the automatic name from the station's.
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"視準点");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"20");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NAME)), u"STA");
    EXPECT_TRUE(Visible(IDC_KS_POINT_KIND));
    EXPECT_TRUE(Visible(IDC_KS_SD2));
    EXPECT_EQ(Labels()[3], u"名称作成");
    ExpectLabelsWhole();
    save_screenshot("spurobs_observation_page1");
    EXPECT_EQ(Recorded(u"30", u"85", u"").text, u"斜距離１を入力してください。");
    EXPECT_EQ(Recorded(u"30", u"85", u"50.002").text, u"");
    EXPECT_EQ(Setting(351, u"NextSijunNo"), u"21");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"21");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NAME)), u"STB");
    EXPECT_EQ(Recorded(u"60", u"95", u"40.001").text, u"");
    // The second page of an observed point in face 1r not stored yet.
    tap(Fn(IDC_BUTTON0));
    EXPECT_EQ(Labels(),
              (std::array<std::u16string, 6>{u"P1→", u"自動", u"後視ﾁｪｯｸ", u"検索", u"挿入", u"削除"}));
    ExpectLabelsWhole();
    EXPECT_TRUE(IsWindowEnabled(Fn(IDC_BUTTON1)));
    EXPECT_FALSE(IsWindowEnabled(Fn(IDC_BUTTON4)));
    EXPECT_FALSE(IsWindowEnabled(Fn(IDC_BUTTON5)));
    save_screenshot("spurobs_observation_page2");
    tap(Fn(IDC_BUTTON0));
    EXPECT_EQ(Labels()[0], u"P2→");

    // Face right: the instrument turned over; the measure command finds each point's number.
    AimFaceRight(30, 85);
    Event(11);
    EXPECT_EQ(text_of(Item(IDC_KS_FACE_LABEL)), u"1L");
    EXPECT_FALSE(Visible(IDC_KS_DISTANCE));
    Event(41);
    AimFaceRight(60, 95);
    Event(41);
    AimFaceRight(0, 90);
    Event(41);
    auto stored = Readings();
    ASSERT_EQ(stored.size(), 6u);
    const std::array<std::array<int, 3>, 6> want{
        {{1, 0, 8}, {2, 0, 20}, {2, 0, 21}, {2, 1, 20}, {2, 1, 21}, {1, 1, 8}}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(stored[i].kind, want[i][0]) << i;
        EXPECT_EQ(stored[i].setIndex, want[i][1]) << i;
        EXPECT_EQ(stored[i].pointNo, want[i][2]) << i;
    }
    EXPECT_EQ(stored[3].ha, 210.0);
    EXPECT_EQ(stored[3].va, 275.0);
    EXPECT_EQ(stored[3].source, 9);
    EXPECT_EQ(stored[1].sd1, 50.002);
    // Nothing near: beep 52 and the box; nothing stored.
    instrument->Set("angle1", 100 * 3600);
    answer_box(IDC_TMB_OK, &box);
    Event(41);
    testkit::forget_pending_answers();
    EXPECT_EQ(box.text, u"対回データ見つかりません");
    EXPECT_EQ(box.caption, u"検索エラー");
    EXPECT_EQ(NumberedBeeps().back(), 52);
    EXPECT_EQ(Readings().size(), 6u);

    // 終了: asked whether to check; the check lists the points; its OK ends the station.
    std::u16string confirm, title, limits;
    std::vector<std::u16string> rows;
    bool numbers_shown = false;
    testkit::on_next_modal([&](HWND dialog) {
        confirm = text_of(dialog);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_AQ_DO, BN_CLICKED), 0);
    });
    testkit::on_next_modal([&](HWND dialog) {
        title = text_of(dialog);
        testkit::advance(100);
        testkit::pump();
        HWND list = GetDlgItem(dialog, IDC_SA_LIST);
        const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::u16string row;
            for (int column = 0; column < 5; ++column) {
                WCHAR text[40] = {};
                LVITEM item{};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = 40;
                SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                row += std::u16string(text) + u"|";
            }
            rows.push_back(row);
        }
        // The differences and the constant show without scrolling.
        RECT client{};
        GetClientRect(list, &client);
        int right = 0;
        for (int column = 0; column < 6; ++column)
            right += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
        numbers_shown = right <= client.right;
        save_screenshot("spurobs_accuracy_check");
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SA_LIMITS, BN_CLICKED), 0);
        limits = seen.caption;
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    tap(Fn(IDC_BUTTON1));
    testkit::forget_pending_answers();
    EXPECT_EQ(confirm, u"精度検査確認");
    EXPECT_EQ(title, u"精度検査");
    EXPECT_EQ(limits, u"制限値確認");
    EXPECT_TRUE(numbers_shown) << "較差, 距離差 and 定数 beside Chk, No and 名称";
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], u"○|   20|STA|  0|  0|");
    EXPECT_EQ(rows[2], u"○|   21|STB|  0|  0|");
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the station screen did not follow";
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_NE(stations[0].spurEndFlag, 0);
}

// A station entered again opens on its first entry, the stored backsight; 次へ> steps over the
// stored readings, storing nothing again, to a new point. In face 1L a new entry is an observed
// point, the backsight's number among those offered, and the backsight's reading is filed as the
// backsight's.
TEST_F(SetObsSpurScreen, AStationEnteredAgainOpensOnItsFirstEntry) {
    SetAppJkn(351, u"NextSijunNo", u"20");
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("angle3", 90 * 3600); // face left
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    EXPECT_EQ(Recorded(u"30", u"85", u"50.002").text, u"");
    const auto before = Readings();
    ASSERT_EQ(before.size(), 2u);
    BackToFirst(u"8");
    ASSERT_NO_FATAL_FAILURE(Reenter());
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"後視点");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"8");
    EXPECT_EQ(text_of(Item(IDC_KS_HA)), u"0.0000");
    EXPECT_EQ(text_of(Item(IDC_KS_FACE_BUTTON)), u"1r");
    EXPECT_TRUE(Visible(IDC_KS_FACE_BUTTON));
    save_screenshot("spurobs_observation_reopened");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"視準点");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"20");
    EXPECT_TRUE(Visible(IDC_KS_FACE_BUTTON));
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"視準点");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"21");
    EXPECT_FALSE(Visible(IDC_KS_FACE_BUTTON));
    const auto after = Readings();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof after[i]), 0) << i;

    // Face 1L: point 20 first, then the backsight's number, offered as an observed point.
    AimFaceRight(30, 85);
    Event(11);
    EXPECT_EQ(text_of(Item(IDC_KS_FACE_LABEL)), u"1L");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"20");
    EXPECT_EQ(Recorded(u"210", u"275").text, u"");
    EXPECT_EQ(text_of(Item(IDC_KS_FACE_LABEL)), u"1L");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"8");
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"視準点");
    EXPECT_EQ(Recorded(u"180", u"270").text, u"");
    const auto stored = Readings();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(std::tuple(stored[3].kind, static_cast<int>(stored[3].setIndex), stored[3].pointNo),
              std::tuple(1, 1, 8));
}

// A target height typed at one station is offered by the next: the list is written back as it
// stands when the screen closes, newest first.
// The number and name offered for a new face-left point, by the entry setting ("InpHoho") and the
// automatic-name box: by number, the stored point's name, else the stored next name, else the made
// name; by name, the stored next name's number, else a new number.
TEST_F(SetObsSpurScreen, TheNextPointIsOfferedByNumberOrByName) {
    JZaAppendNoName(20, u"K20");
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("status0", 0); // keyed
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    struct Case {
        const char* what;
        int byName;
        bool autoNames;
        const char16_t* number;
        const char16_t* name;
        const char16_t* shownNumber;
        const char16_t* shownName;
        bool nameBox;
    };
    const std::u16string fresh = format(u"%d", JZaNewNo());
    const Case cases[] = {
        {"a number in the coordinate list", 0, true, u"20", u"Q5", u"20", u"K20", true},
        {"a new number, names made", 0, true, u"21", u"Q5", u"21", u"STA", true},
        {"a new number, names not made", 0, false, u"21", u"Q5", u"21", u"Q5", true},
        {"by name, in the coordinate list", 1, true, u"0", u"K20", u"20", u"K20", false},
        {"by name, a new one", 1, true, u"0", u"NEW1", fresh.c_str(), u"NEW1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box as the surveyor leaves it on a point, then back on the backsight and on to the
        // next point.
        if (Visible(IDC_KS_AUTO_NAME) &&
            formkit::screen_test::checked(Screen(IDC_KS_AUTO_NAME), IDC_KS_AUTO_NAME) != c.autoNames)
            tap(Item(IDC_KS_AUTO_NAME));
        SetIntJkn(u"InpHoho", c.byName);
        SetAppJkn(351, u"NextSijunNo", c.number);
        SetAppJkn(351, u"NextSijunName", c.name);
        tap(Fn(IDC_BUTTON4));
        ASSERT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"後視点");
        EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
        ASSERT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"視準点");
        EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), c.shownNumber);
        EXPECT_EQ(text_of(Item(IDC_KS_POINT_NAME)), c.shownName);
        EXPECT_EQ(Visible(IDC_KS_AUTO_NAME), c.nameBox);
        EXPECT_EQ(Labels()[3], c.nameBox && c.autoNames ? u"名称作成" : u"");
    }
    SetIntJkn(u"InpHoho", 0);
}

TEST_F(SetObsSpurScreen, TypedTargetHeightIsOfferedAgain) {
    SetAppJkn(99999, u"Fs0", u"1.500");
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    enter_text(Item(IDC_KS_TARGET_HEIGHT), u"1.62");
    tap(Fn(IDC_BUTTON4)); // "<前へ" on the first entry: the station screen
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr);
    EXPECT_EQ(Setting(99999, u"Fs0"), u"1.620");
    EXPECT_EQ(Setting(99999, u"Fs1"), u"1.500");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    ASSERT_NE(Item(IDC_KS_HA), nullptr);
    EXPECT_EQ(SendMessage(Item(IDC_KS_TARGET_HEIGHT), CB_GETCOUNT, 0, 0), 2);
}

TEST_F(SetObsSpurScreen, BoundaryPointsOnlyInTheNormalFace) {
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(352));
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"筆界点観測");
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    enter_text(Item(IDC_KS_POINT_NO), u"30");
    EXPECT_FALSE(Visible(IDC_KS_SD2)); // one distance in 352
    EXPECT_EQ(SendMessage(Item(IDC_KS_POINT_KIND), CB_GETCOUNT, 0, 0), 2);
    tap(Fn(IDC_BUTTON3));
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NAME)), u"00030");
    save_screenshot("spurobs_352_observation_page1");
    Box box = Recorded(u"30", u"275", u"20");
    EXPECT_EQ(box.text, u"正側で観測してください。");
    EXPECT_EQ(Readings().size(), 1u);
    EXPECT_EQ(Recorded(u"30", u"85", u"20").text, u"");
    tap(Fn(IDC_BUTTON0));
    EXPECT_EQ(Labels()[1], u"");
    tap(Fn(IDC_BUTTON1)); // blank: nothing starts
    EXPECT_EQ(instrument->Calls("SetCnfMode 101").size(), 0u);
    save_screenshot("spurobs_352_observation_page2");
    tap(Fn(IDC_BUTTON0));
    // "<前へ" twice: the first entry, then the same station; "終了" moves on without a check.
    tap(Fn(IDC_BUTTON4));
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"30");
    tap(Fn(IDC_BUTTON4));
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"8");
    tap(Fn(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr);
    EXPECT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"7");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    ASSERT_NE(Item(IDC_KS_HA), nullptr);
    tap(Fn(IDC_BUTTON1));
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr);
    EXPECT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"30"); // a new station, on the first point
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_NE(stations[0].spurEndFlag, 0);
}

// Program 352's class lists from its observation screen's "材質" button: its own sign name at code
// 2, twelve materials with "その他" at 11; the picked codes fill both fields; a point kind other than
// the first turns both buttons off.
TEST_F(SetObsSpurScreen, BoundaryClassListsFromTheMaterialButton) {
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(352));
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    ASSERT_TRUE(Visible(IDC_KS_MATERIAL_BUTTON));
    ASSERT_TRUE(IsWindowEnabled(Item(IDC_KS_MATERIAL_BUTTON)));
    ClassRows signs, materials;
    std::u16string title;
    testkit::on_next_modal([&](HWND dialog) {
        title = text_of(dialog);
        signs = ReadClassList(dialog, IDC_SCL_SIGN);
        materials = ReadClassList(dialog, IDC_SCL_MATERIAL);
        testkit::expect_reads_whole(dialog); // no strip of the screen below at its side
        save_screenshot("spurobs_352_class_lists");
        TapRow(dialog, IDC_SCL_SIGN, 2);
        TapRow(dialog, IDC_SCL_MATERIAL, 11);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    tap(Item(IDC_KS_MATERIAL_BUTTON));
    testkit::forget_pending_answers();
    EXPECT_EQ(title, u"標識区分・材質区分一覧");
    EXPECT_EQ(signs.rows, (std::vector<std::u16string>{u"0 不明など", u"1 非埋標", u"2 筆界基準杭",
                                                       u"3 永久標識", u"4 その他"}));
    ASSERT_EQ(materials.rows.size(), 12u);
    EXPECT_EQ(materials.rows[11], u"11 その他");
    EXPECT_EQ(text_of(Item(IDC_KS_SIGN)), u"2");
    EXPECT_EQ(text_of(Item(IDC_KS_MATERIAL)), u"11");

    SendMessage(Item(IDC_KS_POINT_KIND), CB_SETCURSEL, 1, 0);
    SendMessage(Screen(IDC_KS_HA), WM_COMMAND, MAKEWPARAM(IDC_KS_POINT_KIND, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(Item(IDC_KS_POINT_KIND)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_KS_SIGN_BUTTON)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_KS_MATERIAL_BUTTON)));
}

TEST_F(SetObsSpurScreen, AutomaticStartAgainstTheEntryLimit) {
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("angle3", 90 * 3600);
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    // 200 entries (backsight, 125 points, 74 of them in face 1L): 52 readings still needed.
    ASSERT_NO_FATAL_FAILURE(Append(Points(0, 100, 125)));
    ASSERT_NO_FATAL_FAILURE(Append(Points(1, 100, 74)));
    tap(Fn(IDC_BUTTON4));
    ASSERT_NO_FATAL_FAILURE(Reenter());
    ASSERT_NO_FATAL_FAILURE(BackToFirst(u"8"));
    tap(Fn(IDC_BUTTON0));
    EXPECT_EQ(Labels()[1], u"自動");
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(Fn(IDC_BUTTON1));
    testkit::forget_pending_answers();
    EXPECT_EQ(box.text,
              u"測点数が制限を超えるため自動計測は行えません。1rの視準点を[1]点削除すれば自動計測を行うこ"
              u"とができます。");
    EXPECT_EQ(box.caption, u"確認");
    // One face-1r point fewer: 199 entries and 51 needed fit, and the start dialog opens.
    JDbNodeLoc root{}, station{}, node{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &station), 0);
    ASSERT_EQ(JDbNode0top(station.part, station.node, station.slot, &node), 0);
    ASSERT_EQ(JDbData0del(node.part, node.node, node.slot, 125), 0); // point 224, face 1r
    tap(Fn(IDC_BUTTON0));
    ASSERT_NO_FATAL_FAILURE(Reenter());
    std::u16string start, remaining;
    testkit::on_next_modal([&](HWND dialog) {
        start = text_of(dialog);
        remaining = text_of(GetDlgItem(dialog, IDC_SAS_REMAINING));
        save_screenshot("spurobs_auto_start");
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Fn(IDC_BUTTON0));
    tap(Fn(IDC_BUTTON1));
    testkit::forget_pending_answers();
    EXPECT_EQ(start, u"自動対回観測開始");
    EXPECT_EQ(remaining, u"1L: 51点");
}

TEST_F(SetObsSpurScreen, InsertAtTheLimitAndTheStationFull) {
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("angle3", 90 * 3600);
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    ASSERT_NO_FATAL_FAILURE(Append(Points(0, 100, 248))); // 249 entries
    tap(Fn(IDC_BUTTON4));
    ASSERT_NO_FATAL_FAILURE(Reenter());
    ASSERT_NO_FATAL_FAILURE(BackToFirst(u"8"));
    // The first point: a placeholder inserted before it (250 entries), then observed.
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"100");
    tap(Fn(IDC_BUTTON0));
    EXPECT_EQ(TapConfirming(IDC_BUTTON4).text, u"現在の観測点の前にデータを挿入します。よろしいですか？");
    EXPECT_EQ(Labels()[5], u"次へ>"); // the first page again, with "<前へ" off for a placeholder
    EXPECT_FALSE(IsWindowEnabled(Fn(IDC_BUTTON4)));
    enter_text(Item(IDC_KS_POINT_NO), u"99");
    EXPECT_EQ(Recorded(u"5", u"90", u"30").text, u"");
    ASSERT_EQ(Readings().size(), 250u);
    EXPECT_EQ(Readings()[1].pointNo, 99);
    // At 250 entries "挿入" inserts nothing and shows the same entry.
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"100");
    tap(Fn(IDC_BUTTON0));
    EXPECT_EQ(TapConfirming(IDC_BUTTON4).text, u"現在の観測点の前にデータを挿入します。よろしいですか？");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"100");
    EXPECT_TRUE(IsWindowVisible(Item(IDC_KS_FACE_BUTTON)));
    // "選択点へ" from the check to the last point (entry 249); recording it ends the station.
    testkit::on_next_modal(
        [](HWND dialog) { SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_AQ_DO, BN_CLICKED), 0); });
    testkit::on_next_modal([](HWND dialog) {
        testkit::advance(100);
        testkit::pump();
        HWND list = GetDlgItem(dialog, IDC_SA_LIST);
        const int last = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)) - 1;
        LVITEM state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&state));
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SA_GO_TO, BN_CLICKED), 0);
    });
    tap(Fn(IDC_BUTTON1));
    testkit::forget_pending_answers();
    ASSERT_NE(Item(IDC_KS_HA), nullptr);
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"347");
    Box box = TapExpectingBox(IDC_BUTTON5);
    EXPECT_EQ(box.text, u"最大点数を観測しました。");
    EXPECT_EQ(box.caption, u"確認");
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the station screen did not follow";
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_NE(stations[0].spurEndFlag, 0);
}

TEST_F(SetObsSpurScreen, FullAutomaticSetEndingOnTheLastEntry) {
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("angle3", 90 * 3600);
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    // 249 entries: only the backsight's face-1L reading is left.
    ASSERT_NO_FATAL_FAILURE(Append(Points(0, 100, 124)));
    ASSERT_NO_FATAL_FAILURE(Append(Points(1, 100, 124)));
    tap(Fn(IDC_BUTTON4));
    ASSERT_NO_FATAL_FAILURE(Reenter());
    sound_log_clear();
    testkit::on_next_modal([](HWND d) {
        tap(GetDlgItem(d, IDC_SAS_FULL));
        answer_box(IDC_TMB_OC_OK);
        tap(GetDlgItem(d, IDOK));
        formkit::screen_test::end_if_open(d);
    });
    tap(Fn(IDC_BUTTON0));
    tap(Fn(IDC_BUTTON1));
    testkit::forget_pending_answers();
    testkit::pump();
    // Turned to the backsight in face 1L: the new entry takes it from the run.
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"8");
    EXPECT_EQ(text_of(Item(IDC_KS_FACE_LABEL)), u"1L");
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"後視点");
    EXPECT_EQ(text_of(Item(IDC_SAP_COUNTER)), u"[  1/  1]");
    save_screenshot("spurobs_auto_progress");
    const auto modes = instrument->Calls("SetCnfMode");
    EXPECT_NE(std::find(modes.begin(), modes.end(), "SetCnfMode 101 1"), modes.end());
    // Turned, locked, recorded without a stop at entry 249; the end turns back and checks.
    instrument->Set("angle1", 190 * 3600);
    instrument->Set("angle3", 270 * 3600);
    instrument->Mark();
    std::u16string check, during;
    testkit::on_next_modal([&](HWND d) {
        check = text_of(d);
        during = text_of(Item(IDC_KS_POINT_NO)) + u" " + text_of(Item(IDC_KS_FACE_BUTTON));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    Event(12);
    Event(30);
    testkit::pump();
    testkit::forget_pending_answers();
    const auto stored = Readings();
    ASSERT_EQ(stored.size(), 250u);
    EXPECT_EQ(stored[249].kind, 1);
    EXPECT_EQ(stored[249].setIndex, 1);
    EXPECT_EQ(stored[249].pointNo, 8);
    EXPECT_EQ(stored[249].ha, 190.0);
    EXPECT_EQ(check, u"精度検査");
    EXPECT_EQ(during, u"8 1L"); // entry 249 again, not past it
    const auto said = instrument->Since();
    for (const char* call : {"PrismHold 1", "SetCnfMode 101 0", "ReverseAngle", "PrismHold 0"})
        EXPECT_NE(std::find(said.begin(), said.end(), call), said.end()) << call;
    EXPECT_EQ(NumberedBeeps().back(), 29);
    ASSERT_NE(Item(IDC_KS_HA), nullptr) << "the check cancelled: the screen stays";
}

} // namespace
} // namespace olza::setobs

namespace olza::setobs {
namespace {

// The confirmation drawing follows the readings: the station, the backsight and a point with a
// distance are in the figure, a point recorded without one is not, "確認図" shows the window and
// "×" hides it, and a deleted point leaves it. The search lists the face-0 readings on "1r" and
// jumps to the chosen one.
TEST_F(SetObsSpurScreen, ConfirmationDrawingAndSearch) {
    ASSERT_GE(JZaAppendNoName(8, u"BS"), 0);
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("angle3", 90 * 3600);
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    enter_text(Item(IDC_KS_POINT_NO), u"20");
    EXPECT_EQ(Recorded(u"30", u"90", u"25.000").text, u"");
    enter_text(Item(IDC_KS_POINT_NO), u"21");
    tap(Item(IDC_KS_DISTANCE)); // no distance for this one
    EXPECT_EQ(Recorded(u"60", u"90").text, u"");
    testkit::advance(50); // the initial drawing's ticks
    double x = 0, y = 0;
    EXPECT_EQ(KakWin_GetPntCrd(7, &x, &y), 0);
    EXPECT_EQ(KakWin_GetPntCrd(8, &x, &y), 0);
    ASSERT_EQ(KakWin_GetPntCrd(20, &x, &y), 0);
    EXPECT_EQ(KakWin_GetPntCrd(21, &x, &y), -1);

    HWND drawing = GetParent(testkit::find_control(nullptr, IDC_CD_AREA));
    ASSERT_NE(drawing, nullptr);
    EXPECT_FALSE(IsWindowVisible(drawing));
    tap(Fn(IDC_BUTTON2)); // 確認図
    EXPECT_TRUE(IsWindowVisible(drawing));
    save_screenshot("spurobs_confirmation_drawing");
    tap(GetDlgItem(drawing, IDCANCEL));
    EXPECT_FALSE(IsWindowVisible(drawing));

    // The search: the face-0 readings, the jump to point 20.
    std::vector<std::u16string> seqs, numbers;
    LRESULT tabs = 0;
    tap(Fn(IDC_BUTTON0)); // P2→
    formkit::screen_test::next_screen([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_PS_FACE0);
        tabs = SendMessage(GetDlgItem(d, IDC_PS_TABS), TCM_GETITEMCOUNT, 0, 0);
        for (int row = 0; row < 3; ++row) {
            seqs.push_back(formkit::ListItemText(list, row, 0));
            numbers.push_back(formkit::ListItemText(list, row, 1));
        }
        LVITEM state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    tap(Fn(IDC_BUTTON3)); // 検索
    EXPECT_EQ(tabs, 2);
    EXPECT_EQ(seqs, (std::vector<std::u16string>{u"  1", u"  2", u"  3"}));
    EXPECT_EQ(numbers, (std::vector<std::u16string>{u"    8", u"   20", u"   21"}));
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"20");

    // Point 20 deleted: out of the figure.
    tap(Fn(IDC_BUTTON0));
    Box box;
    formkit::screen_test::answer_box(IDC_TMB_OC_OK, &box);
    tap(Fn(IDC_BUTTON5)); // 削除
    testkit::forget_pending_answers();
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_EQ(KakWin_GetPntCrd(20, &x, &y), -1);
}

// A reading under the backsight's number is stored with no question, and the backsight's own
// face-left reading stays as it was stored: a face-left point as an observed point of its own, a
// face-right reading as the backsight's.
struct BacksightNumberCase {
    const char* name;
    bool faceRight; // a face-right reading instead of a face-left point
    int kind, face; // the stored reading's
};

class SpurBacksightNumber : public SetObsSpurScreen,
                            public testing::WithParamInterface<BacksightNumberCase> {};

TEST_P(SpurBacksightNumber, StoredAsTypedWithTheBacksightKept) {
    const BacksightNumberCase& c = GetParam();
    SetAppJkn(351, u"NextSijunNo", u"8");
    ASSERT_NO_FATAL_FAILURE(ToSpurObservation(351));
    instrument->Set("angle3", 90 * 3600); // face left
    enter_text(Item(IDC_KS_POINT_NO), u"8");
    EXPECT_EQ(Recorded(u"0", u"90").text, u"");
    EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"視準点");
    EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"") << "the next number is the backsight's";
    ASSERT_EQ(Readings().size(), 1u);
    const records::ObservationRecord backsight = Readings()[0];
    if (c.faceRight) {
        AimFaceRight(0, 90);
        Event(11);
        // A new face-1L entry is an observed point, offered the backsight's number.
        EXPECT_EQ(text_of(Item(IDC_KS_KIND_LABEL)), u"視準点");
        EXPECT_EQ(text_of(Item(IDC_KS_POINT_NO)), u"8");
        enter_text(Item(IDC_KS_HA), u"180");
        enter_text(Item(IDC_KS_VA), u"270");
    } else {
        enter_text(Item(IDC_KS_POINT_NO), u"8");
        enter_text(Item(IDC_KS_HA), u"30");
        enter_text(Item(IDC_KS_VA), u"85");
        enter_text(Item(IDC_KS_SD1), u"50.002");
        enter_text(Item(IDC_KS_SD2), u"50.002");
    }
    Box asked;
    answer_box(IDC_TMB_OK, &asked);
    tap(Fn(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(asked.text, u"");
    const auto stored = Readings();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::memcmp(&stored[0], &backsight, sizeof backsight), 0);
    EXPECT_EQ(stored[1].pointNo, 8);
    EXPECT_EQ(stored[1].kind, c.kind);
    EXPECT_EQ(stored[1].setIndex, c.face);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpurBacksightNumber,
                         testing::Values(BacksightNumberCase{"FaceLeftPointIsAPointOfItsOwn", false, 2, 0},
                                         BacksightNumberCase{"FaceRightReadingIsTheBacksights", true, 1, 1}),
                         [](const testing::TestParamInfo<BacksightNumberCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace olza::setobs
