// RTK基準局設置 as a surveyor runs it in the real olza process playing scripts (headless), with the
// simulated receiver as a process of its own (olza-gnsssim, data-collector protocol behind a
// pseudo-terminal, reporting a model of the receiver table, model byte 114):
//   1. 141's 次へ waits for the receiver; 143 refuses base 5 (registered) and takes point 12
//      "AB"; 144 shows the connected receiver's model and serial, locked; 145 antenna 2.046 m;
//      146's 単独測位 fills the mark below the antenna. olza is killed (SIGKILL) there, before
//      anything was sent: no base is registered, nothing reached the receiver, the antenna
//      height is kept.
//   2. olza started again, the receiver still running: the wizard again, 145 offering 2.046 m;
//      a point 250.001 m from the receiver refused, one 250.0 m away sent. The receiver takes
//      it (the simulator says so), and on its confirmation the base is registered as part
//      "12:AB…" with the model, serial, antenna and the point's coordinates; the program ends
//      to the menu, and olza is killed there: the registration survives it.
// And the day that follows a set-up: the base sent from where the receiver stands, then RTK観測
// (the menu's second program) records a point, is killed as it is stored, and records the next
// in the same work record after olza is started again; both are in the coordinate list where the
// receiver stands.

#include "programs/refstation/base_store.h"
#include "programs/refstation/program.h"

#include "programs/kinobs/program.h"
#include "programs/kinobs/tests/registered_base.h"

