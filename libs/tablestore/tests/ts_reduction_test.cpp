// Total-station sightings reduced into map points, lines and figures on a real map store.

#include "table_fixture.h"

#include "libs/pointstore/pointstore.h"

namespace olza::tablestore::testing {
namespace {

using TsReduction = TableTest;

TEST_F(TsReduction, SightingBecomesAMapPointInBothVerticalModes) {
    struct Case {
        int verticalMode;
        double v, sd;
        double x, y, z;
    };
    const Case cases[] = {
        {0, 90.0, 10.0, 1000.000, 1010.000, 50.000},  // zenith, level
        {1, 0.0, 10.0, 1000.000, 1010.000, 50.000},   // from the horizontal, level
        {0, 80.0, 10.0, 1000.000, 1009.848, 51.736},  // zenith 80: up 1.736
        {1, 10.0, 10.0, 1000.000, 1009.848, 51.736},  // 10 above the horizontal: the same
        {0, 100.0, 10.0, 1000.000, 1009.848, 48.264}, // below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        state().verticalMode = c.verticalMode;
        ASSERT_EQ(SetUpStation(), 0);
        ASSERT_EQ(HeiDbPutTs(1, 1, 101, 0, 1, 1.5, 1.5, 1, 0, 90.0, c.v, c.sd, 0), 0);
        MapPntRec p{};
        ASSERT_TRUE(Point(1, &p));
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
        EXPECT_DOUBLE_EQ(p.z, c.z);
        EXPECT_EQ(p.zKnown, 1);
        EXPECT_EQ(p.layer, 0);
        EXPECT_EQ(p.mark, 81);
        EXPECT_EQ(p.colour, 32);
        EXPECT_EQ(p.source, 1);
    }
    // The observation records: the set-ups and the sightings as passed.
    EXPECT_EQ(Count(MapdbHvd_GetCnt), 10);
    HvdRec r{};
    MapTimeRec t{};
    ASSERT_EQ(MapdbHvd_Get(1, &r, &t), 0);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.instrumentPoint, 101);
    EXPECT_EQ(r.targetPoint, 1);
    EXPECT_EQ(r.horizontal, 90.0);
    EXPECT_EQ(r.distance, 10.0);
    EXPECT_EQ(r.instrumentHeight, 1.5);
}

TEST_F(TsReduction, ComputedPointsFollowTheOrientation) {
    // Backsight due east read as 30 degrees: a reading of 120 looks due south.
    AddPoint(101, 1000, 1000, 50, true);
    AddPoint(102, 1000, 1100);
    ASSERT_EQ(HeiDbPutTs(0, 0, 101, 102, 0, 1.5, 0, 1, 0, 30.0, 90.0, 100.0, -1), 0);
    double x = 0, y = 0, z = 0;
    HeiDbComp_XYZ(1.6, 1.5, 120.0, 90.0, 25.0, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 975.0);
    EXPECT_DOUBLE_EQ(y, 1000.0);
    EXPECT_DOUBLE_EQ(z, 50.1);
}

TEST_F(TsReduction, NoDistancePutsThePointFiftyMetresOutWithARadialLineOnly) {
    JknPutKessen(1);
    ASSERT_EQ(SetUpStation(), 0);
    ASSERT_EQ(Sight(1, 90.0), 0);
    const int32_t first = PointId(1);
    ASSERT_EQ(Sight(2, 180.0, 0.0, 0, 0x0101, 0), 0); // no distance, both lines asked for
    MapPntRec p{};
    ASSERT_TRUE(Point(2, &p));
    EXPECT_DOUBLE_EQ(p.x, 950.0);
    EXPECT_DOUBLE_EQ(p.y, 1000.0);
    EXPECT_DOUBLE_EQ(p.z, 50.0);
    EXPECT_TRUE(HasLine(PointId(101), PointId(2)));
    EXPECT_FALSE(HasLine(first, PointId(2)));
    // The chain did not advance: the next sighting joins point 1.
    ASSERT_EQ(Sight(3, 0.0), 0);
    EXPECT_TRUE(HasLine(first, PointId(3)));
    EXPECT_EQ(state().chain.count, 2);
}

TEST_F(TsReduction, LinesFollowFlagsAndSettings) {
    ASSERT_EQ(SetUpStation(), 0);
    ASSERT_EQ(Sight(1, 90.0, 10.0, 0, -1), 0); // settings both off: no line
    EXPECT_TRUE(Lines().empty());
    ASSERT_EQ(Sight(2, 100.0, 10.0, 0, 0x0101), 0); // both asked for
    EXPECT_TRUE(HasLine(PointId(101), PointId(2)));
    EXPECT_TRUE(HasLine(PointId(1), PointId(2)));
    const MapLinRec l = Lines().front();
    EXPECT_EQ(l.layer, JknGetLayNo());
    EXPECT_EQ(l.lineType, 1);
    EXPECT_EQ(l.width, 1);
    EXPECT_EQ(l.colour, 3);
    JknPutKessen(1);
    ASSERT_EQ(Sight(3, 110.0, 10.0, 0, 0x00FF), 0); // -1 low byte: the setting (on)
    EXPECT_TRUE(HasLine(PointId(2), PointId(3)));
    EXPECT_FALSE(HasLine(PointId(101), PointId(3)));
    // A new chain: the first sighting gets no connecting line.
    HeiDbInit();
    ASSERT_EQ(SetUpStation(), 0);
    ASSERT_EQ(Sight(4, 120.0), 0);
    EXPECT_FALSE(HasLine(PointId(3), PointId(4)));
    ASSERT_EQ(Sight(5, 130.0), 0);
    EXPECT_TRUE(HasLine(PointId(4), PointId(5)));
}

TEST_F(TsReduction, AttributesMakeFiguresAndEndThem) {
    write_host(root() / "Disk" / "olzadata" / "ZOKUSEI.TXT",
               "10,13,0,fence,2,4\r\n20,15,17,pole,0,6\r\n30,18,0,label,3,9\r\n");
    ASSERT_EQ(JZokuseiFileLoad(), 3);
    JknPutKessen(1);
    JknPutLayNo(4);
    JknPutColorNo(8);
    ASSERT_EQ(SetUpStation(), 0);
    struct Case {
        int attribute;
        int kind, layer, colour, style0, style1;
    };
    const Case cases[] = {
        {10, 1, 3, 4, 1, 1}, // class 13: a line figure
        {20, 0, 1, 6, 2, 0}, // class 15: a mark, style 17 modulo 15
        {30, 2, 4, 9, 0, 0}, // class 18: a text
        {40, 1, 4, 8, 1, 1}, // not in the file: a line on the current layer and colour
    };
    int number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const int32_t before = Count(MapdbGen_GetCnt);
        ++number;
        ASSERT_EQ(Sight(number, number * 3.0, 10.0, c.attribute), 0);
        ASSERT_EQ(Count(MapdbGen_GetCnt), before + 1);
        const int32_t figure = state().chain.figureId;
        int32_t count = 0;
        GenHeadRec head{};
        MapTimeRec t{};
        ASSERT_EQ(MapdbGen_Get(figure, &count, &head, &t), 0);
        EXPECT_EQ(head.kind, c.kind);
        EXPECT_EQ(head.layer, c.layer);
        EXPECT_EQ(head.colour, c.colour);
        EXPECT_EQ(head.attribute, c.attribute);
        if (c.kind != 2) {
            EXPECT_EQ(head.line.markOrType, c.style0);
            EXPECT_EQ(head.line.width, c.style1);
        }
        // Attribute 0 joins the running figure; no line is drawn in figure mode.
        ++number;
        ASSERT_EQ(Sight(number, number * 3.0, 10.0, 0), 0);
        ASSERT_EQ(MapdbGen_Get(figure, &count, &head, &t), 0);
        EXPECT_EQ(count, 2);
        EXPECT_FALSE(HasLine(PointId(number - 1), PointId(number)));
    }
    // 9999: the point and nothing else; 9998 ends the figure and takes the ordinary lines.
    const int32_t lines = Count(MapdbLin_GetCnt);
    const int32_t chain = state().chain.count;
    ASSERT_EQ(Sight(90, 200.0, 10.0, 9999), 0);
    EXPECT_EQ(Count(MapdbLin_GetCnt), lines);
    EXPECT_EQ(state().chain.count, chain);
    ASSERT_EQ(Sight(91, 210.0, 10.0, 9998), 0);
    EXPECT_EQ(state().chain.figureId, -1);
    EXPECT_EQ(state().chain.figureMode, 0);
    EXPECT_TRUE(HasLine(PointId(number), PointId(91)));
}

