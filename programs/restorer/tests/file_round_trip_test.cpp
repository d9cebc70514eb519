// The file round trip: work records stored, sent by the send program in the standard format to
// "\My Documents\*.35", the store wiped, recovered from the file; every record byte-identical to
// the stored one but for the fields the format does not carry (named beside each row's check).
// Plane observation goes through the real plane observation work record.

#include "programs/restorer/file_readers.h"
#include "programs/restorer/tests/file_fixture.h"

#include "programs/planeobs/tests/program_fixture.h"
#include "programs/planeobs/work_record.h"
#include "programs/planesend/send_loop.h"
#include "programs/planesend/send_settings.h"

#include "common/records/bound_records.h"
#include "common/records/grab_records.h"
#include "common/records/setobs_records.h"
#include "outside/charmap/charmap.h"
#include "platform/kernel/clock.h"

#include <algorithm>
#include <array>

namespace olza::restorer::test {
namespace {

// Stands in for the send program's list screen: a list of one ticked row, so one run of the send
// loop sends exactly one work record. It gives no window and ignores the progress calls, which
// lets the loop run without a screen.
class OneRecord : public planesend::SendLoopHost {
public:
    explicit OneRecord(int part) : m_part(part) {}
    int ItemCount() const override { return 1; }
    bool ItemTicked(int) const override { return true; }
    // The row text is the part number right-aligned in five characters: 31 becomes three blanks
    // and "31". The number must have at most five digits, because the subtraction is unsigned and
    // would wrap round for a longer one.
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

// The tests on this fixture keep one order: build the work record, take its tree with ReadPart,
// call SendAndWipe, run the recovery, compare. The tree has to be taken before the send, since
// SendAndWipe empties the store it is read from.
class FileRoundTrip : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        // SYSTEMTIME puts the day of the week before the day, so this is Monday 14 December 2026,
        // 08:00. A fixed start keeps the times written through the clock the same from run to run.
        ASSERT_TRUE(clock_set_wall(SYSTEMTIME{2026, 12, 1, 14, 8, 0, 0, 0}));
        std::filesystem::create_directories(root() / "My Documents");
        SetStrJkn(u"UsrKisyu", u"TS-9");
        SetStrJkn(u"KanName", u"YAMADA");
    }
    // Sends the work record with the send program (its program number, the kind's index in it,
    // per station or in route form) to the file, then wipes the store.
    std::u16string SendAndWipe(int program, int kindIndex, int part, int routeForm) {
        // The path is returned so that a test can pass the call straight to Run as an argument.
        // Arguments are evaluated before the function is entered, so the send and the wipe are
        // complete when the recovery starts.
        const std::u16string path = u"\\My Documents\\rt.35";
        planesend::SetProgramContext(program, u"");
        planesend::LoadSendSettings();
        // The choices a test depends on are set after the settings are loaded, so that loaded
        // values do not replace them.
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
        // The guard bounds the loop at 10000 steps. A send that never ends leaves the state at
        // "more" and fails the check below instead of hanging the test run.
        for (int guard = 0; s == planesend::LoopState::more && guard < 10000; ++guard)
            s = loop.Step();
        CharmapTCharToChar_Close();
        // These are EXPECT and not ASSERT because the function returns a value, and a fatal gtest
        // assertion needs a void function. A failed send therefore still goes on to the wipe and
        // the recovery.
        EXPECT_EQ(s, planesend::LoopState::finished) << loop.error();
        EXPECT_EQ(JDbReset(), 0);
        // An empty store here shows that whatever a test reads afterwards came from the file. The
        // point list is not reset, so the points a test added are still there during the recovery.
        EXPECT_EQ(JDbPart0cnt(), 0);
        return path;
    }
};

// The plane program's two stations: the second one's backsight is the first station.
int StorePlane(planeobs::WorkRecord& wr) {
    // Program number 31 is what the test looks for in the recovered record's info. The work record
    // is saved under its name first; the route, stations and sights are then written into it.
    wr.Open(31, u"平面観測", 0);
    EXPECT_EQ(wr.FirstSave(u"現場A"), 0);
    planeobs::RouteRecord route;
    route.order = 2;
    route.startPoint = 1;
    route.backsightPoint = 2;
    route.arrivalPoint = 3;
    route.attachPoint = 4;
    wr.WriteRouteRecord(route);
    // The members stand in the order in which they are handed to planeobs::Observation below; the
    // braces in the table rely on that order.
    struct Sight {
        int kind, face, point;
        double ha, va, sd1, sd2;
    };
    // The face-1 sights mirror those of face 0: the horizontal angle is turned by 180 (60.1230
    // against 240.1231, one unit off in the last place) and the vertical angles add up to 360 (88
    // and 272). Their distances are 0. The first station has both faces, the second has face 0
    // alone, so the two stations differ in length.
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
        // The station is read before it is changed, so the fields not set here keep what the
        // program itself gives them. The height depends on the index, 1.5 and then 2.5, so
        // exchanged stations would show in the comparison.
        wr.ReadStation(static_cast<int>(s), &st);
        st.stationPoint = points[s][0];
        st.instrumentHeight = 1.5 + static_cast<double>(s);
        st.temperature = 12.5;
        // The write returns the index plus one: 1 for station 0, 2 for station 1. The sights below
        // follow the same rule.
        EXPECT_EQ(wr.WriteStation(static_cast<int>(s), st), static_cast<int>(s + 1));
        // The station is made current and its observations are loaded before its sights are
        // written.
        wr.currentStation = static_cast<int>(s);
        EXPECT_EQ(wr.LoadStationObservations(static_cast<int>(s)), 0);
        for (size_t i = 0; i < stations[s].size(); ++i) {
            const Sight& o = stations[s][i];
            // The clock moves a minute before each sight and again after the station's end time.
            // In the first pass the first station's sights fall at 08:01 to 08:04 and those of the
            // second at 08:06 and 08:07, so the two end times differ.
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
        // Both stores are emptied in each pass. The work record recovered in the first pass would
        // otherwise still be there in the second, and the count of 1 and the reading of part 1
        // below would no longer hold.
        JDbReset();
        ASSERT_EQ(JZaReset(), 0);
        // Points 1 to 4 are the ones the route and the sights of StorePlane refer to; they are
        // added again because the reset above removed them.
        for (int p : {1, 2, 3, 4})
            ASSERT_GE(JZaAppendNoName(p, (u"P" + NumberText(p)).c_str()), 0);
        planeobs::WorkRecord wr;
        const int part = StorePlane(wr);
        const Tree stored = ReadPart(part);
        // The shape is checked before the send, so that two empty trees cannot pass as equal: two
        // stations, and under the first one set of four sights.
        ASSERT_EQ(stored.children.size(), 2u);
        ASSERT_EQ(stored.children[0].children.size(), 1u);
        ASSERT_EQ(stored.children[0].children[0].blocks.size(), 4u);
        // The record belongs to program 31 but is sent under number 33, where kind index 0 selects
        // it. The 0 given to Run below is a separate number, the reader's.
        const std::u16string path = SendAndWipe(33, 0, part, routeForm);
        EXPECT_EQ(Run(0, path), RecoveryState::finished);
        ASSERT_EQ(JDbPart0cnt(), 1);
        // The recovered record is read as part 1 whatever number it was stored under, because the
        // wipe left the store empty.
        const Tree rebuilt = ReadPart(1);
        EXPECT_EQ(Info(1).program, 31);
        // The root's records are found by their kind: the settings (0), and the route (1) only in
        // route form, since the per-station form carries no route ("in station form no route
        // record"); the program wrote its route before its settings, the recovery writes the
        // settings first.
        std::vector<Bytes> root;
        // The first four bytes of a block hold its kind. In per-station form the route block, kind
        // 1, is left out of the expected list; in route form both blocks stay.
        for (const Bytes& b : stored.blocks)
            if (routeForm == 1 || Get<int32_t>(b, 0) != 1)
                root.push_back(b);
        // Takes its list by value, so the trees keep their own order. Sorting by kind gives one
        // definite order as long as no kind occurs twice; std::sort does not keep the order of
        // equal elements.
        auto byKind = [](std::vector<Bytes> v) {
            std::sort(v.begin(), v.end(),
                      [](const Bytes& a, const Bytes& b) { return Get<int32_t>(a, 0) < Get<int32_t>(b, 0); });
            return v;
        };
        EXPECT_EQ(byKind(rebuilt.blocks), byKind(root));
        // The sizes are asserted before the loops index both trees side by side; a missing station
        // stops the test here instead of reading past the end.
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

// Hand-built work records of the kinds whose programs are not driven here.
class HandBuilt : public FileRoundTrip {
protected:
    // These are the points the control-point and spur records refer to. They are added once per
    // test, so a loop inside a test may reset the work records but has to leave the point list
    // alone.
    void SetUp() override {
        FileRoundTrip::SetUp();
        for (int p : {1, 10, 20, 21, 40})
            ASSERT_GE(JZaAppendNoName(p, (u"P" + NumberText(p)).c_str()), 0);
    }
    // Creates the work record, then looks up its root node, which Add and Child take as the place
    // to write. The part number must be free, so a test that loops resets the store first.
    static JDbNodeLoc Root(int part, const std::u16string& name, int program) {
        EXPECT_EQ(JDbPart0add(0, part, name.c_str(), program, u"", 1), 0);
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
        return root;
    }
    // Blocks are compared by index later, so the order of the Add calls matters. The size is in
    // bytes and must not exceed the record behind the pointer. A failed ASSERT here leaves Add
    // alone: the test carries on and is reported as failed.
    static void Add(const JDbNodeLoc& node, const void* record, int size) {
        int at = -1;
        ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &at, size, record), 0);
    }
    // The level follows from the parent: called on the root it gives a station node, called on
    // that node it gives the set that holds the sights.
    static JDbNodeLoc Child(const JDbNodeLoc& parent) {
        JDbNodeLoc child{};
        EXPECT_EQ(JDbNode0add(parent.part, parent.node, parent.slot, &child), 0);
        return child;
    }
    static records::StationRecord Station(int32_t kind, int point) {
        // The comparison is byte by byte, so the record starts zeroed and a field nobody sets has
        // a known value. The fields set below mostly differ from one another, so that exchanged
        // ones are noticed.
        auto st = Zeroed<records::StationRecord>();
        st.kind = kind;
        st.date[0] = 26, st.date[1] = 12, st.date[2] = 14;
        st.start[0] = 8, st.start[1] = 1, st.start[2] = 2;
        st.end[0] = 8, st.end[1] = 30, st.end[2] = 15;
        st.stationPoint = point;
        st.scale = 0.999912;
        st.elevation = 12.345;
        st.instrumentHeight = 1.5;
        st.temperature = 15.5;
        st.pressure = 1001.25;
        st.weather = 1;
        st.wind = 2;
        st.ppm = 3.5;
        st.carried = 7;
        return st;
    }
    static records::ObservationRecord SetSight(int32_t kind, int face, int point, double ha, double va,
                                               double sd1, double sd2, int seq) {
        auto r = Zeroed<records::ObservationRecord>();
        r.kind = kind;
        r.setIndex = static_cast<uint8_t>(face);
        r.pointNo = point;
        r.ha = ha;
        r.va = va;
        r.sd1 = sd1;
        r.sd2 = sd2;
        // The flag follows from the first distance: 100.0 gives 1, a distance of 0 gives 0. Target
        // height, remark and classes stay zero unless the caller sets them on the returned record.
        r.distanceFlag = sd1 > 0 ? 1 : 0;
        r.source = 9;
        r.sequence = seq;
        return r;
    }
    // Walks both trees together, blocks first and then children. Sizes are asserted before
    // anything is indexed, and a failed assertion ends the current call only, so the sibling nodes
    // are still compared. The nested traces show the path to the node that differs.
    static void ExpectSame(const Tree& rebuilt, const Tree& stored) {
        ASSERT_EQ(rebuilt.blocks.size(), stored.blocks.size());
        for (size_t b = 0; b < stored.blocks.size(); ++b) {
            const Bytes &x = rebuilt.blocks[b], &y = stored.blocks[b];
            ASSERT_EQ(x.size(), y.size()) << "block " << b;
            for (size_t i = 0; i < x.size(); ++i)
                if (x[i] != y[i]) {
                    // One failure per block is enough: the byte offset points to the field, and
                    // the bytes after it would only repeat the report.
                    ADD_FAILURE() << "block " << b << " differs first at byte " << i;
                    break;
                }
        }
        ASSERT_EQ(rebuilt.children.size(), stored.children.size());
        for (size_t i = 0; i < stored.children.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectSame(rebuilt.children[i], stored.children[i]);
        }
    }
};

TEST_F(HandBuilt, ControlPointRoute) {
    const JDbNodeLoc root = Root(6, u"CTRL", 350);
    auto c = Zeroed<records::RouteConditionsRecord>();
    const auto params = RouteClassParams(3); // accuracy class 2 of the first observation class
    // The nine parameter bytes go to offsets 4 to 12, behind the four bytes of the kind, so
    // setting the kind afterwards does not disturb them.
    std::memcpy(reinterpret_cast<uint8_t*>(&c) + 4, params->data(), 9);
    c.kind = records::kCtrlConditions;
    Add(root, &c, 104);
    auto route = Zeroed<records::RouteDefinitionRecord>();
    route.kind = records::kCtrlDefinition;
    route.order = 3;
    route.startPoint = 10;
    route.backsightPoint = 1;
    route.arrivalPoint = 20;
    route.attachPoint = 21;
    route.attachUsed = 1;
    Add(root, &route, 104);
    records::StationRecord st = Station(records::kCtrlStation, 10);
    st.ctrlEndFlag = 1;
    const JDbNodeLoc node = Child(root);
    Add(node, &st, 104);
    const JDbNodeLoc set = Child(node);
    // Kind 3 sights go to point 1, the route's backsight, and kind 4 to point 20, its arrival
    // point. The order is backsight and foresight on face 0, then foresight and backsight on face
    // 1, with running numbers 1 to 4. The face-1 sights have distances of their own here, and they
    // must come back unchanged.
    auto r1 = SetSight(3, 0, 1, 0.0, 90.0, 100.0, 100.001, 1);
    r1.targetHeight = 1.5;
    r1.prismConstant = -30;
    r1.signClass = 12;
    r1.materialClass = 3;
    // Copies two characters without a terminator; the rest of the remark is zero already because
    // the record was zeroed.
    std::u16string(u"BM").copy(r1.remark, 2);
    auto r2 = SetSight(4, 0, 20, 90.1530, 88.0, 250.25, 250.251, 2);
    r2.targetHeight = 1.4;
    auto r3 = SetSight(4, 1, 20, 270.1532, 272.0, 250.253, 250.254, 3);
    auto r4 = SetSight(3, 1, 1, 180.0001, 270.0, 100.002, 100.003, 4);
    for (const auto* r : {&r1, &r2, &r3, &r4})
        Add(set, r, 104);
    const Tree stored = ReadPart(6);
    EXPECT_EQ(Run(7, SendAndWipe(353, 0, 6, 1)), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 1);
    // ExpectSame looks at nodes and blocks alone, so the name has to be checked separately.
    EXPECT_EQ(Info(1).name, u"CTRL");
    ExpectSame(ReadPart(1), stored);
}

TEST_F(HandBuilt, SpurAndBoundaryPoints) {
    // Both programs share the station and the first two sights; 351 adds a sight on the second
    // face. The store is reset in each pass because the previous one leaves its recovered record
    // behind.
    for (const int program : {351, 352}) {
        SCOPED_TRACE(program);
        JDbReset();
        const JDbNodeLoc root = Root(4, u"SPUR", program);
        records::StationRecord st = Station(records::kSpurStation, 10);
        st.spurAccuracyClass = 2;
        st.spurEndFlag = 1;
        const JDbNodeLoc node = Child(root);
        Add(node, &st, 104);
        const JDbNodeLoc set = Child(node);
        auto r1 = SetSight(records::kSpurBacksight, 0, 1, 0.0, 90.0, 100.0, 100.001, 1);
        r1.targetHeight = 1.5;
        auto r2 = SetSight(records::kSpurPoint, 0, 40, 45.0, 89.0, 20.0, 20.001, 2);
        r2.pointType = 1;
        r2.signClass = 8;
        r2.materialClass = 5;
        std::u16string(u"KUI").copy(r2.remark, 3);
        Add(set, &r1, 104);
        Add(set, &r2, 104);
        if (program == 351) {
            auto r3 = SetSight(records::kSpurPoint, 1, 40, 225.0, 271.0, 20.002, 20.003, 3);
            Add(set, &r3, 104);
        }
        // The tree is not const here because the expected values are adjusted below. What was
        // stored and sent keeps its distances.
        Tree stored = ReadPart(4);
        if (program == 351) {
            // Not carried: a sight line of the second face holds zero distances and target
            // height (the format's distance line), so the face-1 sight comes back without them.
            Bytes& face1 = stored.children[0].children[0].blocks[2];
            // The fields are cleared by byte offset: eight bytes at 16, 48 and 56 and one at 24. A
            // change to the layout of the observation record means changing these offsets too.
            // Block 2 is the face-1 sight, which exists for program 351 alone.
            Put<double>(face1, 16, 0);
            face1[24] = 0;
            Put<double>(face1, 48, 0);
            Put<double>(face1, 56, 0);
        }
        // The send index is the program number less 350: 351 gives 1 and 352 gives 2, read back by
        // readers 8 and 9.
        EXPECT_EQ(Run(program == 351 ? 8 : 9, SendAndWipe(353, program - 350, 4, 0)),
                  RecoveryState::finished);
        ASSERT_EQ(JDbPart0cnt(), 1);
        EXPECT_EQ(Info(1).program, program);
        ExpectSame(ReadPart(1), stored);
    }
}

TEST_F(HandBuilt, CoordinateCollector) {
    const JDbNodeLoc root = Root(3, u"", 113);
    auto h = Zeroed<records::GrabHeader>();
    h.kind = records::kGrabKindHeader;
    h.stationNo = 10;
    h.backsightNo = 1;
    h.instrumentHeight = 1.45;
    const uint8_t stamp[9] = {26, 12, 14, 9, 5, 7, 10, 20, 30};
    // Fills startYear and the eight bytes after it in one copy, so it relies on those one-byte
    // fields lying next to each other in the order of the array.
    std::memcpy(&h.startYear, stamp, 9);
    Add(root, &h, 48);
    const JDbNodeLoc node = Child(root);
    // Every value that identifies a sight changes with the index: points 40, 41, 42 and distances
    // 12.345, 13.345, 14.345. A lost or exchanged sight is therefore noticed.
    for (int i = 0; i < 3; ++i) {
        auto r = Zeroed<records::GrabObservation>();
        r.kind = records::kGrabKindStored;
        r.pointNo = 40 + i;
        r.targetHeight = 1.5;
        r.horizontalAngle = std::array{10.1010, 20.2020, 30.3030}[static_cast<size_t>(i)];
        r.verticalAngle = 90.0;
        r.slopeDistance = 12.345 + i;
        r.recordMode = 1; // not carried: the reader writes 1
        r.prismConstant = -30;
        Add(node, &r, 48);
    }
    const Tree stored = ReadPart(3);
    EXPECT_EQ(Run(2, SendAndWipe(33, 2, 3, 0)), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).program, 113);
    ExpectSame(ReadPart(1), stored);
}

