// The intersection program's recalculation as a surveyor runs it from the main program's
// work-record tab, in olza itself played by a script against the simulated instrument: an
// input point moved, every work record ticked, 計算; the result points follow, and a work record
// whose input point lost its coordinates stops the run there with its box.

#include "programs/crosscalc/tests/e2e/olza_run.h"
#include "programs/crosscalc/tests/stored_calcs.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::crosscalc {
namespace {

using e2e::kShellRecalc;
using e2e::kStartUp;
using e2e::OpenStores;
using e2e::Play;
using e2e::ReadText;

TEST(CrossSurveyor, TheShellsRecalculationMovesTheResultsAndAMissingPointStopsIt) {
    testkit::TempDevice device({.manual_clock = false});
    e2e::WriteMenuLayout(device.root());
    ASSERT_NO_FATAL_FAILURE(OpenStores(device.root()));
    MakeMovedWorkRecords();

    // The work-record tab, all ticked, 計算 and its question answered; the first work record's
    // progress screen closes itself, the second's stops at its box.
    ASSERT_TRUE(Play(device.root(), device.outside(), "recalc",
                     std::string(kStartUp) + kShellRecalc +
                         "wait-for 座標エラー 60000\n"
                         "expect-text 1005 座標が存在しません。\n"
                         "shot crosscalc_e2e_recalc_stop.png\n"
                         "tap-id 1006\n"
                         "wait-for-id 1041 30000\n"))
        << ReadText(device.outside() / "recalc.log");

    ASSERT_NO_FATAL_FAILURE(OpenStores(device.root()));
    ExpectMovedResults();
}

} // namespace
} // namespace olza::crosscalc
