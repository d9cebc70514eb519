// The GNSS map plug-in inside the main program against the simulated collector receiver on COM2,
// driven by taps as a surveyor drives it: 平板観測 → GPS → RTK観測 → 移動局観測, 観測開始 once the
// receiver is up, the GNSS window's recording icon storing the next GNSS point at the receiver's
// plane coordinates, a local system by two points (縮率考慮あり) moving the next one, ＵＮＤＯ, and
// a run killed while observing taken over at the next start.

#include "plugins/satplot/satplot_resource.h"
#include "programs/tableobs/tableobs_resource.h"

#include "programs/tableobs/tests/e2e/table_host.h"
#include "shell/tests/e2e/kill_restart.h"

#include "common/records/table_records.h"
#include "libs/geopane/geopane.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tslink/tslink.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/format.h"
#include "platform/device/play_sound.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "programs/gnss-common/tests/receiver_e2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace olza::satplot {
namespace {

using gnsscommon::test::RunUntil;

// A millimetre, and the doubles' own rounding beyond it.
constexpr double kMm = 0.001 + 1e-9;

// The local system set up in the run: reference point 1 at whole metres near the receiver, point 2
// 100 m north of it; their local coordinates turn the plane by 90° and scale it by 1.5.
struct Similarity {
    double x1, y1, lx1 = 1000.0, ly1 = 2000.0;
    double Lx(double, double y) const { return lx1 - 1.5 * (y - y1); }
    double Ly(double x, double) const { return ly1 + 1.5 * (x - x1); }
};

class GnssSurveyor : public shell::test::KillRestartTest {
protected:
    void SetUp() override {
        KillRestartTest::SetUp();
        tableobs::test::install_table_program(
            bin(), root(), std::filesystem::path(testkit::bin_dir()) / "CadCmd/libsatplot.so",
            "libsatplot.so");
        ASSERT_TRUE(m_receiver.Serve(gnsssim::CollectorScenario{})) << "no pseudo-terminal";
    }
    void TearDown() override {
        formkit::screen_test::answer_box(IDC_TMB_OK);
        KillRestartTest::TearDown();
        testkit::forget_pending_answers();
        m_receiver.Stop();
    }
    static HWND Main() { return tableobs::test::table_main_window(); }
    static HWND Visible(const char16_t* caption) {
        HWND w = testkit::find_window_by_text(caption);
        return w != nullptr && IsWindowVisible(w) ? w : nullptr;
    }
    // The visible screen whose caption starts with `caption` and that holds control `id`.
    static HWND With(int id, std::u16string_view caption = u"GPS任意座標系設定") {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && GetDlgItem(w, id) != nullptr &&
                testkit::text_of(w).starts_with(caption))
                return w;
        return nullptr;
    }
    static HWND Observing() { return With(IDC_GS_FUNCTIONS, u"RTK観測("); }
    // The recording icon of the GNSS window, which the GNSS panel holds over the instrument's
    // status bar (the bar itself reuses the icons' ids).
    static HWND RecordingIcon() {
        RECT bar{};
        GetWindowRect(TSLINKHwnd(), &bar);
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(w, &r);
            if (!IsWindowVisible(w) || w == TSLINKHwnd() || std::memcmp(&r, &bar, sizeof r) != 0)
                continue;
            for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
                if (HWND icon = GetDlgItem(c, IDC_RECORDING_ICON);
                    icon != nullptr && IsWindowVisible(c) && GetDlgItem(c, IDC_ANTENNA_ICON) != nullptr)
                    return icon;
        }
        return nullptr;
    }
    // A tap on a caption button: 0 the close button (×), 1 the OK button left of it.
    static void TapCaption(HWND w, int fromRight) {
        RECT wr{};
        GetWindowRect(w, &wr);
        POINT client{0, 0};
        ClientToScreen(w, &client);
        const int frame = client.x - wr.left, caption = client.y - wr.top - frame;
        const int button = GetSystemMetrics(SM_CXSIZE);
        testkit::tap_at(wr.right - frame - button * fromRight - button / 2, wr.top + frame + caption / 2);
    }
    // An item of the host's GPS menu, by its path of texts, as the surveyor taps them.
    static void ChooseGps(std::vector<std::u16string> path) {
        testkit::on_next_menu([path](HMENU menu) {
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                const std::vector<std::u16string> texts = testkit::menu_texts(menu);
                const auto at = std::find(texts.begin(), texts.end(), path[i]);
                if (at == texts.end()) {
                    testkit::close_menu();
                    ADD_FAILURE() << "no " << to_utf8(path[i]);
                    return;
                }
                menu = GetSubMenu(menu, static_cast<int>(at - texts.begin()));
            }
            testkit::choose_menu_item(menu, path.back());
        });
        testkit::tap(testkit::find_control(Main(), IDC_TABLE_GPS));
    }
    // Taps `control` with the boxes it opens answered affirmatively; their texts.
    static std::vector<std::u16string> TapAnswering(HWND control) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        answer_boxes_affirmatively(seen);
        testkit::tap(control);
        for (int i = 0; i < 10; ++i)
            gnsscommon::test::PacedAdvance(50);
        testkit::forget_pending_answers();
        return *seen;
    }
    // 平板観測 from the program menu; the boxes on the way answered affirmatively and handed back.
    void OpenFromMenu(std::vector<std::u16string>* boxes) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        answer_boxes_affirmatively(seen);
        testkit::tap(item(IDC_PRG_BUTTON1));
        const bool up = RunUntil([] { return Main() != nullptr; });
        testkit::forget_pending_answers();
        ASSERT_TRUE(up);
        *boxes = *seen;
    }
    void Open() {
        ASSERT_TRUE(start_connected());
        SetIntJkn(u"ZahyoKei", 9);
        SetGpsPortJkn(2, u"", 0);
        SetGpsRadio(0, 2);
        std::vector<std::u16string> boxes;
        ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
        for (const std::u16string& b : boxes)
            ADD_FAILURE() << to_utf8(b);
    }
    // The RTK rover's set-up from the GPS menu, and 観測開始 once the receiver is up: the panel
    // observing.
    static void StartRover() {
        ChooseGps({u"RTK観測", u"移動局観測"});
        ASSERT_TRUE(RunUntil([] {
            HWND s = Visible(u"RTK観測");
            return s != nullptr && IsWindowEnabled(GetDlgItem(s, IDC_GS_START)) != FALSE;
        })) << "the set-up never offered 観測開始";
        testkit::save_screenshot("satplot_e2e_rover_setup");
        for (const std::u16string& b : TapAnswering(GetDlgItem(Visible(u"RTK観測"), IDC_GS_START)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(RunUntil([] { return Visible(u"RTK観測(1点目)") != nullptr; })) << Shown();
    }
    // The panel's × (back to the set-up), then the set-up's ×: the command ends.
    static void StopRover() {
        ASSERT_NE(Observing(), nullptr);
        TapCaption(Observing(), 0);
        ASSERT_TRUE(RunUntil([] { return Visible(u"RTK観測") != nullptr; })) << Shown();
        TapCaption(Visible(u"RTK観測"), 0);
        ASSERT_TRUE(RunUntil([] { return Visible(u"RTK観測") == nullptr && RecordingIcon() == nullptr; }))
            << Shown();
    }
    // The recording icon tapped: the registration runs until the panel asks for point `next`.
    static void Register(int next) {
        ASSERT_TRUE(RunUntil([] {
            HWND icon = RecordingIcon();
            return icon != nullptr && IsWindowEnabled(icon) != FALSE;
        })) << "no recording icon";
        testkit::tap(RecordingIcon());
        const std::u16string caption = format(u"RTK観測(%d点目)", next);
        ASSERT_TRUE(RunUntil([&] { return Visible(caption.c_str()) != nullptr; }))
            << "point " << next - 1 << " was not registered";
    }
    // GPS任意座標系設定: on, 縮率考慮あり, the two reference points entered on their tabs, the caption's
    // OK, then 設定完了.
    static void SetLocalSystem(const Similarity& s) {
        ChooseGps({u"GPS任意座標系設定"});
        ASSERT_TRUE(RunUntil([] { return With(IDC_GS_TO_POINTS) != nullptr; })) << Shown();
        HWND choice = With(IDC_GS_TO_POINTS);
        testkit::tap(GetDlgItem(choice, IDC_GS_LOCAL_ON));
        testkit::tap(GetDlgItem(choice, IDC_GS_METHOD3));
        testkit::tap(GetDlgItem(choice, IDC_GS_TO_POINTS));
        ASSERT_TRUE(RunUntil([] { return With(IDC_GS_TABS) != nullptr; })) << Shown();
        HWND points = With(IDC_GS_TABS);
        const auto put = [&](int id, double v) {
            SetWindowText(GetDlgItem(points, id), format(u"%.3f", v).c_str());
        };
        put(IDC_GS_X1, s.x1);
        put(IDC_GS_Y1, s.y1);
        put(IDC_GS_LX1, s.lx1);
        put(IDC_GS_LY1, s.ly1);
        HWND tabs = GetDlgItem(points, IDC_GS_TABS);
        RECT second{};
        SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
        MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&second), 2);
        testkit::tap_at((second.left + second.right) / 2, (second.top + second.bottom) / 2);
        ASSERT_TRUE(IsWindowVisible(GetDlgItem(points, IDC_GS_X2))) << "the second point's tab";
        put(IDC_GS_X2, s.x1 + 100.0);
        put(IDC_GS_Y2, s.y1);
        put(IDC_GS_LX2, s.lx1);
        put(IDC_GS_LY2, s.ly1 + 150.0);
        testkit::save_screenshot("satplot_e2e_local_points");
        TapCaption(points, 1);
        ASSERT_TRUE(RunUntil([] { return With(IDC_GS_TO_POINTS) != nullptr; })) << Shown();
        EXPECT_EQ(testkit::text_of(GetDlgItem(With(IDC_GS_TO_POINTS), IDC_GS_SCALE)), u"1.500000");
        EXPECT_EQ(testkit::text_of(GetDlgItem(With(IDC_GS_TO_POINTS), IDC_GS_ROTATION)), u" 90-00-00");
        for (const std::u16string& b : TapAnswering(GetDlgItem(With(IDC_GS_TO_POINTS), IDC_GS_DONE)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(RunUntil([] { return With(IDC_GS_TO_POINTS) == nullptr; })) << Shown();
    }
    // The panel's function menu, item ＵＮＤＯ, its question answered OK; the question's text.
    static std::vector<std::u16string> Undo() {
        testkit::on_next_menu([](HMENU menu) { testkit::choose_menu_item(menu, u"ＵＮＤＯ"); });
        return TapAnswering(GetDlgItem(Observing(), IDC_GS_FUNCTIONS));
    }
    // The captions of the visible windows, for a failure's message.
    static std::string Shown() {
        std::string out;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w)) {
                out += "[" + to_utf8(testkit::text_of(w));
                for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
                    if (IsWindowVisible(c) && !testkit::text_of(c).empty())
                        out += " <" + to_utf8(testkit::text_of(c)) + ">";
                out += "] ";
            }
        return out;
    }
    // The receiver's position in plane coordinates (zone 9, world datum).
    static std::pair<double, double> ReceiverPlane() {
        const gnsssim::CollectorScenario receiver;
        double x = 0, y = 0, h = 0;
        EXPECT_EQ(gc_GnssToPlane(0, 9, receiver.latitude, receiver.longitude, receiver.height, &x, &y, &h),
                  0);
        return {x, y};
    }
    static bool OnMap(int32_t number, MapPntRec* p) {
        int32_t id = 0;
        return MapdbPnt_GetId(number, &id) == 0 && MapdbPnt_Get(id, p) == 0;
    }
    // The map store's GNSS rows: their point numbers in order.
    static std::vector<int32_t> GnssRows() {
        std::vector<int32_t> rows;
        int32_t count = 0;
        if (MapdbGps_GetCnt(&count) != 0)
            return rows;
        for (int32_t i = 0; i < count; ++i) {
            GpsRec row{};
            MapTimeRec at{};
            if (MapdbGps_Get(i, &row, &at) == 0)
                rows.push_back(row.point);
        }
        return rows;
    }
    // The map's points to the millimetre and the GNSS rows, one line each.
    static std::string Listed() {
        std::string out;
        MapdbPnt_Top();
        int32_t id = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0)
            out += to_utf8(format(u"P %d %.3f %.3f %d\n", p.number, p.x, p.y, p.source));
        for (int32_t row : GnssRows())
            out += to_utf8(format(u"G %d\n", row));
        return out;
    }
    // The GNSS records of the plane-table program's safety log, in order.
    static std::vector<records::TableGnssObservation> LoggedGnss() {
        std::vector<records::TableGnssObservation> out;
        for (const auto& entry : shell::test::read_safety_log(records::kTableProgram))
            if (!entry.empty() && entry[0] == records::kTableKindGnss) {
                records::TableGnssObservation r{};
                std::memcpy(&r, entry.data(), std::min(entry.size(), sizeof r));
                out.push_back(r);
            }
        return out;
    }
    static int SafetyRecords() {
        return static_cast<int>(shell::test::read_safety_log(records::kTableProgram).size());
    }

    gnsscommon::test::ServedReceiver m_receiver;
};