// Boundary distances, built by hand until the boundary program lands, sent in TENKEN: every
// value written with the decimals the format gives, so nothing is lost; a name of 12 characters,
// as the format pads it.
TEST_F(HandBuilt, BoundaryDistancesInTenken) {
    // The side records below hold the numbers 101 and 102; the names come from this list and go
    // into the file beside the numbers.
    JZaAppendNoName(101, u"K1");
    JZaAppendNoName(102, u"K2");
    const JDbNodeLoc root = Root(5, u"BOUNDARY-A12", 32);
    records::BoundRootBlock b{};
    b.conditions.meanElevation = 12.5;
    b.conditions.toleranceDivisor = 2000;
    b.conditions.expansionCoefficient = 0.0000116;
    b.conditions.constantCorrection = 1.25;
    Add(root, &b, sizeof b);
    const JDbNodeLoc node = Child(root);
    records::SideRecord tape{};
    tape.method = records::kSideTape;
    tape.pointA = 101;
    tape.pointB = 102;
    // The values are given by position: the elevations of the two points first, and the empty
    // braces leave one member at zero. Reordering the members would change the meaning without an
    // error.
    tape.tape = {12.345, 12.5, 20, {}, 25.123};
    records::SideRecord eccentric{};
    eccentric.method = records::kSideEccentric;
    eccentric.pointA = 101;
    eccentric.pointB = 102;
    eccentric.obs1 = {10.153, 90.0, 150.123, 150.125};
    eccentric.obs2 = {20.0, 89.5959, 160.0, 160.002};
    eccentric.obs3 = {3.0, 90.0, 3.0, 3.001};
    eccentric.stationHa = 45.3;
    // The two methods go into one node, tape first. The recovery has to keep that order, as the
    // blocks are compared by index.
    Add(node, &tape, sizeof tape);
    Add(node, &eccentric, sizeof eccentric);
    const Tree stored = ReadPart(5);
    EXPECT_EQ(Run(1, SendAndWipe(33, 1, 5, 0)), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).name, u"BOUNDARY-A12");
    ExpectSame(ReadPart(1), stored);
}

// A comma in a point's name goes out as a point: read back at commas, it would move the
// elevation after it.
TEST_F(HandBuilt, ACommaInAPointNameKeepsTheTenkenFieldsInPlace) {
    JZaAppendNoName(101, u"K1");
    // With the comma left in, a line such as 101,K1,12.345,102,K,2,12.500 would split into one
    // field too many, and the second elevation would be read as 2 instead of 12.5.
    JZaAppendNoName(102, u"K,2");
    const JDbNodeLoc root = Root(5, u"BOUNDARY-A12", 32);
    records::BoundRootBlock b{};
    Add(root, &b, sizeof b);
    records::SideRecord tape{};
    tape.method = records::kSideTape;
    tape.pointA = 101;
    tape.pointB = 102;
    tape.tape = {12.345, 12.5, 20, {}, 25.123};
    Add(Child(root), &tape, sizeof tape);
    const Tree stored = ReadPart(5);
    EXPECT_EQ(Run(1, SendAndWipe(33, 1, 5, 0)), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 1);
    // The record holds the point's number and not its name, so the altered name does not show
    // here; a shifted elevation would, as a differing byte in the tape block.
    ExpectSame(ReadPart(1), stored);
}

} // namespace
} // namespace olza::restorer::test
