// A station observed with 平面観測 on the simulated instrument (noise off), then sent with
// 平面データ送信 from the same program menu to a file and over COM2 to the receiving computer:
// both hold the same bytes, and the angles and distances of the sent sight lines are the
// world's (1", 1 mm). Once in the standard format, once in APA with set 2 measured again.

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"
#include "programs/planesend/tests/e2e/send_visit.h"

#include "libs/prefstore/prefstore.h"
#include "sim/pcpeer/peer_thread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace olza::planeobs {
namespace {

// A sent line's comma-separated fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');)
        out.push_back(f);
    if (!line.empty() && line.back() == ',')
        out.emplace_back();
    return out;
}
double FieldNumber(const std::string& field) {
    return std::strtod(field.c_str(), nullptr);
}

// What a station section and its sight sections carry, read back from the sent lines.
struct SentSight {
    int face = -1, pointNo = -1;
    double ha = 0, va = 0, targetHeight = 0;
    std::vector<double> distances; // fields 3 to 6, zero when not measured
};
struct SentStation {
    int no = -1;
    double instrumentHeight = -1;
    std::vector<SentSight> sights;
};

std::vector<SentStation> ReadSent(const std::string& file) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    std::vector<SentStation> stations;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "/KIKAI" && i + 3 < lines.size()) {
            stations.push_back({});
            stations.back().no = std::atoi(lines[i + 1].c_str());
            stations.back().instrumentHeight = FieldNumber(Fields(lines[i + 3]).at(2));
        } else if (lines[i].starts_with("/SHIJYUN,") && i + 3 < lines.size() && !stations.empty()) {
            const std::vector<std::string> sl1 = Fields(lines[i + 1]), sl3 = Fields(lines[i + 3]);
            EXPECT_EQ(sl3.size(), 7u) << lines[i + 3];
            if (sl1.size() < 2 || sl3.size() != 7)
                continue;
            SentSight s;
            s.face = std::atoi(sl1[1].c_str());
            s.pointNo = std::atoi(lines[i + 2].c_str());
            s.ha = FieldNumber(sl3[0]);
            s.va = FieldNumber(sl3[1]);
            for (int f = 2; f < 6; ++f)
                s.distances.push_back(FieldNumber(sl3[f]));
            s.targetHeight = FieldNumber(sl3[6]);
            stations.back().sights.push_back(s);
        }
    }
    return stations;
}

// The frames of an APA transfer: each one's checksum byte and closing "," checked, its text kept.
std::vector<std::string> ApaLines(const std::string& file) {
    std::vector<std::string> out;
    for (size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string frame = file.substr(at, end - at);
        if (frame.size() < 2 || frame.back() != ',') {
            ADD_FAILURE() << frame;
            continue;
        }
        const std::string text = frame.substr(0, frame.size() - 2);
        EXPECT_EQ(frame[frame.size() - 2], pcpeer::Checksum(text)) << frame;
        out.push_back(text);
    }
    return out;
}

