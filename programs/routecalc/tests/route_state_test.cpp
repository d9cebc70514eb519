// The route state against the real store: loading, the header and its method, list edits and
// their codes, refused writes that must leave the lists in step, and the point operations.

#include "programs/routecalc/route_points.h"
#include "programs/routecalc/tests/route_fixture.h"

#include "libs/pointstore/records.h"

#include <filesystem>
#include <fstream>

namespace olza::routecalc {
namespace {

using records::MainPoint;

// Exercises a route through loading, saving, list edits and failed writes, and compares what it
// holds in memory with what the store holds. The route tests save a header first, which gives the
// route its work record, and add a start record where an input list is needed. After the edits,
// several tests load a second RouteState from the same work record number, or read the raw blocks,
// and expect the same records. That second state is freed by hand, since the fixture's teardown
// frees `route` alone.
class RouteState_ : public RouteTest {
protected:
    // The number goes into two fields and the rest stays zero, so a record that ends up in the
    // wrong place can be told by its number.
    static IpRecord Ip(int no) {
        IpRecord r{};
        r.ipNo = no;
        r.radius = no;
        return r;
    }
    static MainPoint Mp(int no) {
        MainPoint m{};
        m.pointNo = no;
        m.addDist = no;
        return m;
    }
};

TEST_F(RouteState_, ANewRouteIsStoredOnlyWhenItsHeaderIsSaved) {
    route.Load(101, u"路線計算", 0);
    // Loading number 0 starts a route in memory; the number stays 0 until SaveHeader has stored
    // it, and later saves must then reuse the number given.
    EXPECT_EQ(route.WorkRecord(), 0);
    EXPECT_EQ(route.GetHeader().method, 0);
    EXPECT_EQ(route.GetHeader().pitch, 20) << "alignkit's default pitch";
    int part = 0;
    EXPECT_NE(JDbPart0first(&part, 101), 0) << "nothing stored yet";
    route.SetRouteName(u"第一路線");
    ASSERT_EQ(route.SaveHeader(0, 25), 0);
    const int number = route.WorkRecord();
    EXPECT_GT(number, 0);
    WCHAR name[16] = {}, title[24] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(number, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"第一路線");
    EXPECT_EQ(program, 101);
    EXPECT_EQ(std::u16string(title), u"路線計算");
    EXPECT_EQ(value, 1);
    // Renamed and saved again: the same work record.
    route.SetRouteName(u"第二路線");
    ASSERT_EQ(route.SaveHeader(0, 30), 0);
    EXPECT_EQ(route.WorkRecord(), number);
    ASSERT_EQ(JDbPart0inf(number, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"第二路線");
    RouteState loaded;
    loaded.Load(101, u"路線計算", number);
    EXPECT_EQ(loaded.GetRouteName(), u"第二路線");
    EXPECT_EQ(loaded.GetHeader().pitch, 30);
    EXPECT_EQ(loaded.GetHeader().method, 0);
    // A header alone does not count as a start record, so the typed getter has to refuse as well.
    EXPECT_FALSE(loaded.HasStart());
    records::RouteStartXy xy{};
    EXPECT_EQ(loaded.GetStartXy(&xy), -1);
    loaded.Free();
}

TEST_F(RouteState_, WithEveryWorkRecordNumberInUseANewRouteTakesNoneOver) {
    // The part table with all 999 numbers used by another program, written in the store's own
    // record layout (999 calls of JDbPart0add would take most of a minute).
    ASSERT_EQ(JDbPart0add(0, 1, u"W", 31, u"平面観測", 0), 0);
    // The table is looked up by file name under the device's root, so the test does not depend on
    // the store's directory layout.
    std::filesystem::path table;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root()))
        if (entry.path().filename() == "PART.DAT")
            table = entry.path();
    ASSERT_FALSE(table.empty());
    // Entries are indexed by part number, with entry 0 left as it was read. 84000 bytes are 1000
    // entries of 84, and the size check stops the test if the store's layout differs.
    std::vector<pointstore::PartEntry> entries(1000);
    ASSERT_EQ(std::filesystem::file_size(table), entries.size() * sizeof(pointstore::PartEntry));
    std::ifstream(table, std::ios::binary).read(reinterpret_cast<char*>(entries.data()), 84000);
    // Entry 1 is a real one written by the store, so the copies are valid in every field and
    // differ in their number alone.
    for (int part = 2; part <= 999; ++part) {
        entries[static_cast<size_t>(part)] = entries[1];
        entries[static_cast<size_t>(part)].part = part;
    }
    write_host(table, std::string_view(reinterpret_cast<const char*>(entries.data()), 84000));
    // The file was changed behind the store's back, so the store is opened again; the -1 that
    // follows confirms that it sees no free number before the route is tried.
    ASSERT_EQ(JDbInit(), 0);
    int free_part = 0;
    ASSERT_EQ(JDbNext0partno(&free_part, 1), -1);

