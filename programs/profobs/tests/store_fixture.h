#pragma once
// What the store tests share: the stores opened empty, the safety log started, write errors
// counted, the safety log read back, and records made up for a run.

#include "programs/profobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::profobs {

class ProfStoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(VigilancyStt(nullptr, 302, u"縦断観測", 0), 0);
        c = ProfObsContext{};
        c.onWriteError = [this] { ++writeErrors; };
        ProfLoadWork(c, 302, u"縦断観測", 0);
    }
    void TearDown() override {
        file_ops::reset();
        VigilancyEnd();
        DeviceTest::TearDown();
    }

    struct Copy {
        int size;
        std::vector<uint8_t> bytes;
    };
    // Every block of program 302 in the safety log, in writing order.
    static std::vector<Copy> SafetyLog() {
        std::vector<Copy> out;
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, 302);
        uint8_t buf[300] = {};
        for (int n; (n = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf)) > 0;)
            out.push_back({n, std::vector<uint8_t>(buf, buf + n)});
        return out;
    }

    static records::ProfObsRecord Tp(uint8_t type, const std::u16string& name, double distance,
                                     uint8_t method = records::kProfTotalStation) {
        records::ProfObsRecord r;
        r.kind = records::kProfKindTp;
        r.method = method;
        r.type = type;
        ProfPutText(r.name, name);
        r.distance = distance;
        r.reading = 1.5;
        r.horizontal = 10.0;
        r.vertical = 90.0;
        r.slope = 20.0;
        r.pileMode = 0;
        return r;
    }
    static records::ProfObsRecord Obs(uint8_t type, const std::u16string& name, double distance,
                                      bool tpList = false) {
        records::ProfObsRecord r;
        r.kind = records::kProfKindObs;
        r.type = type;
        ProfPutText(r.name, name);
        r.distance = distance;
        r.reading = 1.6;
        r.tpList = tpList ? 1 : 0;
        return r;
    }

    // A new work record with its header and a first TP on BM1 in the current run.
    void NewWithTp() {
        ASSERT_EQ(ProfSaveWork(c, u"ROUTE1"), 0);
        records::ProfHeaderRecord h = c.header;
        ProfPutText(h.startName, u"BM1");
        h.startHeight = 10.0;
        ASSERT_EQ(ProfWriteHeader(c, h), 0);
        ProfLoadTpRecords(c);
        ASSERT_EQ(ProfWriteRecord(c, 0, Tp(records::kProfBackBm, u"BM1", 12.0)), 0);
    }

    // The names stored at the current TP's node, in stored order.
    std::vector<std::u16string> StoredNames() const {
        std::vector<std::u16string> out;
        ProfTpEntry e;
        ProfGetTp(c, ProfTpIndex(c), &e);
        int p = -1;
        if (JDbData0top(e.node.part, e.node.node, e.node.slot, &p) != 0)
            return out;
        records::ProfObsRecord r;
        while (p != -1 && JDbData0get(e.node.part, e.node.node, e.node.slot, &p, sizeof r, &r) == 0)
            out.push_back(ProfText(r.name));
        return out;
    }

    ProfObsContext c;
    int writeErrors = 0;
};

} // namespace olza::profobs