// The recording icon stores 5001 as an RTK fixed point (source 21) at the receiver's plane
// coordinates, with its GNSS row and its safety record, and sounds the store. With the local system
// by two points the next one, 5002, has source 22 and the local coordinates; ＵＮＤＯ takes 5002 and
// its row back and keeps 5001. With the next number taken by a known point, ＵＮＤＯ takes the point
// stored past it and keeps the known one.
TEST_F(GnssSurveyor, RegistrationsOnTheMapFollowTheReceiver) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(StartRover());
    testkit::save_screenshot("satplot_e2e_observing");
    wave_log_clear();
    ASSERT_NO_FATAL_FAILURE(Register(2));
    testkit::save_screenshot("satplot_e2e_registered");
    const std::vector<WaveSound> waves = wave_log();
    EXPECT_TRUE(std::any_of(waves.begin(), waves.end(), [](const WaveSound& w) { return w.name == u"#889"; }))
        << "the instrument's store sound";

    const auto [x, y] = ReceiverPlane();
    MapPntRec p{};
    ASSERT_TRUE(OnMap(5001, &p));
    EXPECT_EQ(p.source, 21);
    EXPECT_NEAR(p.x, x, kMm);
    EXPECT_NEAR(p.y, y, kMm);
    EXPECT_EQ(GnssRows(), std::vector<int32_t>{5001});
    std::vector<records::TableGnssObservation> logged = LoggedGnss();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].pointNo, 5001);
    EXPECT_EQ(logged[0].solution, 1);
    EXPECT_EQ(logged[0].floatFlag, 0);
    EXPECT_NEAR(logged[0].latitude, gnsssim::CollectorScenario{}.latitude, 1e-7);

    ASSERT_NO_FATAL_FAILURE(StopRover());
    const Similarity local{std::round(x), std::round(y)};
    ASSERT_NO_FATAL_FAILURE(SetLocalSystem(local));
    ASSERT_NO_FATAL_FAILURE(StartRover());
    ASSERT_NO_FATAL_FAILURE(Register(2));
    ASSERT_TRUE(OnMap(5002, &p));
    EXPECT_EQ(p.source, 22);
    EXPECT_NEAR(p.x, local.Lx(x, y), kMm);
    EXPECT_NEAR(p.y, local.Ly(x, y), kMm);
    EXPECT_EQ(GnssRows(), (std::vector<int32_t>{5001, 5002}));
    logged = LoggedGnss();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].pointNo, 5002);

    const std::vector<std::u16string> asked = Undo();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].starts_with(u"前に記録した点\n(5002:")) << to_utf8(asked[0]);
    EXPECT_FALSE(OnMap(5002, &p));
    EXPECT_TRUE(OnMap(5001, &p));
    EXPECT_EQ(GnssRows(), std::vector<int32_t>{5001});
    testkit::save_screenshot("satplot_e2e_undone");

    // Reading the safety log above closed it under the panel: the next registrations are stored,
    // sounded and undoable all the same, and the refusal of their copies is told once.
    auto told = std::make_shared<std::vector<std::u16string>>();
    answer_boxes_affirmatively(told);
    wave_log_clear();
    ASSERT_NO_FATAL_FAILURE(Register(3));
    testkit::save_screenshot("satplot_e2e_safety_refused");
    ASSERT_NO_FATAL_FAILURE(Register(4));
    testkit::forget_pending_answers();
    ASSERT_EQ(told->size(), 1u);
    std::u16string text = told->front();
    std::erase(text, u'\n'); // the box breaks its long line
    EXPECT_EQ(text, u"セーフティーデータでエラーが発生しました。");
    const std::vector<WaveSound> stored = wave_log();
    EXPECT_EQ(
        std::count_if(stored.begin(), stored.end(), [](const WaveSound& w) { return w.name == u"#889"; }), 2);
    const std::vector<int32_t> unlogged = GnssRows();
    ASSERT_EQ(unlogged.size(), 3u);
    const std::vector<std::u16string> third = Undo();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_TRUE(third[0].starts_with(format(u"前に記録した点\n(%d:", unlogged[2]))) << to_utf8(third[0]);
    EXPECT_EQ(GnssRows().size(), 2u);

    // The next GNSS number already a map point (a known point typed in) when the rover starts
    // again: the registration goes under a higher number, and ＵＮＤＯ takes exactly that point
    // back, never the known one. (Reading the safety log above closed it in this process; the
    // start opens it again.)
    ASSERT_NO_FATAL_FAILURE(StopRover());
    int next = 0;
    WCHAR nextName[64]{};
    JknGetGpsNoNm(&next, nextName);
    MapPntRec known{};
    known.number = next;
    known.x = x + 5.0;
    known.y = y + 5.0;
    known.mark = 81;
    known.colour = 32;
    int32_t knownId = 0;
    ASSERT_EQ(MapdbPnt_Put(&knownId, known), 0);
    ASSERT_NO_FATAL_FAILURE(StartRover());
    ASSERT_NO_FATAL_FAILURE(Register(2));
    const std::vector<int32_t> rows = GnssRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_GT(rows[2], next);
    testkit::save_screenshot("satplot_e2e_registered_past_known");
    const std::vector<std::u16string> second = Undo();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].starts_with(format(u"前に記録した点\n(%d:", rows[2]))) << to_utf8(second[0]);
    EXPECT_TRUE(OnMap(next, &p)) << "the known point stays";
    EXPECT_FALSE(OnMap(rows[2], &p));
    EXPECT_EQ(GnssRows(), (std::vector<int32_t>{5001, unlogged[1]}));
    testkit::save_screenshot("satplot_e2e_undone_past_known");
    ASSERT_NO_FATAL_FAILURE(StopRover());
}

