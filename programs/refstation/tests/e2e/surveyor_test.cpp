// RTK基準局設置 as a surveyor runs it in the main program, with the real GNSS link and the
// simulated receiver (data-collector protocol behind a pseudo-terminal, at 36.103 N 140.087 E):
// 141's 次へ waits for the receiver, 143 refuses a base number already used and takes point 12
// "AB", 144 takes the connected receiver, 145 the antenna height 2.046 m, 146's 単独測位 fills the
// fields; a point 250.001 m from the receiver is refused and one 250.0 m away sent: the
// simulator's base records hold it, and on the receiver's confirmation (201) the base is
// registered as part "12:AB…" with its record and the point's coordinates, and the program ends.
// RTK観測 then offers base 12. VRS基準局設置 from its main screen: 追加, 成果参照 of a result file
// takes BM-12 with its number and name, 登録 lists it, 一覧 chooses it, 削除 removes it.

#include "programs/refstation/base_store.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "common/records/rtk_records.h"
#include "libs/filepick/filepick_resource.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"
#include "programs/gnss-common/tests/receiver_e2e.h"
#include "shell/tests/shell_fixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace olza::refstation {
namespace {

using testkit::find_control;
using testkit::tap;

// The rover's controls this test touches (its own resource header shares names with ours).
constexpr int kRoverMenuStart = 1010;
constexpr int kRoverAntennaHeight = 1041;
constexpr int kRoverBaseList = 1019;
// The program menu's first button (the shell's resource header shares names with ours too).
constexpr int kProgramButton1 = 1003;

// Receiver's position as the simulator reports it.
constexpr double kLat = 36.103, kLon = 140.087, kHeight = 65.2;
constexpr double kAntenna = 2.046, kMark = kHeight - kAntenna;

class BaseE2E : public shell::test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* module : {"librefstation.so", "libkinobs.so"})
            std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / module,
                                            bin() / module);
        write_host(root() / "Disk/olzadata/olza.ini",
                   "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=341\r\n01-02=320\r\n01-03=340\r\n");
        ASSERT_TRUE(m_receiver.Serve({}));
    }
    void TearDown() override {
        ShellTest::TearDown();
        m_receiver.Stop();
    }

    // olza started with world datum zone 9 without geoid correction, plane input, the set-up
    // wizard first, the receiver on COM2 and a radio that needs no call; base 5 registered.
    void StartOlza() {
        ASSERT_TRUE(start());
        SetIntJkn(u"ZahyoKei", 9);
        SetIntJkn(u"DisplayMode", 0);
        SetIntJkn(u"GpsInpMode", 0);
        SetGpsPortJkn(2, u"", 0);
        SetGpsRadio(0, 2);
        StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
        RebuildBaseList();
        records::BaseStationRec used{};
        used.number = 5;
        used.antennaHeight = 1.5;
        ASSERT_EQ(WriteNewBase(used, u"XY"), 1);
        ASSERT_GE(JZaAppendNoName(5, u"XY"), 0);
    }

    // The top-level window captioned `title`, and in it the page.
    static HWND Frame(const char16_t* title) { return gnsscommon::test::FrameTitled({title}); }
    static HWND PageOf(const char16_t* title) { return gnsscommon::test::PageOf(Frame(title)); }
    static HWND Ctrl(int id) { return find_control(PageOf(u"RTK基準局設置"), id); }
    static HWND Vrs(int id) { return find_control(PageOf(u"VRS基準局設置"), id); }
    static std::u16string ComboText(HWND combo) {
        WCHAR text[260] = {};
        const auto sel = SendMessage(combo, CB_GETCURSEL, 0, 0);
        if (sel >= 0)
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void SelectRow(HWND list) {
        LVITEM select{};
        select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        select.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    }
    static HWND Rover(int id) { return find_control(PageOf(u"RTK観測"), id); }
    static bool Enabled(HWND control) { return control != nullptr && IsWindowEnabled(control) != FALSE; }

    static bool RunUntil(const std::function<bool()>& done) { return gnsscommon::test::RunUntil(done); }

    // Answers the next boxes (Yes, No or OK as given, else OK), noting their texts in `seen`.
    void AnswerBoxes(std::vector<int> answers, int count) {
        gnsscommon::test::AnswerBoxes(m_seen, std::move(answers), count, true);
    }
    std::vector<std::u16string> TapAnswering(HWND control, std::vector<int> answers = {}) {
        m_seen->clear();
        AnswerBoxes(std::move(answers), 3);
        tap(control);
        testkit::pump();
        testkit::forget_pending_answers();
        return *m_seen;
    }
    static double Field(int id) {
        const std::u16string t = testkit::text_of(Ctrl(id));
        return std::stod(std::string(t.begin(), t.end()));
    }
    static void SetField(int id, double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", value);
        const std::string s(text);
        SetWindowText(Ctrl(id), std::u16string(s.begin(), s.end()).c_str());
    }
    // Earth-centred distance from the receiver's ground mark (the antenna less its height, as the
    // link reports it) to plane point (x, y) at ellipsoidal height h.
    static double DistanceToReceiver(double x, double y, double h) {
        double lat = 0, lon = 0, ignored = 0, X = 0, Y = 0, Z = 0, rX = 0, rY = 0, rZ = 0;
        EXPECT_EQ(gc_PlaneToGnss(0, 9, x, y, h, &lat, &lon, &ignored), 0);
        gc_GnssToEcef(0, lat, lon, h, &X, &Y, &Z);
        gc_GnssToEcef(0, kLat, kLon, kMark, &rX, &rY, &rZ);
        return std::hypot(X - rX, Y - rY, Z - rZ);
    }
    // The northing to add to x for `target` metres from the receiver.
    static double NorthFor(double target, double x, double y, double h) {
        double dx = target;
        for (int i = 0; i < 4; ++i)
            dx *= target / DistanceToReceiver(x + dx, y, h);
        return dx;
    }

    std::shared_ptr<std::vector<std::u16string>> m_seen = std::make_shared<std::vector<std::u16string>>();
    gnsscommon::test::ServedReceiver m_receiver;
};