TEST_F(TsReduction, ExplicitNumberRewritesTheMapPoint) {
    ASSERT_EQ(SetUpStation(), 0);
    AddPoint(5, 1, 2, 3, true, u"KEEP");
    ASSERT_EQ(HeiDbPutTs(1, 1, 101, 0, 5, 0.0, 1.5, 1, 0, 90.0, 90.0, 10.0, 0), 0);
    MapPntRec p{};
    ASSERT_TRUE(Point(5, &p));
    EXPECT_EQ(Count(MapdbPnt_GetCnt), 3);
    EXPECT_EQ(std::u16string(p.name), u"KEEP");
    EXPECT_DOUBLE_EQ(p.y, 1010.0);
    EXPECT_EQ(p.zKnown, 0); // instrument height 0: no height
    EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(p.layer, 0);
    EXPECT_EQ(p.mark, 81);
    EXPECT_EQ(p.colour, 32);
}

TEST_F(TsReduction, AutomaticNumbersSkipPointsOnTheMap) {
    ASSERT_EQ(SetUpStation(), 0);
    AddPoint(1, 0, 0, 0, false, u"KEYED");
    AddPoint(2, 5, 5);
    JknPutSttNoNm(1, u"A1");
    ASSERT_EQ(Sight(0, 90.0), 0);
    MapPntRec p{};
    ASSERT_TRUE(Point(1, &p));
    EXPECT_EQ(std::u16string(p.name), u"KEYED"); // not rewritten
    ASSERT_TRUE(Point(3, &p));
    EXPECT_EQ(std::u16string(p.name), u"A3");
    EXPECT_DOUBLE_EQ(p.y, 1010.0);
    int number = 0;
    WCHAR name[64]{};
    JknGetSttNoNm(&number, name);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(std::u16string(name), u"A4");
    // The safety copy holds the number given.
    EXPECT_EQ(SafetyLog().back()[8], 3);

    // Counting down by 2 ("NoMov" 2, "NoCount" 1) past a point on the map.
    SetIntJkn(u"NoMov", 2);
    SetIntJkn(u"NoCount", 1);
    AddPoint(50, 9, 9);
    JknPutSttNoNm(52, u"B52");
    ASSERT_EQ(Sight(0, 100.0), 0);
    ASSERT_EQ(Sight(0, 110.0), 0);
    EXPECT_TRUE(Point(52, &p));
    EXPECT_TRUE(Point(48, &p));
    EXPECT_EQ(std::u16string(p.name), u"B48");
}