    route.Load(101, u"路線計算", 0);
    route.SetRouteName(u"R1");
    EXPECT_EQ(route.SaveHeader(1, 20), -1);
    EXPECT_EQ(route.WorkRecord(), 0);
    // First, middle and last number: each must still belong to program 31, not to the 101 that the
    // refused route would have written.
    for (int part : {1, 500, 999}) {
        WCHAR name[16] = {}, title[24] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
        EXPECT_EQ(program, 31) << part;
    }
}

TEST_F(RouteState_, TheMethodMovesOnceFromZero) {
    route.Load(101, u"路線計算", 0);
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    EXPECT_EQ(route.GetHeader().method, 0);
    ASSERT_EQ(route.SaveStartKata(0, 1, 0), 0);
    EXPECT_EQ(route.GetHeader().method, records::kMethodKata);
    // With the method already set, the 1 passed here is ignored while the new pitch is still
    // stored.
    ASSERT_EQ(route.SaveHeader(1, 40), 0);
    EXPECT_EQ(route.GetHeader().method, records::kMethodKata);
    EXPECT_EQ(route.GetHeader().pitch, 40);
    // Another method's start would overwrite this route's records: refused, nothing written.
    EXPECT_EQ(route.SaveStartXy(0, 1, 2, 3), -1);
    // Main points belong to a calculated route too, so adding one must not turn this route into an
    // element-method route.
    ASSERT_EQ(route.PutMainPoint(0, Mp(7)), 0);
    EXPECT_EQ(route.GetHeader().method, records::kMethodKata);
    RouteState loaded;
    loaded.Load(101, u"路線計算", route.WorkRecord());
    EXPECT_EQ(loaded.GetHeader().method, records::kMethodKata);
    EXPECT_EQ(loaded.MainPointCount(), 1);
    loaded.Free();
    // A route whose first record is a main point is an element-method route.
    route.Load(101, u"路線計算", 0);
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    // With the method still 0, this first record decides it.
    ASSERT_EQ(route.PutMainPoint(0, Mp(7)), 0);
    EXPECT_EQ(route.GetHeader().method, records::kMethodElem);
}

TEST_F(RouteState_, InputListEditCodes) {
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    // Stops one short of the limit of 100, so that the steps below can cross it in both
    // directions.
    for (int i = 0; i < 99; ++i) {
        const IpRecord r = Ip(100 + i);
        ASSERT_EQ(route.PutIp(i, &r), 0);
    }
    struct Step {
        const char* what;
        int op; // 0 PutIp, 1 InsertIp, 2 DeleteIp
        int index;
        int result;
        int count;
    };
    // Each step starts from the count the one before it left, so the order matters. kListFilled
    // reports a record that was stored and took the last place, while kListFull reports a refusal;
    // -2 is an index that would leave a gap, such as 100 when the count is 99.
    const Step steps[] = {
        {"append at count + 1", 0, 100, -2, 99},
        {"append the hundredth", 0, 99, kListFilled, 100},
        {"append to a full list", 0, 100, kListFull, 100},
        {"insert into a full list, inside", 1, 5, kListFull, 100},
        {"rewrite inside a full list", 0, 50, 0, 100},
        {"delete outside", 2, 100, -1, 100},
        {"delete", 2, 0, 0, 99},
        {"insert at count + 1", 1, 100, -2, 99},
        {"insert the hundredth inside", 1, 3, kListFilled, 100},
        {"delete again", 2, 99, 0, 99},
        {"insert at the count", 1, 99, kListFilled, 100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Numbers from 900 up tell the records written by the steps from the first 99, which run
        // from 100 to 198.
        const IpRecord r = Ip(900 + s.index);
        const int result = s.op == 0   ? route.PutIp(s.index, &r)
                           : s.op == 1 ? route.InsertIp(s.index, &r)
                                       : route.DeleteIp(s.index);
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(route.IpCount(), s.count);
        // The first child node begins with the 40-byte start record, followed by one 48-byte block
        // for each input record, so the block count must equal the list's count after refused
        // steps too.
        EXPECT_EQ(Blocks(route.WorkRecord(), 1, 48, 40).size(), static_cast<size_t>(s.count));
    }
    // The list and the store hold the same records in the same order.
    const auto blocks = Blocks(route.WorkRecord(), 1, 48, 40);
    RouteState loaded;
    loaded.Load(101, u"路線計算", route.WorkRecord());
    ASSERT_EQ(loaded.IpCount(), 100);
    for (int i = 0; i < 100; ++i) {
        IpRecord a{}, b{};
        ASSERT_EQ(route.ReadIpAng(i, &a), 0);
        ASSERT_EQ(loaded.ReadIpAng(i, &b), 0);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
        // The stored block is compared with the struct byte for byte, so the struct's memory
        // layout is also the stored layout.
        EXPECT_EQ(std::memcmp(&a, blocks[static_cast<size_t>(i)].data(), sizeof a), 0) << i;
    }
    // The insert at 3 stored 900 + 3; the later delete and insert at 99 touch the end of the list
    // and leave this record where it is.
    IpRecord third{};
    ASSERT_EQ(route.ReadIpXy(3, &third), 0);
    EXPECT_EQ(third.ipNo, 903);
    loaded.Free();
}

TEST_F(RouteState_, ABlockOfAnotherLengthEndsTheListAtLoad) {
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    for (int i = 0; i < 3; ++i) {
        const IpRecord r = Ip(i + 1);
        ASSERT_EQ(route.PutIp(i, &r), 0);
    }
    // A 40-byte block where the third record should be.
    JDbNodeLoc root{}, node1{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, route.WorkRecord(), u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &node1), 0);
    int data = -1;
    ASSERT_EQ(JDbData0top(node1.part, node1.node, node1.slot, &data), 0);
    std::vector<uint8_t> skip(48);
    // Each get moves `data` on to the next block. Passing the start record and two input records
    // leaves it at the third input record, which the put below then replaces.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(JDbData0get(node1.part, node1.node, node1.slot, &data, i == 0 ? 40 : 48, skip.data()), 0);
    const uint8_t odd[40] = {};
    ASSERT_EQ(JDbData0put(node1.part, node1.node, node1.slot, &data, 40, odd), 0);
    RouteState loaded;
    loaded.Load(101, u"路線計算", route.WorkRecord());
    // Loading stops at the block it cannot take as an input record and keeps the two before it;
    // the start record, read ahead of them, is unaffected.
    EXPECT_EQ(loaded.IpCount(), 2);
    EXPECT_TRUE(loaded.HasStart());
    loaded.Free();
}

TEST_F(RouteState_, EditsWithoutTheirNodes) {
    route.Load(101, u"路線計算", 0);
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    const IpRecord r = Ip(5);
    // With a header but no start record there is no input list to edit, so even index 0, normally
    // an append, is refused.
    EXPECT_EQ(route.PutIp(0, &r), -1);
    EXPECT_EQ(route.InsertIp(0, &r), -1);
    EXPECT_EQ(route.DeleteIp(0), -1);
    MainPoint m{};
    // The code depends on how far the route has got: -2 here, -3 once a start record exists
    // without main points, and -1 when the list exists but the index is past its end.
    EXPECT_EQ(route.ReadMainPoint(0, &m), -2);
    EXPECT_EQ(route.InsertMainPoint(0, m), -1);
    // A method 1 route never calculated: no node 2 until the first main point.
    ASSERT_EQ(route.SaveStartXy(0, 1, 2, 1001), 0);
    EXPECT_EQ(route.MainPointCount(), 0);
    EXPECT_EQ(route.ReadMainPoint(0, &m), -3);
    // Inserting cannot begin the main-point list, not even at index 0; a put at index 0 can, as
    // shown below.
    EXPECT_EQ(route.InsertMainPoint(0, Mp(3)), -2);
    EXPECT_EQ(route.DeleteMainPoint(0), -1);
    EXPECT_EQ(route.PutMainPoint(1, Mp(3)), -3) << "an index other than the count";
    ASSERT_EQ(route.PutMainPoint(0, Mp(3)), 0);
    ASSERT_EQ(route.ReadMainPoint(0, &m), 0);
    EXPECT_EQ(m.pointNo, 3);
    // On a route with a start record the main points lie in the second child node, without a
    // leading block of another length.
    EXPECT_EQ(Blocks(route.WorkRecord(), 2, 48).size(), 1u);
    EXPECT_EQ(route.ReadMainPoint(1, &m), -1);
}

TEST_F(RouteState_, MainPointListIsFullAt500) {
    route.Load(101, u"路線計算", 0);
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    for (int i = 0; i < 499; ++i) {
        ASSERT_EQ(route.PutMainPoint(i, Mp(i + 1)), 0);
    }
    // 499 records are stored, so this insert takes the last place and also moves every record up
    // by one.
    EXPECT_EQ(route.InsertMainPoint(0, Mp(1000)), kListFilled);
    EXPECT_EQ(route.PutMainPoint(500, Mp(1001)), kListFull);
    EXPECT_EQ(route.InsertMainPoint(10, Mp(1001)), kListFull);
    EXPECT_EQ(route.MainPointCount(), 500);
    // An element-method route has no input list, and its main points lie in the first child node,
    // not in the second as for the other methods.
    EXPECT_EQ(Blocks(route.WorkRecord(), 1, 48).size(), 500u);
    MainPoint first{};
    ASSERT_EQ(route.ReadMainPoint(0, &first), 0);
    EXPECT_EQ(first.pointNo, 1000);
    ASSERT_EQ(route.DeleteMainPoint(0), 0);
    // The delete brought the count back to 499, so index 499 is an append again and fills the list
    // once more.
    EXPECT_EQ(route.PutMainPoint(499, Mp(1002)), kListFilled);
}

TEST_F(RouteState_, AMethod4RouteHasNoInputList) {
    route.Load(101, u"路線計算", 0);
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(route.PutMainPoint(i, Mp(i + 1)), 0);
    }
    RouteState loaded;
    loaded.Load(101, u"路線計算", route.WorkRecord());
    EXPECT_EQ(loaded.GetHeader().method, records::kMethodElem);
    // The three main points are in the node where other methods keep their input list, so loading
    // has to go by the stored method to avoid reading them as input records.
    EXPECT_EQ(loaded.IpCount(), 0);
    EXPECT_EQ(loaded.MainPointCount(), 3);
    EXPECT_FALSE(loaded.HasStart());
    loaded.Free();
}