// 基準局設置: a known point typed as plane coordinates near the receiver, 転送, the GNSS window's
// antenna screen confirmed: the receiver takes the point (its latitude and longitude from
// gnsscalc, the elevation as height without a geoid), the screen saves it and closes.
TEST_F(GnssSurveyor, TheBaseSetUpSendsAPointTheReceiverTakes) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ChooseGps({u"RTK観測", u"基準局設置"});
    ASSERT_TRUE(RunUntil([] {
        HWND s = Visible(u"RTK基準局設置");
        return s != nullptr && IsWindowEnabled(GetDlgItem(s, IDC_GS_TRANSFER)) != FALSE;
    })) << "the base screen never offered 転送";
    // The receiver's own position, which the sent point is checked against (250 m).
    ASSERT_TRUE(RunUntil([] {
        double lat = 0, lon = 0, h = 0;
        return GpsCommGetPos3(&lat, &lon, &h) == 0 &&
               std::fabs(lat - gnsssim::CollectorScenario{}.latitude) < 0.01;
    })) << "no position from the receiver";
    HWND base = Visible(u"RTK基準局設置");
    const auto [x, y] = ReceiverPlane();
    const double bx = std::round(x) + 20.0, by = std::round(y) - 30.0, elevation = 61.25;
    SetWindowText(GetDlgItem(base, IDC_GS_X), format(u"%.3f", bx).c_str());
    SetWindowText(GetDlgItem(base, IDC_GS_Y), format(u"%.3f", by).c_str());
    SetWindowText(GetDlgItem(base, IDC_GS_ELEVATION), format(u"%.3f", elevation).c_str());
    testkit::save_screenshot("satplot_e2e_base_setup");
    testkit::tap(GetDlgItem(base, IDC_GS_TRANSFER));
    ASSERT_TRUE(RunUntil([] { return Visible(u"アンテナ情報") != nullptr; })) << Shown();
    testkit::save_screenshot("satplot_e2e_base_antenna");
    // The link asks before it sends and says when the receiver took it; the boxes answered until
    // the screen closed.
    auto seen = std::make_shared<std::vector<std::u16string>>();
    answer_boxes_affirmatively(seen);
    testkit::tap(GetDlgItem(Visible(u"アンテナ情報"), IDOK));
    const gnsssim::CollectorResponder& receiver = *m_receiver.sim->responder();
    const bool taken = RunUntil([&] { return !receiver.base_records().empty(); });
    const bool closed = RunUntil([] { return Visible(u"RTK基準局設置") == nullptr; });
    testkit::forget_pending_answers();
    std::vector<std::u16string> asked;
    for (const std::u16string& b : *seen)
        asked.push_back(formkit::screen_test::without_line_feeds(b));
    EXPECT_EQ(asked, (std::vector<std::u16string>{
                         u"基準局受信機へ設定データを転送します。よろしいですか？",
                         u"転送を完了しました。[OK]ボタンを押して、移動局の観測に移って下さい。"}));
    ASSERT_TRUE(taken) << Shown();
    ASSERT_TRUE(closed) << "not closed: " << Shown();
    double lat = 0, lon = 0, ignored = 0;
    ASSERT_EQ(gc_PlaneToGnss(0, 9, bx, by, elevation, &lat, &lon, &ignored), 0);
    const std::array<double, 3> sent = receiver.base_records().back();
    EXPECT_NEAR(sent[0], lat, 1e-9);
    EXPECT_NEAR(sent[1], lon, 1e-9);
    EXPECT_NEAR(sent[2], elevation, 0.0005);
    WCHAR kind[64]{};
    GetAppJkn(records::kTableProgram, u"HeiRtkBas0", kind);
    EXPECT_EQ(std::u16string(kind), u"2") << "kept as plane coordinates";
    testkit::save_screenshot("satplot_e2e_base_sent");
}

