// The traverse observed with 平面観測 on the simulated instrument (noise off) and its route
// entered on the route screen, then sent with 平面データ送信 from the same program menu: per
// station to a file, and in route form to a file and over COM2 to the receiving computer. The
// route form carries the route record's order and points with their coordinates, walks the
// stations from the start along each station's foresight, and its angles and distances are the
// world's (1", 1 mm).

#include "programs/planeobs/tests/e2e/traverse_fixture.h"
#include "programs/planesend/tests/e2e/send_world.h"

#include "libs/prefstore/prefstore.h"
#include "sim/pcpeer/peer_thread.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::planeobs {
namespace {

class SendRoute : public SendBeside<TraverseFixture> {
protected:
    // The file sent to "\My Documents\e2e.35", taken away for the next visit.
    std::string TakeSentFile() {
        const std::filesystem::path path = root() / "My Documents" / "e2e.35";
        std::string file = read_host(path);
        std::filesystem::remove(path);
        return file;
    }
};

TEST_F(SendRoute, RouteFormOfTheTraverseIsTheWorlds) {
    ASSERT_NO_FATAL_FAILURE(ObserveTraverse());
    const RouteSeen route = RunRoute();
    EXPECT_EQ(route.title, u"路線精度検査結果");
    ASSERT_FALSE(route.order.empty());
    ASSERT_NO_FATAL_FAILURE(EndObservationProgram());

    ASSERT_EQ(Send(1), u"送信が終了しました。");
    const std::string perStation = TakeSentFile();
    ASSERT_EQ(Send(1, 0, true), u"送信が終了しました。");
    const std::string routeForm = TakeSentFile();
    const std::vector<std::string> lines = SentLines(routeForm), stationLines = SentLines(perStation);
    ASSERT_GT(lines.size(), 13u) << routeForm;
    ASSERT_GT(stationLines.size(), 13u) << perStation;
    EXPECT_EQ(stationLines[0], "/HEAD,TUIKAI,3.3");
    EXPECT_EQ(lines[0], "/HEAD,ROUTECALC,3.3");

    // The route section: the order shown on the route screen, then start, backsight, arrival
    // and attachment with the coordinates of the list; per station it holds placeholders only.
    ASSERT_EQ(lines[4], "/ROUTECALC");
    ASSERT_EQ(stationLines[4], "/ROUTECALC");
    EXPECT_EQ(stationLines[7], ",,,");
    EXPECT_EQ(std::atoi(Fields(lines[7]).at(0).c_str()), std::atoi(to_utf8(route.order).c_str())) << lines[7];
    const std::array<int, 4> routePoints{1, 2, 7, 8};
    for (size_t k = 0; k < routePoints.size(); ++k) {
        const std::vector<std::string> f = Fields(lines[10 + k]);
        ASSERT_EQ(f.size(), 5u) << lines[10 + k];
        const Mark& m = MarkOf(routePoints[k]);
        EXPECT_EQ(std::atoi(f[0].c_str()), m.no) << lines[10 + k];
        EXPECT_NEAR(FieldNumber(f[2]), m.x, 0.0005) << lines[10 + k];
        EXPECT_NEAR(FieldNumber(f[3]), m.y, 0.0005) << lines[10 + k];
        EXPECT_NEAR(FieldNumber(f[4]), m.z, 0.0005) << lines[10 + k];
    }
    // The walk from 1 along the foresights meets every station in the order they were observed,
    // so the stations' sections are those of the per-station form, byte for byte.
    const size_t first = routeForm.find("/KIKAI"), firstPerStation = perStation.find("/KIKAI");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(firstPerStation, std::string::npos);
    EXPECT_EQ(routeForm.substr(first), perStation.substr(firstPerStation));

    // Station, backsight, foresight; the backsight and each target on both faces (face 1 in the
    // reverse order of face 0); the world's angles and distances from the station's mark, the
    // attachment 8 without distance.
    struct Expected {
        int station, backsight, foresight;
        std::vector<int> points;
    };
    const std::array<Expected, 3> expected{{
        {1, 2, 5, {2, 5, 3, 3, 5, 2}},
        {5, 1, 7, {1, 7, 7, 1}},
        {7, 5, 8, {5, 8, 8, 5}},
    }};
    const std::vector<SentStation> sent = ReadSent(routeForm);
    ASSERT_EQ(sent.size(), expected.size()) << routeForm;
    for (size_t i = 0; i < sent.size(); ++i) {
        const SentStation& st = sent[i];
        const Expected& e = expected[i];
        EXPECT_EQ(st.no, e.station) << i;
        EXPECT_EQ(st.backsight, e.backsight) << i;
        EXPECT_EQ(st.foresight, e.foresight) << i;
        EXPECT_NEAR(st.instrumentHeight, kInstrumentHeight, 0.0005) << i;
        ASSERT_EQ(st.sights.size(), e.points.size()) << "station " << st.no;
        const Mark& at = MarkOf(st.no);
        for (size_t k = 0; k < st.sights.size(); ++k) {
            const SentSight& s = st.sights[k];
            const std::string where = "station " + std::to_string(st.no) + " sight " + std::to_string(k);
            EXPECT_EQ(s.pointNo, e.points[k]) << where;
            EXPECT_EQ(s.face, k < st.sights.size() / 2 ? 0 : 1) << where;
            ExpectSightOfTheWorld(s, at.x, at.y, at.z + kInstrumentHeight, 0, where);
            // Face 0 carries the distances of both faces; the backsight and 8 have none.
            const bool measured = s.pointNo != e.backsight && s.pointNo != 8;
            EXPECT_EQ(s.face == 0 && measured, s.distances.at(0) != 0) << where;
        }
    }

    pcpeer::PeerThread peer(pcpeer::Protocol::block, {});
    write_host(root() / "ports.conf", "COM2=" + peer.near_end() + "\n");
    SetRsPort(u"COM2:");
    EXPECT_EQ(Send(0, 0, true), u"送信が終了しました。");
    peer.join();
    EXPECT_FALSE(peer.receiver().failed()) << peer.receiver().problem();
    EXPECT_TRUE(peer.receiver().done());
    EXPECT_EQ(peer.receiver().accepted(), routeForm);
}

} // namespace
} // namespace olza::planeobs
