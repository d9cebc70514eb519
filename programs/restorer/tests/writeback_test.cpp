// The write-back of rebuilt records against the real store: part entries, trees and the bytes of
// every stored record, written out by hand; the limits; the boxes when the store refuses.

#include "programs/restorer/bound_writer.h"
#include "programs/restorer/ctrl_writer.h"
#include "programs/restorer/fix_writer.h"
#include "programs/restorer/grab_writer.h"
#include "programs/restorer/kin_writer.h"
#include "programs/restorer/plane_writer.h"
#include "programs/restorer/prof_writer.h"
#include "programs/restorer/spur_writer.h"
#include "programs/restorer/tests/store_tree.h"
#include "programs/restorer/xsec_writer.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace olza::restorer::test {
namespace {

using Writeback = StoreTest;

// A 96-byte plane sighting: kind, class, face step, point number, a marker byte at 79.
Bytes PlaneSight(int kind, int cls, int face, int point) {
    Bytes b = Zero(96);
    Put<int32_t>(b, 0, kind);
    b[4] = static_cast<uint8_t>(cls);
    b[5] = static_cast<uint8_t>(face);
    Put<int32_t>(b, 8, point);
    Put<double>(b, 32, 123.4530);
    // Byte 79 is the last of the 80 that are kept and byte 80 the first that is dropped, so the
    // two values show a copy that is one byte short as well as one that is too long.
    b[79] = 0x5A;
    b[80] = 0xEE; // beyond the 80 bytes taken: never stored
    return b;
}

// What a read gives back for a plane sighting: the block is still 96 bytes long, but bytes 80 to
// 95 are zero. The argument is taken by value, so the caller's buffer keeps its 0xEE.
Bytes Stored80(Bytes b) {
    std::fill(b.begin() + 80, b.end(), 0);
    return b;
}

// Creates one work record of each kind in a single run and checks it before any data is added, so
// the expected block and child counts are those Create itself writes. The part numbers used after
// the loop (6, 7, 9, 10) are positions in the case table; a case inserted or moved shifts them.
TEST_F(Writeback, PartEntryTitleAndValueOfEveryKind) {
    struct Case {
        const char* what;
        std::function<int(int*)> create;
        int program;
        std::u16string title;
        int value;
        size_t rootBlocks, children;
    };
    // Has to be set before the RTK record is created, because the header expected for part 7
    // starts with this 9.
    SetIntJkn(u"ZahyoKei", 9);
    const Bytes h96 = Zero(96), h40 = Zero(40);
    PlaneWriter plane;
    CtrlWriter ctrl;
    SpurWriter spur(351), boundary(352);
    ProfWriter prof;
    XsecWriter xsec;
    KinWriter rtk, vrs;
    FixWriter reference(true), fixed(false);
    BoundWriter bound;
    GrabWriter grab;
    // The last two numbers are the blocks at the root and the child nodes. The profile, for
    // example, stores its header as one root block and makes four lists below it, while a plane
    // record starts with neither.
    const Case cases[] = {
        {"plane", [&](int* p) { return plane.Create(p, u"復旧(12)"); }, 31, u"平面観測", 1, 0, 0},
        {"control", [&](int* p) { return ctrl.Create(p, u"復旧(12)"); }, 350, u"図根点観測", 2, 0, 0},
        {"spur", [&](int* p) { return spur.Create(p, u"復旧(12)"); }, 351, u"突出点観測", 2, 0, 0},
        {"boundary point", [&](int* p) { return boundary.Create(p, u"復旧(12)"); }, 352, u"筆界点観測", 2, 0,
         0},
        {"profile", [&](int* p) { return prof.Create(p, u"復旧(12)", h96.data()); }, 302, u"縦断観測", 1, 1,
         4},
        {"section", [&](int* p) { return xsec.Create(2026, 12, 14, 9, 30, 45.5, u"復旧(12)", p); }, 301,
         u"横断観測", 1, 1, 3},
        {"rtk", [&](int* p) { return rtk.Create(320, u"復旧(12)", p); }, 320, u"RTK観測", 2, 1, 2},
        {"vrs", [&](int* p) { return vrs.Create(330, u"復旧(12)", p); }, 330, u"VRS観測", 2, 1, 2},
        {"reference", [&](int* p) { return reference.Create(p, u"復旧(12)", 7); }, 360, u"基準座標観測", 1, 2,
         1},
        {"fixed", [&](int* p) { return fixed.Create(p, u"復旧(12)", 7); }, 360, u"定点観測", 1, 2, 1},
        {"distance", [&](int* p) { return bound.Create(p, u"復旧(12)"); }, 32, u"境界点間観測", 1, 0, 0},
        {"grab", [&](int* p) { return grab.Create(h40.data(), p, u"復旧(12)"); }, 113, u"座標コレクタ", 1, 1,
         1},
    };
    int expected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int part = 0;
        ASSERT_EQ(c.create(&part), 0);
        // The store was opened empty, so the first create gets number 1 and each later one the
        // next number, without gaps.
        EXPECT_EQ(part, expected++);
        const PartInfo info = Info(part);
        EXPECT_EQ(info.name, u"復旧(12)");
        EXPECT_EQ(info.program, c.program);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.value, c.value);
        // The part is still being built here. ReadPart, like Info before it, first has the current
        // run list what it built, otherwise the store would have no entry to read.
        const Tree t = ReadPart(part);
        EXPECT_EQ(t.blocks.size(), c.rootBlocks);
        EXPECT_EQ(t.children.size(), c.children);
    }
    EXPECT_TRUE(boxes.empty());
    // The RTK header: zone of the GNSS settings, four zero bytes, 500.
    Bytes h = Zero(12);
    // Zero(12) already supplies the four zero bytes at 4; the zone goes in at 0 and the 500 at 8.
    Put<int32_t>(h, 0, 9);
    Put<int32_t>(h, 8, 500);
    EXPECT_EQ(ReadPart(7).blocks[0], h);
    // Fixed point: the kind value, then the caller's value.
    EXPECT_EQ(ReadPart(9).blocks[0], (Bytes{0, 0, 0, 0}));
    // The reference writer stored kind 0 and the fixed one stores 2; both were given 7 by the
    // caller, which follows as a block of its own in little-endian order.
    EXPECT_EQ(ReadPart(10).blocks[0], (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(ReadPart(10).blocks[1], (Bytes{7, 0, 0, 0}));
    // The section header: distance, year, month, day, the two numbers and a zero, 16 bits each.
    Bytes x = Zero(24);
    Put<double>(x, 0, 45.5);
    // The five numbers land at 8, 10, 12, 14 and 16; for i = 3 the 9 goes to offset 14. The bytes
    // from 18 on stay zero.
    for (int i = 0; i < 5; ++i)
        Put<int16_t>(x, 8 + 2 * static_cast<size_t>(i),
                     std::array<int16_t, 5>{2026, 12, 14, 9, 30}[static_cast<size_t>(i)]);
    EXPECT_EQ(ReadPart(6).blocks[0], x);
}

// Thirteen UTF-16 units of a name are kept. The first name has fourteen and loses its closing
// bracket, and the third has exactly thirteen and stays whole. The second has twelve digits and a
// surrogate pair, so a cut after thirteen units would leave half a character; the whole pair goes
// and twelve units remain.
TEST_F(Writeback, NamesLongerThanTheStoreKeepsAreCutAtAWholeCharacter) {
    PlaneWriter w;
    int part = 0;
    const std::u16string cases[][2] = {
        {u"復旧(1234567890)", u"復旧(1234567890"},
        {u"123456789012\U0001F600", u"123456789012"}, // the pair would straddle the cut
        {u"1234567890123", u"1234567890123"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(w.Create(&part, c[0]), 0);
        EXPECT_EQ(Info(part).name, c[1]);
    }
}

// Follows a plane record from the settings down to the sightings: settings and route are blocks at
// the root, each station is a child of the root, each set a child of its station, and the
// sightings are blocks of their set.
TEST_F(Writeback, PlaneStationsSetsInOrderOfFirstUseAndKindsForced) {
    PlaneWriter w;
    const char16_t* names[12] = {u"Htuikai0", u"Vtuikai0", u"Dsetsuu0", u"Htuikai1",
                                 u"Vtuikai1", u"Dsetsuu1", u"Htuikai2", u"Vtuikai2",
                                 u"Dsetsuu2", u"Htuikai3", u"Vtuikai3", u"Dsetsuu3"};
    for (int i = 0; i < 12; ++i)
        SetIntJkn(names[i], 0x100 + i); // only the low byte is kept
    // Reads the twelve settings, so it has to come after they are set above. AddSettings later
    // writes them as bytes 4 to 15 in the order of the name table: horizontal, vertical and
    // distance entry of class 0, then those of class 1, and so on.
    w.LoadSettings();
    int part = 0;
    ASSERT_EQ(w.Create(&part, u"復旧(5)"), 0);
    ASSERT_EQ(w.AddSettings(), 0);
    Bytes route = Zero(96);
    // The route's first number is replaced on writing: 77 goes in and 1 is stored. The station
    // below gets the same treatment, with 9 going in and 2 coming out.
    Put<int32_t>(route, 0, 77);
    route[4] = 3;
    Put<int32_t>(route, 8, 5);
    Put<int32_t>(route, 24, 1);
    route[28] = 0xFF; // beyond the 28 bytes taken
    ASSERT_EQ(w.AddRoute(route.data()), 0);
    Bytes station = Zero(96);
    Put<int32_t>(station, 0, 9);
    Put<int32_t>(station, 16, 5);
    station[95] = 0x11;
    ASSERT_EQ(w.AddStation(station.data()), 0);
    w.ClearPairs();
    // Two face steps share a set: steps 0 and 1 belong to set 1, 2 and 3 to set 2, 4 and 5 to set
    // 3. Step 2 therefore opens set 2 before set 1 exists, and step 3 has to find that node again
    // after step 0 has opened another. Step 6 would need a fourth set; the call still returns 0.
    ASSERT_EQ(w.AddObservation(PlaneSight(3, 0, 2, 6).data()), 0); // set 2 first
    ASSERT_EQ(w.AddObservation(PlaneSight(4, 0, 0, 7).data()), 0);
    ASSERT_EQ(w.AddObservation(PlaneSight(4, 0, 3, 7).data()), 0);
    ASSERT_EQ(w.AddObservation(PlaneSight(4, 0, 6, 8).data()), 0); // no set 4: not written
    // A second station: its sights never go into the first station's set nodes.
    Put<int32_t>(station, 16, 6);
    ASSERT_EQ(w.AddStation(station.data()), 0);
    w.ClearPairs();
    // Step 5 belongs to set 3, yet its node becomes the first child of the second station, since a
    // set node is made when it is first needed and no empty ones are put before it.
    ASSERT_EQ(w.AddObservation(PlaneSight(4, 1, 5, 9).data()), 0);
    EXPECT_TRUE(boxes.empty());

    const Tree t = ReadPart(part);
    Bytes settings = Zero(96);
    for (size_t i = 0; i < 12; ++i)
        settings[4 + i] = static_cast<uint8_t>(i);
    // Built separately from the input, because two things differ in the stored block: the first
    // number is 1 instead of 77, and byte 28 is zero instead of 0xFF.
    Bytes routeStored = Zero(96);
    Put<int32_t>(routeStored, 0, 1);
    routeStored[4] = 3;
    Put<int32_t>(routeStored, 8, 5);
    Put<int32_t>(routeStored, 24, 1);
    ASSERT_EQ(t.blocks.size(), 2u);
    EXPECT_EQ(t.blocks[0], settings);
    EXPECT_EQ(t.blocks[1], routeStored);
    ASSERT_EQ(t.children.size(), 2u);
    const Tree& s1 = t.children[0];
    ASSERT_EQ(s1.blocks.size(), 1u);
    EXPECT_EQ(Get<int32_t>(s1.blocks[0], 0), 2);
    EXPECT_EQ(Get<int32_t>(s1.blocks[0], 16), 5);
    EXPECT_EQ(s1.blocks[0][95], 0x11);
    ASSERT_EQ(s1.children.size(), 2u);
    // The first child holds steps 2 and 3 and the second holds step 0, so the children follow the
    // order of first use and not the set numbers. Code that reads such a tree can't take the child
    // index for the set number.
    EXPECT_EQ(s1.children[0].blocks,
              (std::vector<Bytes>{Stored80(PlaneSight(3, 0, 2, 6)), Stored80(PlaneSight(4, 0, 3, 7))}));
    EXPECT_EQ(s1.children[1].blocks, (std::vector<Bytes>{Stored80(PlaneSight(4, 0, 0, 7))}));
    const Tree& s2 = t.children[1];
    ASSERT_EQ(s2.children.size(), 1u);
    EXPECT_EQ(s2.children[0].blocks, (std::vector<Bytes>{Stored80(PlaneSight(4, 1, 5, 9))}));
}

TEST_F(Writeback, PlaneEndOfStationWritesTimeAndFlag) {
    PlaneWriter w;
    int part = 0;
    ASSERT_EQ(w.Create(&part, u"復旧(5)"), 0);
    w.EndStation(1, 2, 3); // no station yet: nothing
    Bytes station = Zero(96);
    Put<int32_t>(station, 16, 5);
    ASSERT_EQ(w.AddStation(station.data()), 0);
    w.EndStation(14, 35, 0);
    // The station block as rewritten in place: hour at 10, minute at 11 and the end flag as a
    // 32-bit 1 at 88. The 2 at the start comes from AddStation, which was given a zero there; the
    // point number at 16 has to survive the rewrite.
    Bytes expected = Zero(96);
    Put<int32_t>(expected, 0, 2);
    expected[10] = 14;
    expected[11] = 35;
    Put<int32_t>(expected, 16, 5);
    Put<int32_t>(expected, 88, 1);
    EXPECT_EQ(ReadPart(part).children[0].blocks[0], expected);
}

// FinishStation looks at the classes of the foresights (kind 4). With more than one foresight it
// gives the backsights (kind 3) in both sets the class with the largest horizontal set count, and
// it leaves the foresights as they are.
TEST_F(Writeback, PlaneClassPassOfAStation) {
    struct Case {
        const char* what;
        std::vector<Bytes> set1, set2;
        int backsightClass; // every backsight afterwards; -1: unchanged
    };
    // In the second case the foresights have classes 0 and 2 with counts 2 and 3, so class 2 wins
    // and the backsights of class 0 and class 1 both become 2. In the third case classes 2 and 1
    // both count 3, and class 2 stays because it was sighted first.
    const Case cases[] = {
        {"one foresight changes nothing",
         {PlaneSight(3, 0, 0, 1), PlaneSight(4, 2, 0, 2)},
         {PlaneSight(3, 0, 2, 1)},
         -1},
        {"classes 0 and 2 with counts 2 and 3",
         {PlaneSight(3, 0, 0, 1), PlaneSight(4, 0, 0, 2), PlaneSight(4, 2, 0, 3)},
         {PlaneSight(3, 1, 2, 1), PlaneSight(4, 0, 2, 2)},
         2},
        {"a tie keeps the earlier class",
         {PlaneSight(3, 3, 0, 1), PlaneSight(4, 2, 0, 2), PlaneSight(4, 1, 0, 3)},
         {},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaneWriter w;
        // Horizontal sets per class: 2, 3, 3, 1.
        const uint8_t settings[12] = {2, 0, 0, 3, 0, 0, 3, 0, 0, 1, 0, 0};
        // The horizontal count of a class stands at three times the class number, here at bytes 0,
        // 3, 6 and 9; the other entries are zero.
        w.SetSettings(settings);
        int part = 0;
        ASSERT_EQ(w.Create(&part, u"P"), 0);
        ASSERT_EQ(w.AddStation(Zero(96).data()), 0);
        w.ClearPairs();
        for (const Bytes& b : c.set1)
            ASSERT_EQ(w.AddObservation(b.data()), 0);
        for (const Bytes& b : c.set2)
            ASSERT_EQ(w.AddObservation(b.data()), 0);
        w.FinishStation();
        const Tree t = ReadPart(part);
        std::vector<Bytes> all;
        // The set nodes are read one after the other. Since set 1 is written completely before set
        // 2, this gives the sightings in the order they were added, and they can be compared by
        // index with the two input lists joined.
        for (const Tree& set : t.children[0].children)
            all.insert(all.end(), set.blocks.begin(), set.blocks.end());
        std::vector<Bytes> given = c.set1;
        given.insert(given.end(), c.set2.begin(), c.set2.end());
        ASSERT_EQ(all.size(), given.size());
        for (size_t i = 0; i < all.size(); ++i) {
            Bytes want = Stored80(given[i]);
            // The class at byte 4 is the one byte of a sighting that may change, and only in a
            // backsight. The rest of the block is compared as it was given, so a rewrite that
            // touched anything else would fail here.
            if (c.backsightClass >= 0 && Get<int32_t>(want, 0) == 3)
                want[4] = static_cast<uint8_t>(c.backsightClass);
            EXPECT_EQ(all[i], want) << i;
        }
    }
}

// A pair is kept under kind, face and point number and carries two values; FindPair returns 0 when
// it has filled them in and 1 when no entry matches. The list has to grow with the entries, so the
// 400 kept here all stay findable.
TEST_F(Writeback, FacePairsOldestFirstAndPastTheDeviceTable) {
    PlaneWriter plane;
    // Each point gets face 0 from an even i and face 1 from the odd i after it. Point 10 with face
    // 1 is thus i = 1, and the last entry, i = 399, is point 10 + 199 = 209 with face 1 and the
    // values 399 and -399.
    for (int i = 0; i < 400; ++i)
        plane.KeepPair(4, i % 2, 10 + i / 2, i, -i);
    double a = 0, b = 0;
    ASSERT_EQ(plane.FindPair(4, 1, 10, &a, &b), 0);
    EXPECT_EQ(a, 1);
    plane.KeepPair(4, 1, 10, 99, 99); // a later equal entry loses
    ASSERT_EQ(plane.FindPair(4, 1, 10, &a, &b), 0);
    EXPECT_EQ(a, 1);
    ASSERT_EQ(plane.FindPair(4, 1, 209, &a, &b), 0); // the 400th entry
    EXPECT_EQ(b, -399);
    EXPECT_EQ(plane.FindPair(3, 1, 10, &a, &b), 1);
    plane.ClearPairs();
    EXPECT_EQ(plane.FindPair(4, 1, 10, &a, &b), 1);

    CtrlWriter ctrl;
    for (int i = 0; i < 30; ++i)
        ctrl.KeepPair(3, 100 + i, i, 2 * i);
    // The control writer's key has no face, just kind and point number. Point 129 was kept at i =
    // 29, so the second value is 58; the same point under kind 4 is a different key and isn't
    // found.
    ASSERT_EQ(ctrl.FindPair(3, 129, &a, &b), 0);
    EXPECT_EQ(b, 58);
    EXPECT_EQ(ctrl.FindPair(4, 129, &a, &b), 1);
}

// The control point record has the shape of the plane record with other measures: blocks of 104
// bytes, the face step at byte 4 instead of 5, two sets at the most, and sightings stored at their
// full length, which the marker at byte 103 proves.
TEST_F(Writeback, ControlPointTree) {
    CtrlWriter w;
    int part = 0;
    ASSERT_EQ(w.Create(&part, u"路線A"), 0);
    const int32_t cls[4] = {0, 0x03020100, 5, 6};
    ASSERT_EQ(w.AddClass(cls), 0);
    Bytes route = Zero(104);
    Put<int32_t>(route, 0, 1);
    Put<int32_t>(route, 28, 1);
    route[32] = 0xFF; // beyond the 32 bytes taken
    ASSERT_EQ(w.AddRoute(route.data()), 0);
    Bytes station = Zero(104);
    Put<int32_t>(station, 16, 21);
    station[100] = 0xAB; // beyond the 96 bytes taken
    ASSERT_EQ(w.AddStation(station.data()), 0);
    w.ClearPairs();
    auto sight = [](int kind, int face, int point) {
        Bytes b = Zero(104);
        Put<int32_t>(b, 0, kind);
        b[4] = static_cast<uint8_t>(face);
        Put<int32_t>(b, 8, point);
        b[103] = 0x33;
        return b;
    };
    // Step 3 belongs to set 2 and step 0 to set 1, so the first child of the station is set 2.
    // Step 4 would open a third set; it is passed over, and the call reports success.
    ASSERT_EQ(w.AddObservation(sight(3, 3, 1).data()), 0);
    ASSERT_EQ(w.AddObservation(sight(4, 0, 2).data()), 0);
    ASSERT_EQ(w.AddObservation(sight(4, 4, 2).data()), 0); // no third set: not written
    w.EndStation(10, 20, 30);
    const Tree t = ReadPart(part);
    Bytes c = Zero(104);
    std::memcpy(c.data(), cls, 16);
    // The input buffer becomes the expected one: its start already matches what is stored, and
    // only the byte past the cut has to be cleared.
    route[32] = 0;
    EXPECT_EQ(t.blocks, (std::vector<Bytes>{c, route}));
    // The station was given a zero at the start and is stored as kind 2. Hour, minute and second
    // go to bytes 10 to 12 and the end flag to 88; byte 100 of the input, past the 96 taken, reads
    // back as zero.
    Bytes st = Zero(104);
    Put<int32_t>(st, 0, 2);
    st[10] = 10;
    st[11] = 20;
    st[12] = 30;
    Put<int32_t>(st, 16, 21);
    Put<int32_t>(st, 88, 1);
    ASSERT_EQ(t.children.size(), 1u);
    EXPECT_EQ(t.children[0].blocks[0], st);
    ASSERT_EQ(t.children[0].children.size(), 2u);
    EXPECT_EQ(t.children[0].children[0].blocks, (std::vector<Bytes>{sight(3, 3, 1)}));
    EXPECT_EQ(t.children[0].children[1].blocks, (std::vector<Bytes>{sight(4, 0, 2)}));
}

// A spur station keeps all its sightings in one set node, whatever their number. The end flag
// stands at 92 here, four bytes after its place in the plane and control records, so the rewrites
// can't share one offset.
TEST_F(Writeback, SpurStationOneSetAndEndFlagAt92) {
    SpurWriter w(352);
    int part = 0;
    ASSERT_EQ(w.Create(&part, u"復旧(3)"), 0);
    Bytes sight = Zero(104);
    Put<int32_t>(sight, 0, 2);
    sight[103] = 7;
    ASSERT_EQ(w.AddObservation(sight.data()), 0); // before a station: skipped
    Bytes station = Zero(104);
    Put<int32_t>(station, 0, 5);
    Put<int32_t>(station, 16, 3);
    ASSERT_EQ(w.AddStation(station.data()), 0);
    w.ClearSet();
    ASSERT_EQ(w.AddObservation(sight.data()), 0);
    ASSERT_EQ(w.AddObservation(sight.data()), 0);
    w.EndStation(8, 9, 0);
    // Byte 0 was 5 in the station handed in and is 0 in the stored one. The sightings keep the 2
    // they came with, as the last comparison shows.
    Bytes st = Zero(104);
    st[10] = 8;
    st[11] = 9;
    Put<int32_t>(st, 16, 3);
    Put<int32_t>(st, 92, 1);
    const Tree t = ReadPart(part);
    ASSERT_EQ(t.children.size(), 1u);
    EXPECT_EQ(t.children[0].blocks[0], st);
    ASSERT_EQ(t.children[0].children.size(), 1u);
    EXPECT_EQ(t.children[0].children[0].blocks, (std::vector<Bytes>{sight, sight}));
}

// Create makes four lists below the root; direction 1 uses the first and direction 2 the second.
// AddRun opens a new node in the list of its direction, and observations go to the run opened
// last, provided they name the same direction.
TEST_F(Writeback, ProfileRunsByDirectionAndTheOtherDirectionDropped) {
    ProfWriter w;
    int part = 0;
    Bytes head = Zero(96);
    head[0] = 2;
    Put<double>(head, 32, 12.5);
    ASSERT_EQ(w.Create(&part, u"縦断A", head.data()), 0);
    EXPECT_EQ(w.AddObservation(1, Zero(120).data()), 0); // no run yet
    Bytes run = Zero(120);
    Put<int32_t>(run, 0, 0);
    run[4] = 1;
    run[71] = 0x44;
    run[100] = 0x99; // beyond the 72 bytes taken
    ASSERT_EQ(w.AddRun(1, run.data()), 0);
    Bytes obs = Zero(120);
    Put<int32_t>(obs, 0, 1);
    obs[119] = 0x55;
    ASSERT_EQ(w.AddObservation(1, obs.data()), 0);
    ASSERT_EQ(w.AddObservation(2, obs.data()), 0); // other direction: dropped
    ASSERT_EQ(w.AddRun(2, run.data()), 0);
    ASSERT_EQ(w.AddObservation(2, obs.data()), 0);
    ASSERT_EQ(w.AddObservation(1, obs.data()), 0); // dropped
    const Tree t = ReadPart(part);
    EXPECT_EQ(t.blocks, (std::vector<Bytes>{head}));
    ASSERT_EQ(t.children.size(), 4u);
    run[100] = 0;
    // Both lists end up alike: one run node with the run block and a single observation. Each
    // direction was offered two observations, and the one that came while the other direction's
    // run was open was dropped with result 0.
    for (int dir = 0; dir < 2; ++dir) {
        ASSERT_EQ(t.children[static_cast<size_t>(dir)].children.size(), 1u);
        EXPECT_EQ(t.children[static_cast<size_t>(dir)].children[0].blocks, (std::vector<Bytes>{run, obs}));
    }
    EXPECT_TRUE(t.children[2].children.empty() && t.children[3].children.empty());
    // Clearing takes a direction as well: the runs in the first list go, and the run in the second
    // has to stay.
    EXPECT_EQ(w.ClearRuns(1), 0);
    EXPECT_TRUE(ReadPart(part).children[0].children.empty());
    EXPECT_EQ(ReadPart(part).children[1].children.size(), 1u);
}

// A section is found by the name at its start. The second CL overwrites the first one's block, so
// it stays ahead of L1 with the new distance 7. CL1 begins with CL but is a name of its own, so
// the comparison has to cover the whole name.
TEST_F(Writeback, SectionReplacedInPlaceNewNameAppended) {
    XsecWriter w;
    int part = 0;
    ASSERT_EQ(w.Create(2026, 1, 2, 3, 4, 20.0, u"No.1", &part), 0);
    auto section = [](const std::u16string& name, double d) {
        Bytes b = Zero(120);
        PutText(b, 0, name);
        Put<double>(b, 16, d);
        return b;
    };
    ASSERT_EQ(w.PutSection(section(u"CL", 0).data()), 0);
    ASSERT_EQ(w.PutSection(section(u"L1", 5).data()), 0);
    ASSERT_EQ(w.PutSection(section(u"CL", 7).data()), 0);
    ASSERT_EQ(w.PutSection(section(u"CL1", 9).data()), 0);
    EXPECT_EQ(ReadPart(part).children[0].blocks,
              (std::vector<Bytes>{section(u"CL", 7), section(u"L1", 5), section(u"CL1", 9)}));
    Bytes setup = Zero(104), obs = Zero(104);
    Put<int32_t>(obs, 0, 1);
    setup[103] = 1;
    obs[103] = 2;
    ASSERT_EQ(w.AddPoint(1, obs.data()), 0); // no set-up yet: skipped
    // Kind 0 is a set-up and opens a new node in the third list; kind 1 is added to the node
    // opened last. Two set-ups with one observation between them therefore give one node of two
    // blocks and one of a single block.
    ASSERT_EQ(w.AddPoint(0, setup.data()), 0);
    ASSERT_EQ(w.AddPoint(1, obs.data()), 0);
    ASSERT_EQ(w.AddPoint(0, setup.data()), 0);
    const Tree t = ReadPart(part);
    EXPECT_TRUE(t.children[1].blocks.empty());
    ASSERT_EQ(t.children[2].children.size(), 2u);
    EXPECT_EQ(t.children[2].children[0].blocks, (std::vector<Bytes>{setup, obs}));
    EXPECT_EQ(t.children[2].children[1].blocks, (std::vector<Bytes>{setup}));
}

// Tests the two limits, ten bases for a work record and 500 observations for a base, and that
// reaching one gives kKinLimit without a box and without a change to what is stored.
TEST_F(Writeback, KinBaseKeysAndLimits) {
    SetIntJkn(u"ZahyoKei", 9);
    KinWriter w;
    w.Reset();
    int part = 0;
    ASSERT_EQ(w.Create(320, u"101", &part), 0);
    auto base = [](int number) {
        Bytes b = Zero(40);
        Put<int32_t>(b, 0, number);
        b[39] = 0x66;
        return b;
    };
    Bytes obs = Zero(208);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(w.SelectBase(base(100 + i).data()), 0);
    EXPECT_EQ(w.SelectBase(base(200).data()), kKinLimit);
    // Selecting a known base again adds nothing to the base list and doesn't count against the
    // limit; it makes that base the target of the observations that follow.
    ASSERT_EQ(w.SelectBase(base(103).data()), 0); // seen: its own node again
    Put<int16_t>(obs, 0, 1);
    ASSERT_EQ(w.AddObservation(obs.data()), 0);
    Bytes point = Zero(184);
    point[183] = 1;
    ASSERT_EQ(w.AddPoint(point.data()), 0);
    point[183] = 2;
    ASSERT_EQ(w.PutPoint(point.data()), 0);
    const Tree t = ReadPart(part);
    // The first child lists the bases, the second the points, and the base nodes follow in order
    // of selection. Base 103 was the fourth selected, so its block has index 3 in the list and its
    // node is child 2 + 3 = 5.
    ASSERT_EQ(t.children.size(), 12u); // two lists and ten base nodes
    ASSERT_EQ(t.children[0].blocks.size(), 10u);
    EXPECT_EQ(t.children[0].blocks[3], base(103));
    // A single block with the marker 2: PutPoint replaced the point that AddPoint had stored and
    // did not add another.
    EXPECT_EQ(t.children[1].blocks, (std::vector<Bytes>{point}));
    EXPECT_EQ(t.children[5].blocks, (std::vector<Bytes>{Bytes{103, 0, 0, 0}, obs}));
    for (int i = 1; i < 500; ++i)
        ASSERT_EQ(w.AddObservation(obs.data()), 0) << i;
    EXPECT_EQ(w.AddObservation(obs.data()), kKinLimit);
    EXPECT_EQ(ReadPart(part).children[5].blocks.size(), 501u); // the key and 500
    // A reset lets the next work record count again.
    w.Reset();
    ASSERT_EQ(w.Create(330, u"102", &part), 0);
    ASSERT_EQ(w.SelectBase(base(1).data()), 0);
    EXPECT_EQ(w.AddObservation(obs.data()), 0);
    EXPECT_TRUE(boxes.empty());
}

// The writer keeps a map from point number to stored block. An observation with byte 136 set
// replaces the block of its point, and without it a new block is added; an update for a point that
// isn't in the map stores nothing and still returns 0.
TEST_F(Writeback, FixedPointMapUpdatesInPlace) {
    FixWriter w(false);
    int part = 0;
    ASSERT_EQ(w.Create(&part, u"復旧(1)", 2), 0);
    Bytes header = Zero(92);
    Put<int32_t>(header, 0, 2);
    Put<int32_t>(header, 12, 1);
    header[91] = 9;
    ASSERT_EQ(w.AddHeader(header.data()), 0);
    Bytes back = Zero(240);
    back[239] = 1;
    ASSERT_EQ(w.AddRootRecord(back.data()), 0);
    auto obs = [](int point, int update, int marker) {
        Bytes b = Zero(240);
        Put<int32_t>(b, 4, point);
        b[136] = static_cast<uint8_t>(update);
        b[239] = static_cast<uint8_t>(marker);
        return b;
    };
    ASSERT_EQ(w.PutObservation(obs(5, 1, 1).data()), 0); // no point yet: nothing
    // Points 1 to 950 are added in order, so the block index is the point number less one: point
    // 940 is at 939 and point 2 at 1. The updates must neither move a block nor change the count
    // of 950.
    for (int p = 1; p <= 950; ++p)
        ASSERT_EQ(w.PutObservation(obs(p, 0, 0).data()), 0);
    ASSERT_EQ(w.PutObservation(obs(940, 1, 7).data()), 0); // past the device's 900 entries
    ASSERT_EQ(w.PutObservation(obs(2, 1, 8).data()), 0);
    const Tree t = ReadPart(part);
    // The root holds five blocks: the two that Create writes, the 92-byte header split into 12 and
    // 80 bytes, and the 240-byte record added after it.
    ASSERT_EQ(t.blocks.size(), 5u);
    EXPECT_EQ(t.blocks[2], Bytes(header.begin(), header.begin() + 12));
    EXPECT_EQ(t.blocks[3], Bytes(header.begin() + 12, header.end()));
    EXPECT_EQ(t.blocks[4], back);
    ASSERT_EQ(t.children[0].blocks.size(), 950u);
    EXPECT_EQ(t.children[0].blocks[939], obs(940, 1, 7));
    EXPECT_EQ(t.children[0].blocks[1], obs(2, 1, 8));
    // A new header empties the map: the update finds nothing.
    ASSERT_EQ(w.AddHeader(header.data()), 0);
    ASSERT_EQ(w.PutObservation(obs(3, 1, 9).data()), 0);
    // Point 3 still has the block it was first stored with, marker 0, although the update with
    // marker 9 returned 0.
    EXPECT_EQ(ReadPart(part).children[0].blocks[2], obs(3, 0, 0));
}

// In the distance record each group is a root block with a child node of its own, and observations
// go to the group opened last. The collector has one list of observations, which takes 900 of
// them; one more gives kGrabFull and shows no box.
TEST_F(Writeback, BoundaryDistanceGroupsAndCollectorLimits) {
    BoundWriter b;
    int part = 0;
    ASSERT_EQ(b.Create(&part, u"境界点間復旧"), 0);
    Bytes cond = Zero(120);
    Put<int32_t>(cond, 0, 3);
    Put<double>(cond, 16, 1.0);
    cond[55] = 1;
    cond[56] = 0xFF; // beyond the 56 bytes taken
    ASSERT_EQ(b.AddGroup(cond.data()), 0);
    Bytes side = Zero(120);
    Put<int32_t>(side, 0, 4);
    ASSERT_EQ(b.AddObservation(side.data()), 0);
    ASSERT_EQ(b.AddGroup(cond.data()), 0);
    const Tree t = ReadPart(part);
    // The condition's first number is 3 on input and 0 in the store, in both groups. The second
    // group has no observations, but its child node is there all the same, so root blocks and
    // children keep the same index.
    Put<int32_t>(cond, 0, 0);
    cond[56] = 0;
    EXPECT_EQ(t.blocks, (std::vector<Bytes>{cond, cond}));
    ASSERT_EQ(t.children.size(), 2u);
    EXPECT_EQ(t.children[0].blocks, (std::vector<Bytes>{side}));

    GrabWriter g;
    Bytes head = Zero(48);
    Put<int32_t>(head, 4, 8);
    head[40] = 0xFF; // beyond the 40 bytes taken
    ASSERT_EQ(g.Create(head.data(), &part, u"復旧(8)"), 0);
    Bytes o = Zero(48);
    Put<int32_t>(o, 0, 1);
    for (int i = 0; i < 900; ++i)
        ASSERT_EQ(g.AddObservation(o.data()), 0);
    EXPECT_EQ(g.AddObservation(o.data()), kGrabFull);
    g.End(11, 12, 13);
    g.End(1, 1, 1); // already stamped: unchanged
    // The stamped header has hour, minute and second at bytes 31 to 33. They come from the first
    // End call; the second one finds them set and changes nothing.
    head[40] = 0;
    head[31] = 11;
    head[32] = 12;
    head[33] = 13;
    const Tree gt = ReadPart(part);
    EXPECT_EQ(gt.blocks, (std::vector<Bytes>{head}));
    EXPECT_EQ(gt.children[0].blocks.size(), 900u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Writeback, EndOfStationRewritesOnlyTheRightKind) {
    GrabWriter g;
    Bytes head = Zero(48);
    Put<int32_t>(head, 0, 2); // not a stored header
    int part = 0;
    ASSERT_EQ(g.Create(head.data(), &part, u"G"), 0);
    g.End(5, 6, 7);
    // The header of the test above begins with 0 and gets its time; this one begins with 2, so
    // bytes 31 to 33 have to stay zero.
    EXPECT_EQ(ReadPart(part).blocks[0], head);
}

// Part numbers run from 1 to 999. All of them are taken directly in the store, so both creates
// have to return 1 and show the same text, the plane writer in the formkit style and the distance
// writer in the platform style.
TEST_F(Writeback, NoFreePartNumberReportsTheCreateBox) {
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"x", 31, u"t", 1), 0);
    PlaneWriter plane;
    BoundWriter bound;
    int part = 0;
    EXPECT_EQ(plane.Create(&part, u"P"), 1);
    EXPECT_EQ(bound.Create(&part, u"B"), 1);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{kCreateBox, kCreateBox}));
    EXPECT_EQ(styles, (std::vector<BoxStyle>{BoxStyle::formkit, BoxStyle::platform}));
}

