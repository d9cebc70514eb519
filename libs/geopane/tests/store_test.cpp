// The store as a whole: counted open and close, the databases a process leaves behind, serials
// after a reopen, the exports with the store closed, element ids and attribute words.

#include "map_store_fixture.h"

#include "libs/geopane/store/device_io.h"

#include <cstring>
#include <fstream>
#include <functional>

namespace geopane::testing {
namespace {

using StoreTest = MapStoreTest;

// The fixture hands over a store that is already open once, so the Opn here brings the count to
// two. The first Cls only lowers the count, the second really closes, and a third finds nothing
// open and answers -1.
TEST_F(StoreTest, OpensAreCountedAndTheLastCloseRemovesTheDatabases) {
    EXPECT_EQ(Mapdb_Opn(0), 0);
    EXPECT_EQ(Mapdb_Cls(), 0);
    // Starts at -1 so that the 0 expected below can only have been written by a call.
    int32_t count = -1;
    EXPECT_EQ(MapdbPnt_GetCnt(&count), 0); // still open
    // While the store is open its own databases exist, and the check stops at the point database,
    // whose code is -1.
    EXPECT_EQ(MapWin_ChkDat(), -1);
    EXPECT_EQ(Mapdb_Cls(), 0);
    EXPECT_EQ(MapdbPnt_GetCnt(&count), -2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(MapWin_ChkDat(), 0);
    EXPECT_EQ(Mapdb_Cls(), -1);
    EXPECT_EQ(olza::handle_count(), 0u) << "the store left a database open";
}

// Fills one table of each id scheme, closes with the databases kept, and compares the next id of
// each table with the last one given before the close.
TEST_F(StoreTest, AfterLockTheDatabasesStayAndTheNextOpenContinuesEverySerial) {
    int32_t p1 = add_point(1), p2 = add_point(2);
    int32_t line = 0;
    // The same two points are joined 41 times and each put still makes a new line. Line ids are
    // 100000000 plus the serial, so the last one is 100000041.
    for (int i = 0; i < 41; ++i)
        line = add_line(p1, p2);
    EXPECT_EQ(line, 100000041);
    int32_t ply = add_polyline({p1, p2});
    int32_t fig = 0;
    // The temporary vector lives until the whole statement ends, so its data pointer is good for
    // this one call only.
    ASSERT_EQ(MapdbGen_PutAll(&fig, 2, std::vector<int32_t>{p1, p2}.data(), line_figure()), 0);
    int32_t text = 0;
    MapStrRec s{};
    ASSERT_EQ(MapdbStr_Put(&text, s), 0);
    // Has to come before the last close: without it that close removes the databases, as the first
    // test shows, and there would be no serials to continue.
    Mapdb_Lck();
    ASSERT_EQ(Mapdb_Cls(), 0);
    EXPECT_EQ(MapWin_ChkDat(), -1);

    // Opening with 0 keeps what is there, while opening with 1, further down, empties the tables.
    ASSERT_EQ(Mapdb_Opn(0), 0);
    MapPntRec back{};
    EXPECT_EQ(MapdbPnt_Get(p2, &back), 0);
    EXPECT_EQ(back.number, 2);
    EXPECT_EQ(add_point(3), p2 + 1);
    EXPECT_EQ(add_line(p1, p2), 100000042);
    // A polyline id moves on by 10000 for each new polyline, for example from 200010001 to
    // 200020001, and the figure ids below step the same way. Points, lines and texts step by 1.
    EXPECT_EQ(add_polyline({p1}), ply + 10000);
    int32_t fig2 = 0;
    ASSERT_EQ(MapdbGen_Put(&fig2, line_figure()), 0);
    EXPECT_EQ(fig2, fig + 10000);
    int32_t text2 = 0;
    ASSERT_EQ(MapdbStr_Put(&text2, s), 0);
    EXPECT_EQ(text2, text + 1);
    // The figure's point list has to outlive the close as well, not just its head.
    EXPECT_EQ(figure_points(fig), (std::vector<int32_t>{p1, p2}));
    ASSERT_EQ(Mapdb_Cls(), 0);

    // A fresh open starts every table empty with serial 1.
    ASSERT_EQ(Mapdb_Opn(1), 0);
    int32_t count = -1;
    EXPECT_EQ(MapdbPnt_GetCnt(&count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(add_point(9), 1);
    // A line may start and end at the same point, so the single point added above is enough to
    // show the line serial starting again.
    EXPECT_EQ(add_line(1, 1), 100000001);
}

// The store is closed first because its own databases would otherwise be found, and every case
// would answer -1.
TEST_F(StoreTest, TheCheckReportsTheFirstDatabaseLeft) {
    ASSERT_EQ(Mapdb_Cls(), 0);
    // One name the check looks for and its answer when only that database exists. MJHvdDB and
    // MJGpsDB share -5, so the code alone does not tell which of them was left.
    struct Case {
        const char16_t* name;
        int32_t expected;
    };
    const Case cases[] = {{u"MJPntDB", -1}, {u"MJLinDB", -2}, {u"MJPlyDB", -3}, {u"MJStrDB", -4},
                          {u"MJHvdDB", -5}, {u"MJGpsDB", -5}, {u"MjGenDB", -6}, {u"CdPntDB", -7},
                          {u"CdLinDB", -8}, {u"CdPlyDB", -9}};
    for (const Case& c : cases) {
        // Every name in the table has exactly seven characters, which is what the fixed end
        // pointer relies on. A name of another length would need this changed.
        SCOPED_TRACE(std::string(c.name, c.name + 7));
        CEOID oid = CeCreateDatabase(c.name, 1, 0, nullptr);
        ASSERT_NE(oid, 0u);
        EXPECT_EQ(MapWin_ChkDat(), c.expected);
        // Each database goes before the next round, or one with an earlier place in the check
        // would hide the later ones.
        ASSERT_TRUE(CeDeleteDatabase(oid));
    }
    EXPECT_EQ(MapWin_ChkDat(), 0);
    // Two left: the first in the check's order wins.
    CEOID gen = CeCreateDatabase(u"MjGenDB", 1, 0, nullptr);
    // Created after MjGenDB yet reported before it, so the answer follows the check's own order
    // and not the order of creation.
    CEOID lin = CeCreateDatabase(u"MJLinDB", 1, 0, nullptr);
    EXPECT_EQ(MapWin_ChkDat(), -2);
    CeDeleteDatabase(gen);
    CeDeleteDatabase(lin);
}

// Runs the exports one after another on a closed store. The point is added while the store is
// still open, so the calls that take p are given an id the store really handed out.
TEST_F(StoreTest, WithTheStoreClosedEveryExportAnswersMinusTwo) {
    int32_t p = add_point(5);
    ASSERT_EQ(Mapdb_Cls(), 0);
    int32_t id = 0, count = 7, list[4];
    MapPntRec pr = point(5);
    MapLinRec lr{};
    MapPlyAttr pa{};
    MapStrRec sr{};
    GenHeadRec gh = line_figure();
    MapTimeRec tr{};
    // The lambdas capture by reference and run only in the loop below, in this order, so they
    // share id, count and the records, and what one call writes the next one sees.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> calls = {
        {"Pnt_Put",
         [&] {
             // An earlier call may have written to the shared id, so each Put sets it back to 0
             // and does not start from a leftover value.
             id = 0;
             return MapdbPnt_Put(&id, pr);
         }},
        {"Pnt_Get", [&] { return MapdbPnt_Get(p, &pr); }},
        {"Pnt_GetNo", [&] { return MapdbPnt_GetNo(p, &count); }},
        {"Pnt_GetId", [&] { return MapdbPnt_GetId(5, &id); }},
        {"Pnt_Top", [&] { return MapdbPnt_Top(); }},
        {"Pnt_Red", [&] { return MapdbPnt_Red(&id, &pr); }},
        {"Pnt_Del", [&] { return MapdbPnt_Del(p); }},
        {"Pnt_DelNo", [&] { return MapdbPnt_DelNo(5); }},
        {"Pnt_GetCnt", [&] { return MapdbPnt_GetCnt(&count); }},
        {"Pnt_GetFreNo", [&] { return MapdbPnt_GetFreNo(&count); }},
        {"Lin_Put",
         [&] {
             id = 0;
             return MapdbLin_Put(&id, 1, 2, 1, 1, 1, 0, 0, 0, 1);
         }},
        {"Lin_Sek", [&] { return MapdbLin_Sek(1, 2, &count); }},
        {"Lin_SekLst", [&] { return MapdbLin_SekLst(list); }},
        {"Lin_Get", [&] { return MapdbLin_Get(100000001, &lr); }},
        {"Lin_Top", [&] { return MapdbLin_Top(); }},
        {"Lin_Red", [&] { return MapdbLin_Red(&id, &lr); }},
        {"Lin_Del", [&] { return MapdbLin_Del(100000001); }},
        {"Lin_GetCnt", [&] { return MapdbLin_GetCnt(&count); }},
        {"Ply_Put",
         [&] {
             id = 0;
             return MapdbPly_Put(&id, 1, 1, 1, 0, 0, 0, 1);
         }},
        {"Ply_Sel", [&] { return MapdbPly_Sel(200010001); }},
        {"Ply_Add", [&] { return MapdbPly_Add(p); }},
        {"Ply_PutAll",
         [&] {
             id = 0;
             return MapdbPly_PutAll(&id, 1, &p, 1, 1, 1, 0, 0, 0, 1);
         }},
        {"Ply_ChgPnt", [&] { return MapdbPly_ChgPnt(200010001, 1, &p); }},
        {"Ply_Chg", [&] { return MapdbPly_Chg(200010001, 1, 1, 1, 0, 0, 0, 1); }},
        {"Ply_Sek", [&] { return MapdbPly_Sek(p, &count); }},
        {"Ply_Get", [&] { return MapdbPly_Get(200010001, &count, &pa); }},
        {"Ply_GetLst", [&] { return MapdbPly_GetLst(list); }},
        {"Ply_Top", [&] { return MapdbPly_Top(); }},
        {"Ply_Red", [&] { return MapdbPly_Red(&id, &count, &pa); }},
        {"Ply_Del", [&] { return MapdbPly_Del(200010001); }},
        {"Ply_GetCnt", [&] { return MapdbPly_GetCnt(&count); }},
        {"Str_Put",
         [&] {
             id = 0;
             return MapdbStr_Put(&id, sr);
         }},
        {"Str_Get", [&] { return MapdbStr_Get(300000001, &sr); }},
        {"Str_Top", [&] { return MapdbStr_Top(); }},
        {"Str_Red", [&] { return MapdbStr_Red(&id, &sr); }},
        {"Str_Del", [&] { return MapdbStr_Del(300000001); }},
        {"Str_GetCnt", [&] { return MapdbStr_GetCnt(&count); }},
        {"Gen_Put",
         [&] {
             id = 0;
             return MapdbGen_Put(&id, gh);
         }},
        {"Gen_Sel", [&] { return MapdbGen_Sel(900010001); }},
        {"Gen_Add", [&] { return MapdbGen_Add(p); }},
        {"Gen_PutAll",
         [&] {
             id = 0;
             return MapdbGen_PutAll(&id, 1, &p, gh);
         }},
        {"Gen_PutAllTim",
         [&] {
             id = 0;
             return MapdbGen_PutAllTim(&id, 1, &p, gh, tr);
         }},
        {"Gen_Get", [&] { return MapdbGen_Get(900010001, &count, &gh, &tr); }},
        {"Gen_Top", [&] { return MapdbGen_Top(); }},
        {"Gen_Red", [&] { return MapdbGen_Red(&id, &count, &gh, &tr); }},
        {"Gen_GetLst", [&] { return MapdbGen_GetLst(list); }},
        {"Gen_Sek", [&] { return MapdbGen_Sek(p, &count); }},
        {"Gen_Del", [&] { return MapdbGen_Del(900010001); }},
        {"Gen_GetCnt", [&] { return MapdbGen_GetCnt(&count); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(call(), -2) << name;
    // Closing a closed store answers -1, not the -2 of the table calls.
    EXPECT_EQ(Mapdb_Cls(), -1);
    // Also shows that none of the calls above created a database on its way to failing.
    EXPECT_EQ(MapWin_ChkDat(), 0);
}

// Two traces go into one file, and the bytes are then compared whole, so a missing append, an
// added mark or a different cut would each show.
TEST_F(StoreTest, TraceLinesAreAppendedToDebugTxtAsUtf16) {
    ASSERT_TRUE(append_debug_trace(u"PntDB Remove err=5\n"));
    // Longer than one call writes: the text is cut to 255 characters and the call still reports
    // success.
    ASSERT_TRUE(append_debug_trace(std::u16string(300, u'x')));
    // Binary mode keeps the newline and the zero bytes exactly as they are on disk.
    std::ifstream in(root() / "debug.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // No byte-order mark, the line as given, then 255 of the 300 characters.
    const std::string first("P\0n\0t\0D\0B\0 \0R\0e\0m\0o\0v\0e\0 \0e\0r\0r\0=\0"
                            "5\0\n\0",
                            38);
    // 38 bytes for the first line and 510 for the second, 548 in all.
    ASSERT_EQ(bytes.size(), first.size() + 255 * 2);
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    std::string xs;
    for (int i = 0; i < 255; ++i)
        xs.append("x\0", 2);
    EXPECT_EQ(bytes.substr(first.size()), xs);
}

// For a positive id the expected kind is the number of whole hundred millions in it: 200010001
// gives 2, a point id such as 1 gives 0, and 1000000001 gives 10, so a kind can have two digits.
// Zero and negative ids give -1.
TEST_F(StoreTest, ElementKindsOfIds) {
    const std::pair<int32_t, int32_t> cases[] = {
        {0, -1}, {-5, -1}, {1, 0}, {200010001, 2}, {300000001, 3}, {900010001, 9}, {1000000001, 10}};
    for (auto [id, kind] : cases)
        EXPECT_EQ(Mapdb_IdKnd(id), kind) << id;
}

// Compares the raw properties in the databases with what the Get calls make of them, so a change
// to the stored form fails here even if Put and Get still agree with each other.
TEST_F(StoreTest, AttributeWordsAsStored) {
    // Point: layer 12, mark 81, colour 32, with and without Z.
    for (auto [z_known, word] : {std::pair{5, 11208132}, std::pair{0, 1208132}}) {
        // The two rounds use numbers 45 and 40, so the second put cannot land on the first point
        // by its number.
        MapPntRec p = point(40 + z_known);
        p.layer = 12;
        p.mark = 81;
        p.colour = 32;
        // Only whether the value is zero is kept: 5 is stored as a single 1 in the word and read
        // back as 1.
        p.zKnown = z_known;
        int32_t id = -1;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
        auto props = record(u"MJPntDB", id);
        ASSERT_EQ(props.size(), 8u);
        // The high word of a property id is its identifier and the low word its type.
        EXPECT_EQ(HIWORD(props[6].propid), 107);
        // The word is decimal: 1 x 10000000 for a known Z, 12 x 100000 for the layer, 81 x 100 for
        // the mark and 32 for the colour, together 11208132. Without Z the leading 1 falls away,
        // leaving 1208132.
        EXPECT_EQ(props[6].val.lVal, word);
        MapPntRec back{};
        ASSERT_EQ(MapdbPnt_Get(id, &back), 0);
        EXPECT_EQ(back.zKnown, z_known ? 1 : 0);
        EXPECT_EQ(back.layer, 12);
        EXPECT_EQ(back.mark, 81);
        EXPECT_EQ(back.colour, 32);
    }
    // 11208132 is 0x00AB05C4, so these are its bytes with the lowest first. The comparison holds
    // only on a little-endian machine.
    const unsigned char le[4] = {0xC4, 0x05, 0xAB, 0x00};
    int32_t word = 11208132;
    EXPECT_EQ(std::memcmp(&word, le, 4), 0);

    // Line from 7 to 3: stored low 3, high 7, reversed.
    int32_t line = add_line(7, 3);
    auto props = record(u"MJLinDB", line);
    ASSERT_EQ(props.size(), 5u);
    EXPECT_EQ(props[1].val.lVal, 3);
    EXPECT_EQ(props[2].val.lVal, 7);
    EXPECT_EQ(props[3].val.lVal, 1010101);
    EXPECT_EQ(props[4].val.lVal, 3);
    MapLinRec back{};
    ASSERT_EQ(MapdbLin_Get(line, &back), 0);
    // The record keeps the lower id first whichever way the line was drawn, so the direction has
    // to come back from the rest of the record.
    EXPECT_EQ(back.start, 7);
    EXPECT_EQ(back.end, 3);
    EXPECT_EQ(back.layer, 1);
    EXPECT_EQ(back.colour, 3);

    // First ids of the multi-row tables and of texts.
    EXPECT_EQ(add_polyline({1}), 200010001);
    int32_t fig = 0, text = 0;
    ASSERT_EQ(MapdbGen_Put(&fig, line_figure()), 0);
    EXPECT_EQ(fig, 900010001);
    MapStrRec s{};
    ASSERT_EQ(MapdbStr_Put(&text, s), 0);
    EXPECT_EQ(text, 300000001);
}

} // namespace
} // namespace geopane::testing
