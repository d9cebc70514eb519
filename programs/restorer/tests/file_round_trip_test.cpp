// The file round trip: work records stored, sent by the send program in the standard format to
// "\My Documents\*.35", the store wiped, recovered from the file; every record byte-identical to
// the stored one but for the fields the format does not carry (named beside each row's check).
// Plane observation goes through the real plane observation work record.

#include "programs/restorer/tests/file_fixture.h"

#include "programs/planeobs/tests/program_fixture.h"
#include "programs/planeobs/work_record.h"
#include "programs/planesend/send_loop.h"
#include "programs/planesend/send_settings.h"

#include "common/records/grab_records.h"
#include "common/records/setobs_records.h"
#include "outside/charmap/charmap.h"
#include "platform/kernel/clock.h"

#include <algorithm>

namespace olza::restorer::test {
namespace {

class OneRecord : public planesend::SendLoopHost {
public:
    explicit OneRecord(int part) : m_part(part) {}
    int ItemCount() const override { return 1; }
    bool ItemTicked(int) const override { return true; }
    std::u16string ItemText(int) const override {
        const std::string n = std::to_string(m_part);
        return std::u16string(5 - n.size(), u' ') + std::u16string(n.begin(), n.end());
    }
    HWND ProgressWindow() const override { return nullptr; }
    void TransferStarted() override {}
    void ShowRecordPart(int) override {}

private:
    int m_part;
};

class FileRoundTrip : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        ASSERT_TRUE(clock_set_wall(SYSTEMTIME{2026, 12, 1, 14, 8, 0, 0, 0}));
        std::filesystem::create_directories(root() / "My Documents");
        SetStrJkn(u"UsrKisyu", u"TS-9");
        SetStrJkn(u"KanName", u"YAMADA");
    }
    // Sends the work record with the send program (its program number, the kind's index in it,
    // per station or in route form) to the file, then wipes the store.
    std::u16string SendAndWipe(int program, int kindIndex, int part, int routeForm) {
        const std::u16string path = u"\\My Documents\\rt.35";
        planesend::SetProgramContext(program, u"");
        planesend::LoadSendSettings();
        planesend::SetSendKind(kindIndex);
        planesend::SetSendDevice(1);
        planesend::SetSendFormat(0);
        planesend::SetSendFileName(path.c_str());
        planesend::SetStationSendMode(routeForm);
        planesend::SetPartialRange(0, 0, 0);
        planesend::SetTypeFilterOn(0);
        OneRecord host(part);
        planesend::SendLoop loop(host);
        CharmapTCharToChar_Open();
        planesend::LoopState s = planesend::LoopState::more;
        for (int guard = 0; s == planesend::LoopState::more && guard < 10000; ++guard)
            s = loop.Step();
        CharmapTCharToChar_Close();
        EXPECT_EQ(s, planesend::LoopState::finished) << loop.error();
        EXPECT_EQ(JDbReset(), 0);
        EXPECT_EQ(JDbPart0cnt(), 0);
        return path;
    }
};

// The plane program's two stations: the second one's backsight is the first station.
int StorePlane(planeobs::WorkRecord& wr) {
    wr.Open(31, u"平面観測", 0);
    EXPECT_EQ(wr.FirstSave(u"現場A"), 0);
    planeobs::RouteRecord route;
    route.order = 2;
    route.startPoint = 1;
    route.backsightPoint = 2;
    route.arrivalPoint = 3;
    route.attachPoint = 4;
    wr.WriteRouteRecord(route);
    struct Sight {
        int kind, face, point;
        double ha, va, sd1, sd2;
    };
    const std::vector<std::vector<Sight>> stations = {
        {{3, 0, 2, 0.0, 90.0, 100.0, 100.001},
         {4, 0, 3, 60.1230, 88.0, 50.0, 50.002},
         {4, 1, 3, 240.1231, 272.0, 0, 0},
         {3, 1, 2, 180.0001, 270.0, 0, 0}},
        {{3, 0, 1, 0.0, 90.0, 80.0, 80.001}, {4, 0, 4, 33.3333, 91.0, 20.0, 20.0}},
    };
    const int points[2][2] = {{1, 2}, {3, 1}};
    for (size_t s = 0; s < stations.size(); ++s) {
        planeobs::StationRecord st;
        wr.ReadStation(static_cast<int>(s), &st);
        st.stationPoint = points[s][0];
        st.instrumentHeight = 1.5 + static_cast<double>(s);
        st.temperature = 12.5;
        EXPECT_EQ(wr.WriteStation(static_cast<int>(s), st), static_cast<int>(s + 1));
        wr.currentStation = static_cast<int>(s);
        EXPECT_EQ(wr.LoadStationObservations(static_cast<int>(s)), 0);
        for (size_t i = 0; i < stations[s].size(); ++i) {
            const Sight& o = stations[s][i];
            clock_advance(60'000);
            planeobs::ObservationRecord r =
                planeobs::Observation(o.kind, 0, o.face, o.point, o.ha, o.va, o.sd1, o.sd2);
            r.targetHeight = 1.6;
            EXPECT_EQ(wr.WriteObservation(static_cast<int>(s), static_cast<int>(i), r),
                      static_cast<int>(i + 1));
        }
        wr.WriteEndTime(static_cast<int>(s), false);
        clock_advance(60'000);
    }
    return wr.number;
}

TEST_F(FileRoundTrip, PlaneObservationByThePlaneProgramPerStationAndInRouteForm) {
    for (const int routeForm : {0, 1}) {
        SCOPED_TRACE(routeForm);
        JDbReset();
        for (int p : {1, 2, 3, 4})
            ASSERT_GE(JZaAppendNoName(p, (u"P" + NumberText(p)).c_str()), 0);
        planeobs::WorkRecord wr;
        const int part = StorePlane(wr);
        const Tree stored = ReadPart(part);
        ASSERT_EQ(stored.children.size(), 2u);
        ASSERT_EQ(stored.children[0].children.size(), 1u);
        ASSERT_EQ(stored.children[0].children[0].blocks.size(), 4u);
        const std::u16string path = SendAndWipe(33, 0, part, routeForm);
        EXPECT_EQ(Run(0, path), RecoveryState::finished);
        ASSERT_EQ(JDbPart0cnt(), 1);
        const Tree rebuilt = ReadPart(1);
        EXPECT_EQ(Info(1).program, 31);
        // The root's records are found by their kind: the settings (0), and the route (1) only in
        // route form, since the per-station form carries no route ("in station form no route
        // record"); the program wrote its route before its settings, the recovery writes the
        // settings first.
        std::vector<Bytes> root;
        for (const Bytes& b : stored.blocks)
            if (routeForm == 1 || Get<int32_t>(b, 0) != 1)
                root.push_back(b);
        auto byKind = [](std::vector<Bytes> v) {
            std::sort(v.begin(), v.end(),
                      [](const Bytes& a, const Bytes& b) { return Get<int32_t>(a, 0) < Get<int32_t>(b, 0); });
            return v;
        };
        EXPECT_EQ(byKind(rebuilt.blocks), byKind(root));
        ASSERT_EQ(rebuilt.children.size(), stored.children.size());
        for (size_t s = 0; s < stored.children.size(); ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(rebuilt.children[s].blocks, stored.children[s].blocks);
            ASSERT_EQ(rebuilt.children[s].children.size(), stored.children[s].children.size());
            for (size_t set = 0; set < stored.children[s].children.size(); ++set)
                EXPECT_EQ(rebuilt.children[s].children[set].blocks, stored.children[s].children[set].blocks);
        }
    }
}

} // namespace
} // namespace olza::restorer::test