class SendWorld : public SurveyorFixture {
protected:
    void SetUp() override {
        SurveyorFixture::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libplanesend.so",
                                        bin() / "libplanesend.so");
        write_host(root() / "Disk/olzadata/olza.ini",
                   "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n01-02=33\r\n");
        std::filesystem::create_directories(root() / "My Documents");
    }

    // Leaves 平面観測 for the program menu.
    static void LeaveObservation() {
        testkit::tap(Find(IDC_BUTTON4));
        ASSERT_TRUE(Settle([] { return Find(IDC_ROUTE) != nullptr; })) << "back on the work screen";
        testkit::tap(Find(IDC_BUTTON0));
        ASSERT_TRUE(shell::test::run_until([] { return Find(IDC_ROUTE) == nullptr; }, 60000))
            << "the program ended";
    }

    // The sent sights against the world: the direction and vertical angle of the sight's face,
    // set 2 on the circle set to its start angle; every distance sent is the slope distance.
    void ExpectSightsOfTheWorld(const SentStation& station) const {
        EXPECT_EQ(station.no, 1);
        EXPECT_NEAR(station.instrumentHeight, m_world.instrument_height, 0.0005);
        for (size_t i = 0; i < station.sights.size(); ++i) {
            const SentSight& s = station.sights[i];
            const tssim::Target* t = m_world.target(s.pointNo);
            ASSERT_NE(t, nullptr) << i << " point " << s.pointNo;
            // The prisms stand where the world puts them: the target height sent is none.
            EXPECT_EQ(s.targetHeight, 0.0) << i;
            const double dx = t->x - m_world.station_x, dy = t->y - m_world.station_y;
            const double dz = t->z - s.targetHeight - (m_world.station_z + m_world.instrument_height);
            const double hd = std::hypot(dx, dy);
            const bool reverse = s.face == 1 || s.face == 2 || s.face == 5;
            const double circle = s.face >= 2 ? DmsDegrees(kStart2L) - 180 : 0;
            const double ha = std::atan2(dy, dx) * kRho + (reverse ? 180 : 0) + circle;
            const double zenith = std::atan2(hd, dz) * kRho;
            EXPECT_NEAR(std::remainder(DmsDegrees(s.ha) - ha, 360.0), 0, 1.0 / 3600) << i;
            if (!std::isnan(s.va)) {
                EXPECT_NEAR(DmsDegrees(s.va), reverse ? 360 - zenith : zenith, 1.0 / 3600) << i;
            }
            for (double d : s.distances)
                if (d != 0) {
                    EXPECT_NEAR(d, std::hypot(hd, dz), 0.001) << i;
                }
        }
    }
};

TEST_F(SendWorld, SentAnglesAndDistancesAreTheWorlds) {
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    ASSERT_TRUE(Observe(3));
    ASSERT_NO_FATAL_FAILURE(FinishSetTwo());
    const std::vector<ObservationRecord> stored = Stored();
    ASSERT_NO_FATAL_FAILURE(ExpectSequence(stored, 12));
    ASSERT_NO_FATAL_FAILURE(LeaveObservation());

    formkit::screen_test::Box done;
    planesend::test::SendFromMenu(item(IDC_PRG_BUTTON1 + 1), 1, &done);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    const std::string file = read_host(root() / "My Documents" / "e2e.35");
    const std::vector<SentStation> sent = ReadSent(file);
    ASSERT_EQ(sent.size(), 1u) << file;
    EXPECT_EQ(sent[0].sights.size(), stored.size()) << file;
    size_t distances = 0;
    for (const SentSight& s : sent[0].sights)
        for (double d : s.distances)
            distances += d != 0;
    EXPECT_GE(distances, 4u) << "targets 3 and 4 on both faces of set 1\n" << file;
    ExpectSightsOfTheWorld(sent[0]);

    pcpeer::PeerThread peer(pcpeer::Protocol::block, {});
    write_host(root() / "ports.conf", "COM2=" + peer.near_end() + "\n");
    SetRsPort(u"COM2:");
    done = {};
    planesend::test::SendFromMenu(item(IDC_PRG_BUTTON1 + 1), 0, &done);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    peer.join();
    EXPECT_FALSE(peer.receiver().failed()) << peer.receiver().problem();
    EXPECT_EQ(peer.receiver().accepted(), file);
}

