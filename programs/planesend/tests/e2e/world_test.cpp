// A station observed with 平面観測 on the simulated instrument (noise off), then sent with
// 平面データ送信 from the same program menu to a file and over COM2 to the receiving computer:
// both hold the same bytes, and the angles and distances of the sent sight lines are the
// world's (1", 1 mm).

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"
#include "programs/planesend/tests/e2e/send_visit.h"

#include "libs/prefstore/prefstore.h"
#include "sim/pcpeer/peer_thread.h"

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
double Number(const std::string& field) {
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
            stations.back().instrumentHeight = Number(Fields(lines[i + 3]).at(2));
        } else if (lines[i].starts_with("/SHIJYUN,") && i + 3 < lines.size() && !stations.empty()) {
            const std::vector<std::string> sl1 = Fields(lines[i + 1]), sl3 = Fields(lines[i + 3]);
            EXPECT_EQ(sl3.size(), 7u) << lines[i + 3];
            if (sl1.size() < 2 || sl3.size() != 7)
                continue;
            SentSight s;
            s.face = std::atoi(sl1[1].c_str());
            s.pointNo = std::atoi(lines[i + 2].c_str());
            s.ha = Number(sl3[0]);
            s.va = Number(sl3[1]);
            for (int f = 2; f < 6; ++f)
                s.distances.push_back(Number(sl3[f]));
            s.targetHeight = Number(sl3[6]);
            stations.back().sights.push_back(s);
        }
    }
    return stations;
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
            EXPECT_NEAR(DmsDegrees(s.va), reverse ? 360 - zenith : zenith, 1.0 / 3600) << i;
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
    testkit::tap(Find(IDC_BUTTON4));
    ASSERT_TRUE(Settle([] { return Find(IDC_ROUTE) != nullptr; })) << "back on the work screen";
    testkit::tap(Find(IDC_BUTTON0));
    ASSERT_TRUE(shell::test::run_until([] { return Find(IDC_ROUTE) == nullptr; }, 60000))
        << "the program ended";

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

} // namespace
} // namespace olza::planeobs