// The Nth store write fails: the operation that met it reports the box and a failure, and the
// operations before it stay in the store. The end-of-station rewrites report theirs too.
TEST_F(Writeback, EveryRefusedWriteIsReported) {
    SetIntJkn(u"ZahyoKei", 9);
    // Each case supplies a function that makes its steps anew, because a writer that has met a
    // failed write carries its state along. The writer, the buffer and the part number are held by
    // shared pointers, since the steps run after that function has returned.
    struct Case {
        const char* what;
        std::function<std::vector<std::function<int()>>()> steps;
        bool boxes = true;
    };
    auto zero = [](size_t n) { return std::make_shared<Bytes>(Zero(n)); };
    const Case cases[] = {
        {"plane",
         [&] {
             auto w = std::make_shared<PlaneWriter>();
             auto b = zero(96);
             auto p = std::make_shared<int>();
             // Both sightings are all zero and so belong to the same set: the first finds no set
             // node yet and the second finds one, which puts both ways through AddObservation
             // under the failing write.
             return std::vector<std::function<int()>>{
                 [=] { return w->Create(p.get(), u"P"); },     [=] { return w->AddSettings(); },
                 [=] { return w->AddRoute(b->data()); },       [=] { return w->AddStation(b->data()); },
                 [=] { return w->AddObservation(b->data()); }, [=] { return w->AddObservation(b->data()); },
                 [=] { return w->EndStation(1, 2, 3); }};
         }},
        {"control",
         [&] {
             auto w = std::make_shared<CtrlWriter>();
             auto b = zero(104);
             auto p = std::make_shared<int>();
             return std::vector<std::function<int()>>{[=] { return w->Create(p.get(), u"C"); },
                                                      [=] {
                                                          const int32_t v[4] = {};
                                                          return w->AddClass(v);
                                                      },
                                                      [=] { return w->AddRoute(b->data()); },
                                                      [=] { return w->AddStation(b->data()); },
                                                      [=] { return w->AddObservation(b->data()); },
                                                      [=] { return w->EndStation(1, 2, 3); }};
         }},
        {"spur",
         [&] {
             auto w = std::make_shared<SpurWriter>(351);
             auto b = zero(104);
             auto p = std::make_shared<int>();
             return std::vector<std::function<int()>>{
                 [=] { return w->Create(p.get(), u"S"); }, [=] { return w->AddStation(b->data()); },
                 [=] { return w->AddObservation(b->data()); }, [=] { return w->EndStation(1, 2, 3); }};
         }},
        {"profile",
         [&] {
             auto w = std::make_shared<ProfWriter>();
             auto b = zero(120);
             auto p = std::make_shared<int>();
             return std::vector<std::function<int()>>{[=] { return w->Create(p.get(), u"R", b->data()); },
                                                      [=] { return w->AddRun(1, b->data()); },
                                                      [=] { return w->AddObservation(1, b->data()); }};
         }},
        {"section",
         [&] {
             auto w = std::make_shared<XsecWriter>();
             auto b = zero(120);
             auto p = std::make_shared<int>();
             return std::vector<std::function<int()>>{
                 [=] { return w->Create(1, 2, 3, 4, 5, 6.0, u"X", p.get()); },
                 [=] { return w->PutSection(b->data()); }, [=] { return w->AddPoint(0, b->data()); },
                 [=] { return w->AddPoint(1, b->data()); }};
         }},
        {"fixed",
         [&] {
             auto w = std::make_shared<FixWriter>(true);
             auto b = zero(240);
             auto p = std::make_shared<int>();
             return std::vector<std::function<int()>>{
                 [=] { return w->Create(p.get(), u"F", 0); }, [=] { return w->AddHeader(b->data()); },
                 [=] { return w->AddRootRecord(b->data()); }, [=] { return w->PutObservation(b->data()); }};
         }},
        {"distance",
         [&] {
             auto w = std::make_shared<BoundWriter>();
             auto b = zero(120);
             auto p = std::make_shared<int>();
             return std::vector<std::function<int()>>{[=] { return w->Create(p.get(), u"B"); },
                                                      [=] { return w->AddGroup(b->data()); },
                                                      [=] { return w->AddObservation(b->data()); }};
         }},
        {"collector",
         [&] {
             auto w = std::make_shared<GrabWriter>();
             auto b = zero(48);
             auto p = std::make_shared<int>();
             return std::vector<std::function<int()>>{[=] { return w->Create(b->data(), p.get(), u"G"); },
                                                      [=] { return w->AddObservation(b->data()); },
                                                      [=] { return w->End(1, 2, 3); }};
         }},
        {"rtk (the store's result, no box)",
         [&] {
             auto w = std::make_shared<KinWriter>();
             auto p = std::make_shared<int>();
             auto b = zero(208);
             return std::vector<std::function<int()>>{
                 [=] { return w->Create(320, u"K", p.get()); }, [=] { return w->SelectBase(b->data()); },
                 [=] { return w->AddPoint(b->data()); }, [=] { return w->AddObservation(b->data()); }};
         },
         false},
    };
    for (const Case& c : cases) {
        // Lets write 1 fail, then write 2, and so on, with new steps each time. There is no fixed
        // upper bound: the loop ends when a pass makes fewer than n writes, so writes added to a
        // writer later are covered without a change here.
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.what) + " write " + std::to_string(n));
            boxes.clear();
            FailWrite(n);
            int failed = -1;
            const auto steps = c.steps();
            for (size_t i = 0; i < steps.size() && failed < 0; ++i)
                if (steps[i]() != 0)
                    failed = static_cast<int>(i);
            // The count has to be read before the reset. It tells a pass that met the failing
            // write from one that finished before reaching it; in the second case no step may fail
            // and no box may appear.
            const bool met = file_ops::count(FileOp::write) >= n;
            file_ops::reset();
            if (!met) {
                EXPECT_EQ(failed, -1);
                EXPECT_TRUE(boxes.empty());
                break;
            }
            EXPECT_GE(failed, 0);
            if (c.boxes) {
                // Exactly one box for each failed write: a writer that called another one, with
                // both of them reporting, would show two and fail here.
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_TRUE(boxes[0] == kWriteBox || boxes[0] == kCreateBox);
            } else if (failed > 0) {
                EXPECT_TRUE(boxes.empty());
            }
        }
    }
}