// The traverse with set 2 measured again, sent in APA: one block of class 0 (station 1, three
// directions), the first set and the superseded set 2 first, then "E,1," and set 2 again; every
// F line's angles and distances are the world's. Over COM2 with the user's serial settings the
// receiving computer takes the same frames, each answered with its ACK line.
TEST_F(SendWorld, ApaSendOfAReMeasuredSetIsTheWorlds) {
    CheckSeen first, second;
    std::vector<ObservationRecord> before;
    ASSERT_NO_FATAL_FAILURE(ObserveWithSetTwoMeasuredAgain(&first, &second, &before));
    ASSERT_EQ(Stored().size(), 18u);
    ASSERT_NO_FATAL_FAILURE(LeaveObservation());

    formkit::screen_test::Box done;
    planesend::test::SendFromMenu(item(IDC_PRG_BUTTON1 + 1), 1, &done, 0, 1);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    const std::string file = read_host(root() / "My Documents" / "e2e.35");
    const std::vector<std::string> lines = ApaLines(file);
    ASSERT_EQ(lines.size(), 1u + 4 + 12 + 1 + 6 + 1) << file;
    EXPECT_EQ(lines.front(), "A,02,Morvane Field Computer Sysytem,,");
    EXPECT_EQ(lines.back(), "Z,");
    EXPECT_TRUE(lines[1].starts_with("B,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("C,")) << lines[2];
    const std::vector<std::string> d = Fields(lines[3]);
    ASSERT_EQ(d.size(), 9u) << lines[3];
    EXPECT_EQ(d[1], "1");
    EXPECT_NEAR(FieldNumber(d[3]), m_world.instrument_height, 0.0005);
    EXPECT_TRUE(d[5].ends_with("003")) << lines[3];
    EXPECT_EQ(lines[4], "E,0,");
    EXPECT_EQ(lines[17], "E,1,") << "set 2 measured again follows the superseded one";

    SentStation station;
    station.no = std::atoi(d[1].c_str());
    station.instrumentHeight = FieldNumber(d[3]);
    const std::vector<std::string> labels = {"r1", "l1", "l2", "r2"};
    for (size_t i = 5; i + 1 < lines.size(); ++i) {
        if (i == 17)
            continue;
        const std::vector<std::string> f = Fields(lines[i]);
        ASSERT_EQ(f.size(), 14u) << lines[i];
        ASSERT_EQ(f[0], "F") << lines[i];
        SentSight s;
        s.pointNo = std::atoi(f[1].c_str());
        s.face =
            static_cast<int>(std::find(labels.begin(), labels.end(), f[4].substr(0, 2)) - labels.begin());
        ASSERT_LT(s.face, 4) << lines[i];
        EXPECT_EQ(f[4].substr(2), s.pointNo == 2 ? "001" : s.pointNo == 3 ? "002" : "003") << lines[i];
        EXPECT_EQ(f[3].empty(), s.face != 0) << "target height on face step 0 only: " << lines[i];
        s.targetHeight = FieldNumber(f[3]);
        s.ha = FieldNumber(f[5]);
        // The vertical angle goes with the first set only.
        EXPECT_EQ(f[6].empty(), s.face >= 2) << lines[i];
        s.va = f[6].empty() ? std::nan("") : FieldNumber(f[6]);
        for (int k : {7, 8})
            s.distances.push_back(FieldNumber(f[k]));
        EXPECT_EQ(f[12].empty(), s.distances[0] == 0 && s.distances[1] == 0) << lines[i];
        station.sights.push_back(s);
    }
    EXPECT_EQ(station.sights.size(), 18u);
    ExpectSightsOfTheWorld(station);

    pcpeer::PeerThread peer(pcpeer::Protocol::line, {});
    write_host(root() / "ports.conf", "COM2=" + peer.near_end() + "\n");
    SetRsPort(u"COM2:");
    SetRsPara(1, 1, 2, 0); // 4800, eight bits, no parity, one stop bit
    done = {};
    planesend::test::SendFromMenu(item(IDC_PRG_BUTTON1 + 1), 0, &done, 0, 1);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    peer.join();
    EXPECT_FALSE(peer.receiver().failed()) << peer.receiver().problem();
    EXPECT_TRUE(peer.receiver().done());
    EXPECT_EQ(peer.receiver().accepted(), file);
}

} // namespace
} // namespace olza::planeobs