#include "common/records/rtk_records.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/files/device_root.h"
#include "platform/testkit/script_lines.h"
#include "programs/gnss-common/tests/receiver_process.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace olza::refstation {
namespace {

// The receiver's position as the simulator reports it; the mark below the 2.046 m antenna.
constexpr double kLat = 36.103, kLon = 140.087, kHeight = 65.2;
constexpr double kMark = kHeight - 2.046;
// The rover where the base stood, on a 1.565 m antenna: its mark 2.046 - 1.565 m above the base's,
// the distance it shows to the base sent from there (the simulator reports the base it took as
// the rover's).
constexpr char kRoverToBase[] = "0.481";

// A page's 次へ> (転送 on 146) and 単独測位, named by a field of the page: the receiver's status
// window, shown with the pages, uses their ids too.
std::string Next(int field) {
    return "tap-id 1005 beside " + std::to_string(field) + "\n";
}
const std::string kSingle = "tap-id 1003 beside 1045\n";

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

using testkit::script::field;

// Earth-centred distance from the receiver's mark to plane point (x, y) at ellipsoidal height h.
double DistanceToReceiver(double x, double y, double h) {
    double lat = 0, lon = 0, ignored = 0, X = 0, Y = 0, Z = 0, rX = 0, rY = 0, rZ = 0;
    EXPECT_EQ(gc_PlaneToGnss(0, 9, x, y, h, &lat, &lon, &ignored), 0);
    gc_GnssToEcef(0, lat, lon, h, &X, &Y, &Z);
    gc_GnssToEcef(0, kLat, kLon, kMark, &rX, &rY, &rZ);
    return std::hypot(X - rX, Y - rY, Z - rZ);
}

// The northing to add to x for `target` metres from the receiver.
double NorthFor(double target, double x, double y, double h) {
    double dx = target;
    for (int i = 0; i < 4; ++i)
        dx *= target / DistanceToReceiver(x + dx, y, h);
    return dx;
}

class BaseOlzaRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            gnsscommon::test::prepare_receiver_run(m_receiver, m_device.root(), m_world, 341));
        // Without geoid correction, plane input, the set-up wizard first; base 5 registered.
        SetIntJkn(u"DisplayMode", 0);
        SetIntJkn(u"GpsInpMode", 0);
        OpenStore();
        records::BaseStationRec used{};
        used.number = 5;
        used.antennaHeight = 1.5;
        ASSERT_EQ(WriteNewBase(used, u"XY"), 1);
        ASSERT_GE(JZaAppendNoName(5, u"XY"), 0);
        // The single-point position the wizard fills: the mark below the antenna, in zone 9.
        double h = 0;
        ASSERT_EQ(gc_GnssToPlane(0, 9, kLat, kLon, kMark, &m_x, &m_y, &h), 0);
    }
    void TearDown() override { ::unsetenv("OLZA_COM2"); }

    static void OpenStore() {
        ASSERT_EQ(JKJknInit(), 0);
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
        RebuildBaseList();
    }

    // Runs a script in olza, killed once `mark` is saved; the screenshots kept as
    // refstation_olza_<name>. The kill comes as soon as a shot is saved, before its layout check:
    // a shot of its own after `mark` marks the kill, so that the screens of `mark` are checked too.
    std::string Run(const std::string& script, const std::string& mark) {
        const std::string line = "shot " + mark + "\n";
        const size_t at = script.find(line);
        if (at == std::string::npos)
            return "the script saves no " + mark;
        const std::string held = mark.substr(0, mark.size() - 4) + "-held.png";
        const std::string marked =
            script.substr(0, at + line.size()) + "shot " + held + "\n" + script.substr(at + line.size());
        const std::string failed = shell::test::run_killed_olza(m_device, m_world, marked, held);
        shell::test::keep_screenshots(m_device, "refstation_olza_");
        return failed;
    }

    // From the menu through 141 to 145. On the day's first run the receiver is still at its own
    // line (9600 baud), which the search reaches on its third try, some 10 s on: 141 says that it
    // is searching meanwhile; the antenna height is typed. Later runs find it at once (the link
    // moved it to 38400) and check the height offered.
    static std::string ToTheCoordinatesPage(const std::string& first, bool firstRun) {
        std::string s = shell::test::olza_start_up("RTK基準局設置");
        // 141: 次へ only once the receiver answers.
        s += "tap-id 1003\nwait-for-id 1040 30000\n";
        if (firstRun)
            s += "wait-for 受信機に接続中... 5000\n";
        s += "shot " + first + "141-searching.png\nwait-enabled 次へ> 60000\nshot " + first +
             "141-ready.png\n" + Next(1040) + "wait-for-id 1020 10000\n";
        // 143: base 5 is taken (its box answered), point 12 "AB" is not. The box hands the focus
        // back to the number, its text selected.
        s += field(1020, "5") + field(1021, "XY") + Next(1020) + "wait-for エラー 5000\nshot " + first +
             "143-used.png\ntap-id 1006\n";
        s += testkit::script::typed_over(1020, "12") + field(1021, "AB") + Next(1020) +
             "wait-for-id 1039 10000\n";
        // 144: the connected receiver, a model of the table.
        s += "expect-text 1039 SIM00001\nexpect-text 1038 Velmar 60\nshot " + first + "144-receiver.png\n" +
             Next(1039) + "wait-for-id 1034 10000\n";
        // 145: the model's built-in antenna, locked, and the height.
        s += "expect-text 1032 Velmar 60 Internal\n";
        s += firstRun ? field(1034, "2.046") : "expect-text 1034 2.046\n";
        s += "shot " + first + "145-antenna.png\n" + Next(1034) + "wait-for-id 1045 10000\n";
        return s;
    }

    // 146's 単独測位, once a position came, its question answered Yes: the mark's coordinates.
    std::string SinglePoint() const {
        return "wait-enabled 単独測位 60000\n" + kSingle + "tap-id 1015\nexpect-text 1045 " + Fixed(m_x) +
               "\nexpect-text 1046 " + Fixed(m_y) + "\nexpect-text 1047 " + Fixed(kMark) + "\n";
    }

    testkit::TempDevice m_device{{.manual_clock = false}};
    gnsscommon::test::ReceiverProcess m_receiver{m_device.outside() / "receiver.log",
                                                 {"--model-byte", "114"}};
    std::filesystem::path m_world = m_device.outside() / "base.world";
    double m_x = 0, m_y = 0;
};

