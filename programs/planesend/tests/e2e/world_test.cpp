// A station observed with 平面観測 on the simulated instrument (noise off), then sent with
// 平面データ送信 from the same program menu to a file and over COM2 to the receiving computer:
// both hold the same bytes, and the angles and distances of the sent sight lines are the
// world's (1", 1 mm). Once in the standard format, once in APA with set 2 measured again.

#include "programs/planesend/tests/e2e/send_world.h"

#include "libs/prefstore/prefstore.h"
#include "sim/pcpeer/peer_thread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace olza::planeobs {
namespace {

// The frames of an APA transfer: each one's checksum byte and closing "," checked, its text kept.
std::vector<std::string> ApaLines(const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& frame : SentLines(file)) {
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

class SendWorld : public SendBeside<SurveyorFixture> {
protected:
    // The sent sights against the world: the direction and vertical angle of the sight's face,
    // set 2 on the circle set to its start angle; every distance sent is the slope distance.
    void ExpectSightsOfTheWorld(const SentStation& station) const {
        EXPECT_EQ(station.no, 1);
        EXPECT_NEAR(station.instrumentHeight, m_world.instrument_height, 0.0005);
        for (size_t i = 0; i < station.sights.size(); ++i)
            ExpectSightOfTheWorld(station.sights[i], m_world.station_x, m_world.station_y,
                                  m_world.station_z + m_world.instrument_height, DmsDegrees(kStart2L) - 180,
                                  "sight " + std::to_string(i));
    }
};

TEST_F(SendWorld, SentAnglesAndDistancesAreTheWorlds) {
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    ASSERT_TRUE(Observe(3));
    ASSERT_NO_FATAL_FAILURE(FinishSetTwo());
    const std::vector<ObservationRecord> stored = Stored();
    ASSERT_NO_FATAL_FAILURE(ExpectSequence(stored, 12));
    ASSERT_NO_FATAL_FAILURE(LeaveObservation());

    EXPECT_EQ(Send(1), u"送信が終了しました。");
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
    EXPECT_EQ(Send(0), u"送信が終了しました。");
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

    EXPECT_EQ(Send(1, 1), u"送信が終了しました。");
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
    EXPECT_EQ(Send(0, 1), u"送信が終了しました。");
    peer.join();
    EXPECT_FALSE(peer.receiver().failed()) << peer.receiver().problem();
    EXPECT_TRUE(peer.receiver().done());
    EXPECT_EQ(peer.receiver().accepted(), file);
}

} // namespace
} // namespace olza::planeobs