// A run lists each work record once whole; one the store holds already (program, name and bytes)
// is left unless the surveyor asks for a copy, whose name tells it apart; another name or other
// bytes is not the same work record.
TEST_F(Writeback, ARunListsAWorkRecordTheStoreHoldsOnlyAsANamedCopy) {
    // The marker is the last byte of each station block, so two builds with the same name can
    // differ in a single byte. The writer is gone when this returns; the work record stays with
    // the run until the run is ended.
    auto build = [](const std::u16string& name, uint8_t marker, int stations = 1) {
        PlaneWriter w;
        int part = 0;
        EXPECT_EQ(w.Create(&part, name), 0);
        Bytes station = Zero(96);
        station[95] = marker;
        for (int i = 0; i < stations; ++i)
            EXPECT_EQ(w.AddStation(station.data()), 0);
        return part;
    };
    build(u"復旧(1)", 1);
    EXPECT_TRUE(EndRun(true));
    ASSERT_EQ(JDbPart0cnt(), 1);

    // The cases build on each other, so their order matters: the listed count goes from 1 to 6.
    // The second copy becomes -3 because -2 is in the store by then. Other bytes, or a second
    // station after an equal first one, are listed without a question, even under a name that is
    // already there.
    struct Case {
        const char* what;
        std::u16string name;
        uint8_t marker;
        int stations;
        std::optional<bool> copy; // the answer; nullopt: no question
        int listed;               // work records listed afterwards
        std::u16string listedAs;
    } cases[] = {
        {"the same, no copy", u"復旧(1)", 1, 1, false, 1, u""},
        {"the same, a copy", u"復旧(1)", 1, 1, true, 2, u"復旧(1)-2"},
        {"the same again, a copy", u"復旧(1)", 1, 1, true, 3, u"復旧(1)-3"},
        {"other bytes", u"復旧(1)", 2, 1, std::nullopt, 4, u"復旧(1)"},
        {"more bytes", u"復旧(1)", 1, 2, std::nullopt, 5, u"復旧(1)"},
        {"another name", u"復旧(2)", 1, 1, std::nullopt, 6, u"復旧(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0, askedPart = 0;
        std::u16string askedName;
        run = std::make_unique<RebuildRun>([&](int part, const std::u16string& name) {
            ++asked;
            askedPart = part;
            askedName = name;
            return *c.copy;
        });
        const int part = build(c.name, c.marker, c.stations);
        // Ending the run also succeeds when the surveyor declines the copy: the rebuilt record is
        // dropped, the count stays at 1, and that is no failure.
        EXPECT_TRUE(EndRun(true));
        EXPECT_EQ(asked, c.copy ? 1 : 0);
        if (c.copy) {
            // The question names the record already in the store. Part 1 is still the one meant in
            // the third case, although the copy -2 has the same bytes by then, since the name has
            // to match too.
            EXPECT_EQ(askedPart, 1);
            EXPECT_EQ(askedName, u"復旧(1)");
        }
        EXPECT_EQ(JDbPart0cnt(), c.listed);
        if (!c.listedAs.empty()) {
            EXPECT_EQ(Info(part).name, c.listedAs);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// Earlier versions of the profile program marked a TP open in its stored TP record (byte 81), a
// mark stored work records still hold and the safety log does not carry: a profile rebuilt from the
// log is the same work record all the same. Any other
// byte, byte 81 of an observation record too, still tells them apart.
TEST_F(Writeback, AProfileIsTheSameWorkRecordButForItsTpOpenMark) {
    auto build = [](uint8_t tp71, uint8_t obs81) {
        ProfWriter w;
        int part = 0;
        Bytes head = Zero(96);
        head[0] = 2;
        EXPECT_EQ(w.Create(&part, u"縦断A", head.data()), 0);
        Bytes tp = Zero(72);
        tp[4] = 1;
        tp[71] = tp71; // the last byte of the TP record the log carries
        EXPECT_EQ(w.AddRun(1, tp.data()), 0);
        Bytes obs = Zero(120);
        Put<int32_t>(obs, 0, 1);
        obs[81] = obs81;
        EXPECT_EQ(w.AddObservation(1, obs.data()), 0);
        return part;
    };
    // The first block of the part's first run, changed in place as the profile program does.
    auto change_tp = [](int part, size_t offset, uint8_t value) {
        // Walks down to the block: the first child of the root is the list of direction 1, its
        // first child the first run, and that run's first block the TP record.
        JDbNodeLoc root{}, list{}, node{};
        ASSERT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
        ASSERT_EQ(JDbNode0top(part, 0, 0, &list), 0);
        ASSERT_EQ(JDbNode0top(part, list.node, 0, &node), 0);
        int at = -1;
        ASSERT_EQ(JDbData0top(part, node.node, 0, &at), 0);
        // Reading moves the position on to the next block, so it is saved here and put back before
        // the write; otherwise the changed bytes would go to the wrong place.
        const int first = at;
        Bytes tp = Zero(120);
        ASSERT_EQ(JDbData0get(part, node.node, 0, &at, 120, tp.data()), 0);
        tp[offset] = value;
        at = first;
        ASSERT_EQ(JDbData0put(part, node.node, 0, &at, 120, tp.data()), 0);
    };
    build(0, 0);
    EXPECT_TRUE(EndRun(true));
    ASSERT_EQ(JDbPart0cnt(), 1);
    ASSERT_NO_FATAL_FAILURE(change_tp(1, 81, 2)); // the TP open

    // Being asked means that the record was recognised as the same. The answer is always no, so
    // the first case leaves one record listed. Byte 71 of the TP record and byte 81 of an
    // observation each make a different record, which is listed without a question.
    struct Case {
        const char* what;
        uint8_t tp71, obs81;
        bool asked;
        int listed;
    } cases[] = {
        {"the same but for the mark", 0, 0, true, 1},
        {"another TP byte", 7, 0, false, 2},
        {"byte 81 of an observation", 0, 1, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        run = std::make_unique<RebuildRun>([&](int, const std::u16string&) {
            ++asked;
            return false;
        });
        build(c.tp71, c.obs81);
        EXPECT_TRUE(EndRun(true));
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(JDbPart0cnt(), c.listed);
    }
    EXPECT_TRUE(boxes.empty());
}

// The suffix has to fit within the thirteen units too, so the name is shortened first: thirteen
// digits become eleven plus -2. Ten digits and a surrogate pair would be cut in the middle of the
// pair at eleven, so ten digits remain.
TEST_F(Writeback, CopyNamesFitWhatTheStoreKeeps) {
    const std::u16string cases[][2] = {
        {u"復旧(1)", u"復旧(1)-2"},
        {u"1234567890123", u"12345678901-2"},
        {u"1234567890\U0001F600", u"1234567890-2"}, // the pair would straddle the cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyName(c[0], 31), c[1]);
    ASSERT_EQ(JDbPart0add(0, 1, u"復旧(1)-2", 31, u"平面観測", 1), 0);
    ASSERT_EQ(JDbPart0add(0, 2, u"復旧(1)-3", 350, u"図根点観測", 2), 0);
    // A name is taken only if a record of the same program has it. Program 31 holds -2 and gets
    // -3, although program 350 has a record of that name; program 350 in turn can still use -2.
    EXPECT_EQ(CopyName(u"復旧(1)", 31), u"復旧(1)-3");
    EXPECT_EQ(CopyName(u"復旧(1)", 350), u"復旧(1)-2");
}

// A work record that cannot be listed at the end goes, with the write box of its writer's style; a
// create outside a run is refused.
TEST_F(Writeback, AWorkRecordThatCannotBeListedGoesWithItsBox) {
    PlaneWriter plane;
    BoundWriter bound;
    struct Case {
        const char* what;
        std::function<int(int*)> create;
        BoxStyle style;
    } cases[] = {
        {"plane", [&](int* p) { return plane.Create(p, u"復旧(1)"); }, BoxStyle::formkit},
        {"boundary distance", [&](int* p) { return bound.Create(p, u"境界点間復旧"); }, BoxStyle::platform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        styles.clear();
        int part = 0;
        // Create succeeds, because the record isn't listed until the run ends. The failure is set
        // after it, so that it meets the listing and not the create.
        ASSERT_EQ(c.create(&part), 0);
        file_ops::inject({FileOp::rename, 1}); // the table's replacement
        EXPECT_FALSE(EndRun(true));
        file_ops::reset();
        EXPECT_EQ(boxes, std::vector<std::u16string>{kWriteBox});
        EXPECT_EQ(styles, std::vector<BoxStyle>{c.style});
        EXPECT_EQ(JDbPart0cnt(), 0);
        // The record's index file has to go as well as its table entry, or the number would leave
        // a file behind that no listed work record owns.
        EXPECT_FALSE(std::filesystem::exists(root() / "Disk/olzadata/00/INP/001.IDX"));
    }

    boxes.clear();
    // Without a run there is nothing for a writer to build in, so Create returns 1 and shows the
    // create box, not the write box.
    run.reset();
    int part = 0;
    EXPECT_EQ(plane.Create(&part, u"復旧(1)"), 1);
    EXPECT_EQ(boxes, std::vector<std::u16string>{kCreateBox});
    run = std::make_unique<RebuildRun>();
}

} // namespace
} // namespace olza::restorer::test