TEST_F(BaseOlzaRun, KilledBeforeTheTransferThenSentAndRegistered) {
    // 1. Through the wizard to the single point; killed there.
    std::string script = ToTheCoordinatesPage("1-", true) + SinglePoint() +
                         "shot 1-146-single-point.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(script, "1-146-single-point.png"), "");
    ASSERT_NO_FATAL_FAILURE(OpenStore());
    EXPECT_EQ(BaseCount(), 1) << "nothing registered before the transfer";
    EXPECT_TRUE(m_receiver.bases().empty()) << "nothing sent";

    // 2. Again, after the kill: 145 offers the height kept (the script checks it), the point
    // 250.001 m away is refused, 250.0 m sent and registered.
    const double far = m_x + std::round(NorthFor(250.0015, m_x, m_y, kMark) * 1000) / 1000;
    const double sent = m_x + std::floor(NorthFor(249.9995, m_x, m_y, kMark) * 1000) / 1000;
    ASSERT_GT(DistanceToReceiver(far, m_y, kMark), 250.0);
    ASSERT_LE(DistanceToReceiver(sent, m_y, kMark), 250.0);
    script = ToTheCoordinatesPage("2-", false) + SinglePoint() + field(1045, Fixed(far)) + Next(1045) +
             "wait-for エラー 5000\nshot 2-146-refused.png\ntap-id 1006\n" + field(1045, Fixed(sent)) +
             "shot 2-146-sending.png\n" + Next(1045) +
             "tap-id 1015\n"
             "wait-for 転送完了 60000\nshot 2-146-sent.png\ntap-id 1006\nwait-gone-id 1045 30000\nshot "
             "2-menu-registered.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(script, "2-menu-registered.png"), "");

    // The receiver took exactly the sent point.
    const auto bases = m_receiver.bases();
    ASSERT_EQ(bases.size(), 1u);
    double lat = 0, lon = 0, ignored = 0;
    // As the page read its fields: to the millimetre.
    ASSERT_EQ(
        gc_PlaneToGnss(0, 9, sent, std::stod(Fixed(m_y)), std::stod(Fixed(kMark)), &lat, &lon, &ignored), 0);
    EXPECT_NEAR(bases[0][0], lat, 5e-9); // half a millimetre
    EXPECT_NEAR(bases[0][1], lon, 5e-9);
    EXPECT_NEAR(bases[0][2], kMark, 0.0005);

    // Registered, and still there after the kill: part "12:AB" and blanks of 341, the record.
    ASSERT_NO_FATAL_FAILURE(OpenStore());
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
    EXPECT_EQ(std::u16string(rec.receiverModel), u"Velmar 60");
    EXPECT_EQ(std::u16string(rec.receiverSerial), u"SIM00001");
    EXPECT_NEAR(rec.a, sent, 0.0005);
    EXPECT_NEAR(rec.b, m_y, 0.0005);
    const int i = JZaSearchNo(12);
    ASSERT_GE(i, 0);
    double px = 0, py = 0;
    ASSERT_EQ(JZaGetXY(i, &px, &py), 0);
    EXPECT_NEAR(px, sent, 0.0005);
    EXPECT_NEAR(py, m_y, 0.0005);
}

// The rover from its menu (観測開始, the work record named): antenna 1.565 m, the newest base (the
// one just set up), `continued` answering the question whether to go on with the day's session,
// and GPS-REC on `point` once the receiver fixes, its distance to the base checked; `shots` names
// the screenshots. The run is killed once the number moved on (the point stored).
std::string RoverPoint(int point, bool continued, const std::string& shots) {
    const std::string next = std::to_string(point + 1);
    return "shot " + shots + "menu.png\ntap-id 1010\nwait-for-id 1041 10000\n" + field(1041, "1.565") +
           Next(1041) +
           // 次へ> measures the distance from the receiver's position: the status window shows the
           // PDOP once the link has read one.
           "wait-for-id 1019 10000\nwait-for PDOP=1.5\\n観測待機中 10000\nshot " + shots + "base.png\n" +
           Next(1019) +
           (continued ? "wait-for 直前の観測作業を引き継ぎますか？ 10000\nshot " + shots +
                            "continue.png\ntap-id 1015\n"
                      : "") +
           "wait-for-id 1089 10000\n" + field(1089, std::to_string(point)) +
           "wait-enabled-id 1007 60000\nexpect-text 1079 " + std::string(kRoverToBase) + "\nshot " + shots +
           "fixed.png\ntap-id 1007\nwait-for " + next + " 60000\nshot " + shots + "stored.png\n" +
           "wait-for never-shown 600000\n";
}