TEST_F(BaseE2E, RtkBaseSetUpSentRegisteredAndOfferedToTheRover) {
    ASSERT_NO_FATAL_FAILURE(StartOlza());
    double x = 0, y = 0, h = 0, sentX = 0;
    testkit::on_next_modal([&](HWND) {
        // 141: on only once the receiver is up.
        ASSERT_NE(Ctrl(IDC_SETTINGS_LIST), nullptr) << "on the settings page";
        EXPECT_FALSE(Enabled(Ctrl(IDC_PAGE_NEXT))) << "no receiver yet";
        ASSERT_TRUE(RunUntil([] { return Enabled(Ctrl(IDC_PAGE_NEXT)); })) << "the receiver never came up";
        testkit::save_screenshot("refstation_e2e_141_ready");
        tap(Ctrl(IDC_PAGE_NEXT));

        // 143: base 5 is taken; point 12 "AB" is not.
        ASSERT_NE(Ctrl(IDC_POINT_NO), nullptr);
        SetWindowText(Ctrl(IDC_POINT_NO), u"5");
        SetFocus(Ctrl(IDC_POINT_NAME));
        testkit::pump();
        SetWindowText(Ctrl(IDC_POINT_NAME), u"XY");
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)),
                  std::vector<std::u16string>{u"入力された基準点はすでに登録されています。"});
        SetWindowText(Ctrl(IDC_POINT_NO), u"12");
        SetFocus(Ctrl(IDC_POINT_NAME)); // leaving the number looks it up, as a surveyor moves on
        testkit::pump();
        SetWindowText(Ctrl(IDC_POINT_NAME), u"AB");
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});

        // 144: the connected receiver's serial, locked; its model chosen.
        ASSERT_NE(Ctrl(IDC_RCV_SERIAL), nullptr) << "on the receiver page";
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_RCV_SERIAL)), u"SIM00001");
        EXPECT_FALSE(Enabled(Ctrl(IDC_RCV_SERIAL)));
        testkit::save_screenshot("refstation_e2e_144_receiver");
        // The simulator's model "SIMRX" is not in the receiver table: the list stays choosable.
        HWND type = Ctrl(IDC_RCV_TYPE);
        EXPECT_TRUE(Enabled(type));
        EXPECT_EQ(SendMessage(type, CB_GETCURSEL, 0, 0), CB_ERR);
        const auto row = SendMessage(type, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(u"Velmar 20"));
        ASSERT_GE(row, 0);
        SendMessage(type, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessage(GetParent(type), WM_COMMAND, MAKEWPARAM(IDC_RCV_TYPE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(type));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});

        // 145: 2.046 m.
        ASSERT_NE(Ctrl(IDC_ANT_HEIGHT), nullptr) << "on the antenna page";
        SetWindowText(Ctrl(IDC_ANT_HEIGHT), u"2.046");
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});
        EXPECT_EQ(GetIntJkn(u"BasAntenaHigt"), 2046);

        // 146: 単独測位 once the link has notified a position.
        ASSERT_NE(Ctrl(IDC_PLANE_X), nullptr) << "on the coordinates page";
        ASSERT_TRUE(RunUntil([] { return Enabled(Ctrl(IDC_PAGE_SINGLE)); })) << "no position notified";
        const auto asked = TapAnswering(Ctrl(IDC_PAGE_SINGLE), {IDYES});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find(u"アンテナ高：2.046m"), std::u16string::npos);
        x = Field(IDC_PLANE_X);
        y = Field(IDC_PLANE_Y);
        h = Field(IDC_ELEVATION);
        EXPECT_NEAR(h, kMark, 0.0005) << "no geoid correction: the mark's ellipsoidal height";
        EXPECT_LT(DistanceToReceiver(x, y, h), 0.001);
        testkit::save_screenshot("refstation_e2e_146_single_point");

        // 250.001 m from the receiver: refused, nothing sent.
        SetField(IDC_PLANE_X, x + std::round(NorthFor(250.0015, x, y, h) * 1000) / 1000);
        EXPECT_GT(DistanceToReceiver(Field(IDC_PLANE_X), y, h), 250.0);
        EXPECT_EQ(
            TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDNO}),
            std::vector<std::u16string>{u"設定された座標は、単独測位座標とかけ離れた値が設定されています。"});
        EXPECT_TRUE(m_receiver.sim->responder()->base_records().empty());

        // 250.0 m (to the field's millimetre): sent; the receiver's 201 registers and ends.
        sentX = x + std::floor(NorthFor(249.9995, x, y, h) * 1000) / 1000;
        SetField(IDC_PLANE_X, sentX);
        const double d = DistanceToReceiver(sentX, y, h);
        EXPECT_LE(d, 250.0);
        EXPECT_GT(d, 249.998);
        m_seen->clear();
        AnswerBoxes({IDYES, IDOK}, 3);
        tap(Ctrl(IDC_PAGE_NEXT));
        // The frame ends once this returns; the registration is in the store before.
        EXPECT_TRUE(RunUntil([] {
            RebuildBaseList();
            return BaseCount() == 2;
        })) << "never registered";
        testkit::forget_pending_answers();
    });
    tap(item(kProgramButton1));
    ASSERT_EQ(Frame(u"RTK基準局設置"), nullptr) << "the program ended";

    // The receiver holds the sent point.
    ASSERT_EQ(m_receiver.sim->responder()->base_records().size(), 1u);
    double lat = 0, lon = 0, ignored = 0;
    ASSERT_EQ(gc_PlaneToGnss(0, 9, sentX, y, h, &lat, &lon, &ignored), 0);
    const auto sent = m_receiver.sim->responder()->base_records().back();
    EXPECT_NEAR(sent[0], lat, 1e-9);
    EXPECT_NEAR(sent[1], lon, 1e-9);
    EXPECT_NEAR(sent[2], h, 0.0005);

    // Registered: part "12:AB" and blanks of program 341, its record, the point's coordinates.
    StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
    RebuildBaseList();
    ASSERT_EQ(BaseCount(), 2);
    records::BaseStationRec rec{};
    const int32_t part = ReadBase(1, &rec);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"12:AB       ");
    EXPECT_EQ(program, kProgramRtkBase);
    EXPECT_EQ(rec.number, 12);
    EXPECT_EQ(rec.antennaHeight, 2.046);
    EXPECT_EQ(std::u16string(rec.receiverSerial), u"SIM00001");
    EXPECT_NEAR(rec.a, sentX, 0.0005);
    EXPECT_NEAR(rec.b, y, 0.0005);
    const int i = JZaSearchNo(12);
    ASSERT_GE(i, 0);
    double px = 0, py = 0;
    ASSERT_EQ(JZaGetXY(i, &px, &py), 0);
    EXPECT_NEAR(px, sentX, 0.0005);
    EXPECT_NEAR(py, y, 0.0005);

    // RTK観測 offers base 12 on its base page (its menu first).
    SetIntJkn(u"DisplayMode", 1);
    testkit::on_next_modal([&](HWND) {
        ASSERT_TRUE(RunUntil([] { return Enabled(Rover(kRoverMenuStart)); })) << "the receiver never came up";
        tap(Rover(kRoverMenuStart));
        ASSERT_NE(Rover(kRoverAntennaHeight), nullptr);
        SetWindowText(Rover(kRoverAntennaHeight), u"1.565");
        tap(Rover(IDC_PAGE_NEXT));
        HWND list = Rover(kRoverBaseList);
        ASSERT_NE(list, nullptr) << "on the base page";
        std::vector<std::u16string> offered;
        for (int row = 0; row < SendMessage(list, CB_GETCOUNT, 0, 0); ++row) {
            WCHAR text[260] = {};
            SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            offered.emplace_back(text);
        }
        EXPECT_EQ(offered, (std::vector<std::u16string>{u"    5:XY", u"   12:AB"}));
        testkit::save_screenshot("refstation_e2e_rover_offers_base");
        for (int i = 0; i < 4 && Frame(u"RTK観測") != nullptr; ++i)
            TapAnswering(Rover(IDC_PAGE_END), {IDYES});
    });
    tap(item(kProgramButton1 + 1));
    EXPECT_EQ(Frame(u"RTK観測"), nullptr);
}