TEST_F(RouteState_, ARefusedAppendOrInsertLeavesTheListsInStepWithTheStore) {
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    for (int i = 0; i < 2; ++i) {
        const IpRecord r = Ip(i + 1);
        ASSERT_EQ(route.PutIp(i, &r), 0);
    }
    struct Case {
        const char* what;
        int op;
        int index;
    };
    const Case cases[] = {{"append", 0, 2}, {"insert", 1, 1}, {"insert at the count", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A file operation inside the edit fails with ENOSPC, so the store refuses the record
        // while the route is in the middle of its own change.
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        const IpRecord r = Ip(77);
        EXPECT_EQ(c.op == 0 ? route.PutIp(c.index, &r) : route.InsertIp(c.index, &r), -1);
        // The fault is cleared before the checks, so that it cannot disturb the reads and edits
        // that follow.
        file_ops::reset();
        EXPECT_EQ(route.IpCount(), 2);
        IpRecord second{};
        ASSERT_EQ(route.ReadIpAng(1, &second), 0);
        // Had the insert at 1 shifted the list in memory before the store refused it, 77 would be
        // found here.
        EXPECT_EQ(second.ipNo, 2);
    }
    const IpRecord third_ip = Ip(3);
    // The append goes to index 2, which works only if the refused edits left no extra record
    // behind; the reload then expects 1, 2, 3 with no 77 among them.
    ASSERT_EQ(route.PutIp(2, &third_ip), 0);
    RouteState loaded;
    loaded.Load(101, u"路線計算", route.WorkRecord());
    ASSERT_EQ(loaded.IpCount(), 3);
    for (int i = 0; i < 3; ++i) {
        IpRecord r{};
        ASSERT_EQ(loaded.ReadIpAng(i, &r), 0);
        EXPECT_EQ(r.ipNo, i + 1);
    }
    loaded.Free();
    // The main-point list likewise.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    // This route has no main points yet, so the refused put is also the one that would have begun
    // the list.
    EXPECT_EQ(route.PutMainPoint(0, Mp(9)), -1);
    file_ops::reset();
    EXPECT_EQ(route.MainPointCount(), 0);
}

TEST_F(RouteState_, PointOperations) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(17, 1, 2, u"IP17"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(19, 3, 4, u"P19"));
    std::u16string name;
    EXPECT_EQ(PointName(17, &name), 0);
    EXPECT_EQ(name, u"IP17");
    EXPECT_EQ(PointName(0, &name), -1);
    EXPECT_EQ(PointName(18, &name), -1);
    // A failed lookup empties the name, so the caller is not left with that of the point asked for
    // before.
    EXPECT_EQ(name, u"");
    double x = 0, y = 0;
    EXPECT_EQ(PointXY(17, &x, &y), 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(PointXY(0, &x, &y), -1);
    // Registering: a new point with its name, a known one renamed, or kept by PutPointXY.
    EXPECT_EQ(PutPoint(30, u"KA1-1", 5, 6), 0);
    EXPECT_EQ(PutPoint(17, u"BC-1", 7, 8), 0);
    EXPECT_EQ(PutPointXY(19, 9, 10), 0);
    EXPECT_EQ(PutPointXY(31, 11, 12), 0);
    EXPECT_EQ(PutPoint(0, u"X", 1, 1), -1);
    const std::pair<int, const char16_t*> names[] = {{30, u"KA1-1"}, {17, u"BC-1"}, {19, u"P19"}, {31, u""}};
    for (const auto& [no, text] : names) {
        EXPECT_EQ(PointName(no, &name), 0);
        EXPECT_EQ(name, text) << no;
    }
    EXPECT_EQ(PointXY(19, &x, &y), 0);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 10);

    // NoMov is the step, with 0 acting as 1, and NoCount 1 counts downwards. A registered target
    // gives its own name, even an empty one: 14 + 5 is 19, hence P19 and not IP10. An unregistered
    // target gets the old name with its number stepped, A1 to A2, and a name without digits stays
    // as it is.
    struct Next {
        int noMov, noCount, from;
        const char16_t* name;
        int to;
        const char16_t* next;
    };
    const Next nexts[] = {
        {0, 0, 17, u"A1", 18, u"A2"},  {0, 1, 17, u"A1", 16, u"A0"}, {5, 0, 14, u"IP5", 19, u"P19"},
        {1, 0, 16, u"X", 17, u"BC-1"}, {2, 1, 33, u"P09", 31, u""},  {1, 0, 40, u"END", 41, u"END"},
    };
    for (const Next& n : nexts) {
        SetIntJkn(u"NoMov", n.noMov);
        SetIntJkn(u"NoCount", n.noCount);
        int no = n.from;
        std::u16string text = n.name;
        NextIpPoint(&no, &text);
        EXPECT_EQ(no, n.to) << n.from;
        EXPECT_EQ(text, n.next) << n.from;
    }

    const double o[2] = {0, 0};
    // The tolerance applies to each axis and includes its limit: both axes are off by 1e-7 and
    // still match, although the distance is about 1.41e-7, while 1.01e-7 on a single axis is
    // enough to differ.
    const double near[2] = {1e-7, -1e-7}, apart[2] = {0, 1.01e-7};
    EXPECT_TRUE(SamePoint(o, near));
    EXPECT_FALSE(DiffPoint(o, near));
    EXPECT_FALSE(SamePoint(o, apart));
    EXPECT_TRUE(DiffPoint(o, apart));
    EXPECT_TRUE(IsNoValue(999999999.0));
    EXPECT_FALSE(IsNoValue(999999998.9));
    EXPECT_TRUE(IsNoNumber(999999999));
    EXPECT_FALSE(IsNoNumber(999999998));
}

TEST_F(RouteState_, AddedDistanceLimitsFollowThePitch) {
    route.Load(101, u"路線計算", 0);
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    // With pitch 20 the plus part stays 0.0001 below one pitch. The upper limit is 10000 pitches
    // less 0.0001, and the lower one 1000 pitches below zero plus 0.0001.
    EXPECT_DOUBLE_EQ(route.MaxPlus(), 19.9999);
    EXPECT_DOUBLE_EQ(route.MaxAddDist(), 199999.9999);
    EXPECT_DOUBLE_EQ(route.MinAddDist(), -19999.9999);
    EXPECT_EQ(route.GetDefaultIpName(), u"IP");
}

} // namespace
} // namespace olza::routecalc