TEST_F(TsReduction, NoFreeAutomaticNumberStoresNothing) {
    ASSERT_EQ(SetUpStation(), 0);
    const size_t logged = SafetyLog().size();
    SetIntJkn(u"NoMov", 0); // counts as 1
    AddPoint(99998, 0, 0);
    AddPoint(99999, 0, 0);
    JknPutSttNoNm(99998, u"");
    EXPECT_EQ(Sight(0, 90.0), -2);
    EXPECT_EQ(Count(MapdbHvd_GetCnt), 1);
    EXPECT_EQ(SafetyLog().size(), logged);
    EXPECT_EQ(Count(MapdbPnt_GetCnt), 4);
    // The last number is taken; the next is not offered again.
    SetIntJkn(u"NoMov", 1);
    JknPutSttNoNm(99997, u"");
    ASSERT_EQ(Sight(0, 90.0), 0);
    EXPECT_TRUE(PointId(99997) != 0);
    EXPECT_EQ(Sight(0, 100.0), -2);
}

TEST_F(TsReduction, NoStationSetStoresTheSightingWithoutAPoint) {
    struct Case {
        const char* what;
        bool station, backsight;
        double bx, by;
    };
    const Case cases[] = {
        {"no set-up", false, false, 0, 0},
        {"station off the map", false, true, 1100, 1000},
        {"backsight off the map", true, false, 0, 0},
        {"both at one place", true, true, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (Mapdb_Cls() == 0) {
        }
        ASSERT_EQ(Mapdb_Opn(1), 0);
        state() = State{};
        HeiDbInit();
        if (c.station)
            AddPoint(101, 1000, 1000, 50, true);
        if (c.backsight)
            AddPoint(102, c.bx, c.by);
        if (std::string(c.what) != "no set-up") {
            ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, -1), 0);
        }
        const size_t logged = SafetyLog().size();
        const int32_t points = Count(MapdbPnt_GetCnt);
        EXPECT_EQ(Sight(1, 90.0), 1);
        EXPECT_EQ(Count(MapdbPnt_GetCnt), points);
        EXPECT_EQ(SafetyLog().size(), logged + 1);
        HvdRec r{};
        MapTimeRec t{};
        EXPECT_EQ(MapdbHvd_Get(Count(MapdbHvd_GetCnt) - 1, &r, &t), 0);
        EXPECT_EQ(r.targetPoint, 1);
        HeiDbCmpTs(1, 1, 101, 0, 1, 1.5, 1.5, 1, 0, 90.0, 90.0, 10.0);
        EXPECT_EQ(Count(MapdbPnt_GetCnt), points);
    }
}