TEST_F(BaseE2E, VrsBaseFromAResultFileListedChosenAndDeleted) {
    ASSERT_NO_FATAL_FAILURE(StartOlza());
    SetIntJkn(u"DisplayMode", 1); // the main screen first
    SetIntJkn(u"GpsInpMode", 1);
    std::filesystem::create_directories(root() / "My Documents");
    write_host(root() / "My Documents" / "result.txt",
               std::string("A01,12,BM-12,35.4012345,139.4512345,0,0,0,45.678,0,\r\n"));
    testkit::on_next_modal([&](HWND) {
        ASSERT_NE(Vrs(IDC_MAIN_LIST), nullptr) << "on the main screen";
        EXPECT_EQ(ComboText(Vrs(IDC_MAIN_LIST)), u"未登録");
        tap(Vrs(IDC_PAGE_BACK)); // 追加
        ASSERT_NE(Vrs(IDC_REGISTER_TABS), nullptr) << "on the registration screen";
        tap(Vrs(IDC_POINT_NO));
        testkit::type(u"3");
        tap(Vrs(IDC_POINT_NAME));
        testkit::type(u"C");
        // 成果参照: the file, its first row, and Yes to its number and name.
        testkit::on_next_modal([](HWND chooser) {
            SetDlgItemText(chooser, IDC_FILE_NAME, u"result");
            tap(GetDlgItem(chooser, IDOK));
        });
        testkit::on_next_modal([](HWND list) {
            SelectRow(GetDlgItem(list, IDC_RESULT_LIST));
            SendMessage(list, WM_COMMAND, IDOK, 0);
        });
        AnswerBoxes({IDYES}, 1);
        m_seen->clear();
        tap(Vrs(IDC_PAGE_RESULT));
        testkit::pump();
        testkit::forget_pending_answers();
        EXPECT_EQ(*m_seen, std::vector<std::u16string>{u"点Ｎｏと名称も取り込みますか？"});
        EXPECT_EQ(testkit::text_of(Vrs(IDC_POINT_NO)), u"12");
        EXPECT_EQ(testkit::text_of(Vrs(IDC_POINT_NAME)), u"BM-12");
        testkit::save_screenshot("refstation_e2e_133_vrs_result");
        EXPECT_EQ(TapAnswering(Vrs(IDC_PAGE_NEXT)), std::vector<std::u16string>{}); // 登録
        ASSERT_NE(Vrs(IDC_MAIN_LIST), nullptr) << "back on the main screen";
        EXPECT_EQ(ComboText(Vrs(IDC_MAIN_LIST)), u"   12:BM-12           ");
        testkit::save_screenshot("refstation_e2e_130_vrs_listed");
        // 一覧: the one row chosen.
        testkit::on_next_modal([](HWND d) {
            HWND list = find_control(d, IDC_BASE_LIST);
            EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1);
            SelectRow(list);
            SendMessage(d, WM_COMMAND, IDOK, 0);
        });
        tap(Vrs(IDC_PAGE_EXTRA));
        testkit::forget_pending_answers();
        EXPECT_EQ(ComboText(Vrs(IDC_MAIN_LIST)), u"   12:BM-12           ");
        // 削除, Yes: nothing left.
        EXPECT_EQ(TapAnswering(Vrs(IDC_PAGE_RESULT), {IDYES}),
                  std::vector<std::u16string>{u"選択されている基準点情報を削除します。よろしいですか？"});
        EXPECT_EQ(ComboText(Vrs(IDC_MAIN_LIST)), u"未登録");
        tap(Vrs(IDC_PAGE_END));
    });
    tap(item(kProgramButton1 + 2));
    EXPECT_EQ(Frame(u"VRS基準局設置"), nullptr) << "the program ended";
    StartProgram(kProgramVrsBase, u"VRS基準局設置", 0);
    RebuildBaseList();
    EXPECT_EQ(BaseCount(), 0);
}

} // namespace
} // namespace olza::refstation