// The writer half of the next test, in a process of its own on the device root it is given: two
// registrations, the points and rows printed, then killed while the panel observes.
TEST_F(GnssSurveyor, CHILD_WriterKilledWhileObserving) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(StartRover());
    ASSERT_NO_FATAL_FAILURE(Register(2));
    ASSERT_NO_FATAL_FAILURE(Register(3));
    say((Listed() + "stored\n").c_str());
    RunUntil([] { return false; });
}

// Killed while observing: the safety log holds both registrations in order, and the next start
// takes the left-over map over with both points and their GNSS rows.
TEST_F(GnssSurveyor, KilledWhileObservingIsTakenOver) {
    const std::string said = run_killed_writer("GnssSurveyor.CHILD_WriterKilledWhileObserving", "stored\n");
    const size_t mark = said.find("stored\n");
    ASSERT_NE(mark, std::string::npos) << "the writer stopped before its registrations:\n" << said;
    const size_t from = said.find("P ");
    ASSERT_NE(from, std::string::npos) << said;
    const std::string acknowledged = said.substr(from, mark - from);
    ASSERT_EQ(std::count(acknowledged.begin(), acknowledged.end(), '\n'), 4) << acknowledged;

    std::vector<int32_t> logged;
    for (const records::TableGnssObservation& r : LoggedGnss())
        logged.push_back(r.pointNo);
    EXPECT_EQ(logged, (std::vector<int32_t>{5001, 5002}));

    ASSERT_TRUE(start_connected());
    std::vector<std::u16string> boxes;
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(formkit::screen_test::without_line_feeds(boxes[0]),
              u"正常終了できていないため以前のデータが残っています。読み込みますか？");
    EXPECT_EQ(Listed(), acknowledged);
    testkit::save_screenshot("satplot_e2e_taken_over");
}

} // namespace
} // namespace olza::satplot