TEST_F(TsReduction, FailedStoreWritesAreReported) {
    ASSERT_EQ(SetUpStation(), 0);
    const size_t logged = SafetyLog().size();
    while (Mapdb_Cls() == 0) {
    }
    EXPECT_EQ(Sight(1, 90.0), -1);
    EXPECT_EQ(SafetyLog().size(), logged); // the observation the store refused is not logged
    ASSERT_EQ(Mapdb_Opn(0), 0);
    // A safety log that refuses the block: the map has the sighting, the caller is told.
    VigilancyEnd();
    EXPECT_EQ(Sight(2, 90.0), -1);
    EXPECT_NE(PointId(2), 0);
    ASSERT_EQ(VigilancyStt(nullptr, records::kTableProgram, u"平板", 0), 0);
}

TEST_F(TsReduction, RecomputeRewritesOnlyThePoint) {
    ASSERT_EQ(SetUpStation(), 0);
    AddPoint(7, 1, 2, 3, true, u"P7");
    const int32_t observations = Count(MapdbHvd_GetCnt);
    const size_t logged = SafetyLog().size();
    HeiDbCmpTs(0, 1, 101, 0, 7, 1.5, 1.5, 1, 0, 90.0, 90.0, 10.0); // heights only
    MapPntRec p{};
    ASSERT_TRUE(Point(7, &p));
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.z, 50.0);
    EXPECT_EQ(p.layer, 5); // the record is kept
    HeiDbCmpTs(1, 1, 101, 0, 7, 0.0, 1.5, 1, 0, 90.0, 90.0, 10.0);
    ASSERT_TRUE(Point(7, &p));
    EXPECT_DOUBLE_EQ(p.y, 1010.0);
    EXPECT_EQ(p.zKnown, 0);
    HeiDbCmpTs(1, 1, 101, 0, 8, 1.5, 1.5, 1, 0, 180.0, 90.0, 10.0); // not on the map: made
    ASSERT_TRUE(Point(8, &p));
    EXPECT_DOUBLE_EQ(p.x, 990.0);
    EXPECT_EQ(p.mark, 81);
    EXPECT_EQ(p.source, 1);
    EXPECT_EQ(Count(MapdbHvd_GetCnt), observations);
    EXPECT_EQ(SafetyLog().size(), logged);
    EXPECT_TRUE(Lines().empty());
    // A set-up through the recompute orients the next ones.
    // One whose backsight is not on the map places nothing, and says so.
    EXPECT_EQ(HeiDbCmpTs(1, 0, 101, 104, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0), 1);
    EXPECT_EQ(HeiDbCmpTs(1, 1, 101, 0, 8, 1.5, 1.5, 1, 0, 90.0, 90.0, 10.0), 1);
    AddPoint(103, 1000, 900);
    EXPECT_EQ(HeiDbCmpTs(1, 0, 101, 103, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0), 0);
    EXPECT_EQ(HeiDbCmpTs(1, 1, 101, 0, 8, 1.5, 1.5, 1, 0, 90.0, 90.0, 10.0), 0);
    ASSERT_TRUE(Point(8, &p));
    EXPECT_DOUBLE_EQ(p.x, 1010.0);
}

TEST_F(TsReduction, HeldStationRestoresTheSavedChain) {
    JknPutKessen(1);
    ASSERT_EQ(SetUpStation(), 0);
    const olza::records::StationRecord held{101, 102, 0.0, 0};
    HeiDbPutBs(&held);
    EXPECT_EQ(HeiDbChkBs(), 1);
    ASSERT_EQ(Sight(1, 90.0), 0);
    ASSERT_EQ(Sight(2, 100.0, 10.0, 0, -1, 1, 0), 0); // log 0: the saved copy stays at point 1
    const olza::records::SightRecord sight{1.5, 1.2, 4};
    HeiDbPutSj(&sight);

    HeiDbInit(); // a plug-in started again
    EXPECT_FALSE(state().orientation.stationSet);
    EXPECT_EQ(HeiDbChkBs(), 1);
    olza::records::StationRecord back{};
    HeiDbGetBs(&back);
    EXPECT_EQ(back.stationNo, 101);
    EXPECT_EQ(back.backsightNo, 102);
    EXPECT_TRUE(state().orientation.stationSet);
    EXPECT_EQ(state().chain.count, 1);
    EXPECT_EQ(state().chain.lastId, PointId(1));
    ASSERT_EQ(Sight(3, 120.0), 0);
    EXPECT_TRUE(HasLine(PointId(1), PointId(3)));
    olza::records::SightRecord sightBack{};
    HeiDbGetSj(&sightBack);
    EXPECT_EQ(sightBack.targetHeight, 1.2);
    EXPECT_EQ(sightBack.sightings, 4);
    HeiDbClrBs();
    EXPECT_EQ(HeiDbChkBs(), 0);
    EXPECT_TRUE(state().orientation.stationSet);
}

} // namespace
} // namespace olza::tablestore::testing
