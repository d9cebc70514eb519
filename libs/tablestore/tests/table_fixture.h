/*
 * Base fixture for the plane-table tests. SetUp brings up settings, map store and safety log
 * before the library is initialised, and TearDown closes them again. A test places points with
 * AddPoint or SetUpStation, drives the exported calls directly or through Sight, and then reads
 * points, lines and log blocks back from the stores, so it checks what was really written.
 */
#pragma once
// A fresh device with the settings, an empty map store and the safety log of program 310, the
// library's state as at load and after HeiDbInit; helpers to put map points and read back what
// the library stored.

#include "libs/tablestore/state.h"
#include "libs/tablestore/tablestore.h"

#include "libs/geopane/geopane.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/attrkit/attrkit.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace olza::tablestore::testing {

using records::GnssObservation;

class TableTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        // Has to precede HeiDbInit, which takes the zone from the settings.
        SetIntJkn(u"ZahyoKei", 9);
        ASSERT_EQ(Mapdb_Opn(1), 0);
        ASSERT_EQ(VigilancyStt(nullptr, records::kTableProgram, u"平板", 0), 0);
        JZokuseiFileLoad();
        // The state is static and outlives a test, so a chain or station left by the previous one
        // is wiped here. HeiDbInit follows, since the reset would otherwise discard what it loads.
        state() = State{};
        HeiDbInit();
    }
    void TearDown() override {
        VigilancyEnd();
        // Closes until the store refuses, so no open made by a test is left over, and a store
        // already closed does no harm.
        while (Mapdb_Cls() == 0) {
        }
        DeviceTest::TearDown();
    }

    static int32_t AddPoint(int32_t number, double x, double y, double z = 0, bool zKnown = false,
                            const char16_t* name = u"") {
        MapPntRec p{};
        p.number = number;
        std::u16string n(name);
        // Copies no terminator: the zeroed record supplies it, so the name must be shorter than
        // the field.
        std::copy(n.begin(), n.end(), p.name);
        p.x = x;
        p.y = y;
        p.z = z;
        p.zKnown = zKnown ? 1 : 0;
        p.layer = 5;
        p.mark = 1;
        p.colour = 7;
        int32_t id = -1;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(MapdbPnt_Put(&id, p), 0);
        return id;
    }
    static bool Point(int32_t number, MapPntRec* rec, int32_t* id = nullptr) {
        int32_t found = 0;
        if (MapdbPnt_GetId(number, &found) != 0 || MapdbPnt_Get(found, rec) != 0)
            return false;
        if (id != nullptr)
            *id = found;
        return true;
    }
    // Gives 0 for a number not on the map, which tests compare against to show that no point was
    // made.
    static int32_t PointId(int32_t number) {
        int32_t id = 0;
        return MapdbPnt_GetId(number, &id) == 0 ? id : 0;
    }
    static int32_t Count(int32_t (*get)(int32_t*)) {
        // Starts at -1, so a getter that writes nothing is not mistaken for an empty store.
        int32_t n = -1;
        get(&n);
        return n;
    }
    static std::vector<MapLinRec> Lines() {
        std::vector<MapLinRec> out;
        if (MapdbLin_Top() != 0)
            return out;
        int32_t id = 0;
        MapLinRec r{};
        while (MapdbLin_Red(&id, &r) == 0)
            out.push_back(r);
        return out;
    }
    // Matches the two ends in either order and takes map point ids, not point numbers; use PointId
    // to get them.
    static bool HasLine(int32_t a, int32_t b) {
        for (const MapLinRec& l : Lines())
            if ((l.start == a && l.end == b) || (l.start == b && l.end == a))
                return true;
        return false;
    }

    // Station 101 at (1000, 1000, Z 50), backsight 102 due north, set up with reading 0.
    static int SetUpStation(int log = 1) {
        // The backsight lies at azimuth 0 and is read as 0, so a sighting's horizontal angle is
        // directly its map azimuth. The backsight's height stays unknown.
        AddPoint(101, 1000, 1000, 50, true);
        AddPoint(102, 1100, 1000);
        return HeiDbPutTs(log, 0, 101, 102, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, -1);
    }
    // A sighting from 101 with ih = th = 1.5 and zenith 90.
    static int Sight(int number, double h, double sd = 10.0, int attribute = 0, int lineFlags = -1,
                     char hasDistance = 1, int log = 1) {
        // Number 0 asks for an automatic number. The default lineFlags of -1 sets both low bytes
        // to -1, leaving the connecting and radial lines to the settings. With zenith angles,
        // Sight(1, 90.0) after SetUpStation lands at (1000, 1010, 50), as the equal instrument and
        // target heights cancel out.
        return HeiDbPutTs(log, 1, 101, 0, number, 1.5, 1.5, hasDistance, attribute, h, 90.0, sd, lineFlags);
    }

    // Every block of program 310 in the safety log, in writing order.
    static std::vector<std::array<uint8_t, records::kTableRecoveryBlockSize>> SafetyLog() {
        std::vector<std::array<uint8_t, records::kTableRecoveryBlockSize>> out;
        // The time window is wide enough to take in blocks whatever the device clock says within
        // 2000 to 2099.
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, records::kTableProgram);
        // Larger than a block, so a somewhat longer entry still fits and fails the size check
        // below.
        std::array<uint8_t, 300> buf{};
        int size = 0;
        while ((size = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data())) > 0) {
            EXPECT_EQ(size, records::kTableRecoveryBlockSize);
            std::array<uint8_t, records::kTableRecoveryBlockSize> r{};
            std::memcpy(r.data(), buf.data(), r.size());
            out.push_back(r);
        }
        return out;
    }
};

} // namespace olza::tablestore::testing