// A new work record `name` from the menu's second button (RTK観測).
std::string NewRoverWork(const std::string& name) {
    return shell::test::olza_start_up("RTK観測") + "tap-id 1004\nwait-enabled 観測開始 60000\n" +
           field(1013, name);
}

// The newest work record (the last row of the work-record tab) continued with 訂正. The tab
// itself has no control of its own: it is tapped where it is drawn.
std::string ContinueNewestWork(const std::string& name, const std::string& shots) {
    return shell::test::olza_start_up("RTK観測") +
           "tap-tab 59648 2\nwait-for-id 1037 10000\ntap-id 1037\nkey END\nwait-enabled 訂正 5000\n"
           "shot " +
           shots + "work-records.png\ntap-id 1041\nwait-enabled 観測開始 60000\nexpect-text 1013 " + name +
           "\n";
}

// The base set up as above and sent (the single point, where the receiver stands), then the
// rover on it as a surveyor runs both in one day: RTK観測 records 1001 in a new work record, olza
// is killed (SIGKILL) as the number moves on, started again, and the same work record, continued
// from the work-record tab with the day's session, records 1002. Both points are observations of
// that one work record and in the coordinate list where the receiver stands, rounded to the
// millimetre, the elevation below the rover's 1.565 m antenna; the rover's distance to its base
// is to the base just set up.
TEST_F(BaseOlzaRun, BaseSetUpThenTheRoverRecordsAPointEitherSideOfAKill) {
    std::ofstream(m_device.root() / "Disk/olzadata/olza.ini")
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=341\r\n01-02=320\r\n";
    std::string script = ToTheCoordinatesPage("b-", true) + SinglePoint() + Next(1045) +
                         "tap-id 1015\nwait-for 転送完了 60000\nshot b-146-sent.png\ntap-id 1006\n"
                         "wait-gone-id 1045 30000\nshot b-menu.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(script, "b-menu.png"), "");
    ASSERT_EQ(m_receiver.bases().size(), 1u) << "the base sent";
    // The rover's pages from its menu: the settings read again as olza left them, changed, and
    // kept in the site's backup, which olza restores as it starts.
    set_device_root(m_device.root());
    ASSERT_EQ(JKJknInit(), 0);
    SetIntJkn(u"DisplayMode", 1);
    ASSERT_EQ(BackupJkn(2), 0);
    ASSERT_EQ(Run(NewRoverWork("SITE") + RoverPoint(1001, false, "r1-"), "r1-stored.png"), "");
    ASSERT_EQ(Run(ContinueNewestWork("SITE", "r2-") + RoverPoint(1002, true, "r2-"), "r2-stored.png"), "");

    ASSERT_NO_FATAL_FAILURE(OpenStore());
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, kLat, kLon, kHeight - 1.565, &x, &y, &h), 0);
    const double rounded[] = {std::round(x * 1000) / 1000, std::round(y * 1000) / 1000,
                              std::round(h * 1000) / 1000};
    for (int point : {1001, 1002}) {
        SCOPED_TRACE(point);
        const int i = JZaSearchNo(point);
        ASSERT_GE(i, 0) << "in the coordinate list";
        double px = 0, py = 0, pz = 0;
        ASSERT_EQ(JZaGetXY(i, &px, &py), 0);
        ASSERT_EQ(JZaGetZ(i, &pz), 0);
        EXPECT_NEAR(px, rounded[0], 1e-9);
        EXPECT_NEAR(py, rounded[1], 1e-9);
        EXPECT_NEAR(pz, rounded[2], 1e-9);
    }

    // One rover work record, "SITE": one session on base 12, both points its observations.
    const std::vector<int> rovers = kinobs::test::WorkRecordsOf(kinobs::kProgramRtk);
    ASSERT_EQ(rovers.size(), 1u) << "the restart went on in the same work record";
    const kinobs::test::RoverRecord rover = kinobs::test::ReadRoverRecord(kinobs::kProgramRtk, rovers[0], 12);
    EXPECT_EQ(rover.name, u"SITE");
    EXPECT_EQ(rover.sessions, 1);
    EXPECT_EQ(rover.points, (std::vector<int32_t>{1001, 1002}));
}

} // namespace
} // namespace olza::refstation
