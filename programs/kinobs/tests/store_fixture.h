/*
 * Runs each test against real stores on a test device. Setup goes from settings and stores to the
 * safety log, then to the work record, which tests reach through Work(). The builders only fill
 * records in memory; a test stores them through Work() and can read the resulting copies back with
 * SafetyLog(). Teardown drops injected file failures first, then the hook and the log, before the
 * device goes.
 */
#pragma once
// What the program's store tests share: a fresh device with the stores open, the safety log
// started, the message boxes counted instead of shown, and records built from their main values.

#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace olza::kinobs {

class StoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZahyoKei", 9);
        StartProgram(kProgramRtk, u"RTK観測");
        ASSERT_EQ(VigilancyStt(nullptr, kProgramRtk, u"RTK観測", 0), 0);
        MessageBoxHook() = [this](HWND, const std::u16string& text, const std::u16string& title, UINT) {
            // Kept as title|text, so one comparison checks both.
            boxes.push_back(title + u"|" + text);
            return answer;
        };
        LoadGeneralSettings();
        LoadCheckSettings();
        Work().LoadBaseList();
        // Part 0 leaves no record open; the next SaveHeader creates one instead of renaming an
        // earlier test's.
        Work().Open(nullptr, 0);
    }
    void TearDown() override {
        // A failed ASSERT can leave a test before its own reset, with a write failure still armed.
        file_ops::reset();
        // The hook captured this fixture, so it must not outlive it.
        MessageBoxHook() = nullptr;
        VigilancyEnd();
        DeviceTest::TearDown();
    }

    // Every safety copy of the program in writing order.
    static std::vector<std::array<uint8_t, 216>> SafetyLog(int program = kProgramRtk) {
        std::vector<std::array<uint8_t, 216>> out;
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, program);
        std::array<uint8_t, 250> buf{};
        // Any result other than 216, end of log or error, ends the loop; the copies read so far
        // are returned.
        while (VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data()) == 216) {
            std::array<uint8_t, 216> r;
            std::memcpy(r.data(), buf.data(), 216);
            out.push_back(r);
        }
        return out;
    }

    // A saved work record named "W1".
    void NewWork() {
        Work().SetName(u"W1");
        ASSERT_EQ(Work().SaveHeader(), 0);
    }

    static records::BaseUseRec BaseUse(int32_t number, double lat = 36.103, double lon = 140.087) {
        records::BaseUseRec r;
        r.number = number;
        r.kind = records::kPosGnss;
        r.a = lat;
        r.b = lon;
        r.c = 50.0;
        return r;
    }

    static records::ObsRunRec Session(int id, int32_t base, int32_t date = 20241015) {
        records::ObsRunRec r;
        r.id = static_cast<int16_t>(id);
        r.baseNumber = base;
        r.date = date;
        return r;
    }

    // The daily number stays unset here: AddObservation assigns it from session, kind, remeasure
    // and date.
    static records::RtkObsRec Observation(int id, int32_t point, int kind = 0, int remeasure = 0,
                                          int32_t date = 20241015) {
        records::RtkObsRec r;
        r.id = static_cast<int16_t>(id);
        r.point = point;
        r.kind = static_cast<uint8_t>(kind);
        r.remeasure = static_cast<uint8_t>(remeasure);
        r.date = date;
        r.latitude = 36.103;
        r.longitude = 140.087;
        r.height = 50.0;
        return r;
    }

    std::vector<std::u16string> boxes;
    int answer = IDOK;
};

} // namespace olza::kinobs
