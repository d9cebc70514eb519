#pragma once
// The ageing test loaded and started as the main program starts it (program 9999, empty title),
// with the fake instrument of the set-observation tests behind the proxy: the tests set what it
// reads and send the events the host forwards.

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/tests/log_lines.h"

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace olza::ageing {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// A registered direction in whole arc-seconds.
struct Sighting {
    int ha = 0;
    int va = 324000;
    int mode = 0;
};

class AgeingScreens : public ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        std::filesystem::create_directories(desktop());
        instrument = std::make_unique<setobs::SetObsInstrument>();
        instrument->Set("status0", 1);
        instrument->Set("angle1", 0);
        instrument->Set("angle3", 324000);
        instrument->Set("dist4", 100.0);
        ASSERT_NO_FATAL_FAILURE(Load(u"Ageing"));
        ASSERT_NO_FATAL_FAILURE(Begin(9999, u"", 0));
    }
    void TearDown() override {
        ProgramHostTest::TearDown();
        instrument.reset();
    }

    std::filesystem::path desktop() const { return root() / "Windows" / "Desktop"; }
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    static std::u16string Text(int id) { return text_of(Item(id)); }
    // Aims the fake at a direction and presses its record key on the registration screen.
    void Record(const Sighting& s) {
        instrument->Set("angle1", s.ha);
        instrument->Set("angle3", s.va);
        tap(Item(s.mode == 1 ? IDC_AGE_NOPRISM : IDC_AGE_PRISM));
        Event(42);
    }
    // Registers the reference and the test points from the main screen and goes back to it.
    void Register(const std::vector<Sighting>& sightings) {
        tap(Item(IDC_AGE_REGISTER));
        for (const Sighting& s : sightings)
            Record(s);
        tap(Item(IDC_AGE_BUTTON0));
    }
    // Sets a count field of the main screen as the surveyor types it, and leaves it (a tap on
    // another control: the test's pump does no dialog keys for a modeless screen).
    void Count(int id, const char16_t* value) {
        type_into(Item(id), value);
        focus(Item(IDC_AGE_REGISTER));
    }
    // From the main screen to the run screen, the reference direction taken at `direction`.
    void ToRun(int direction = 0) {
        tap(Item(IDC_AGE_START));
        instrument->Set("angle1", direction);
        Event(42);
        tap(Item(IDC_AGE_BUTTON5));
        ASSERT_NE(Item(IDC_AGE_RUN_START), nullptr);
    }
    // The one log of that kind ("PR" or "NP") on the desktop; empty when there is none.
    std::string Log(const std::string& kind) const {
        for (const auto& e : std::filesystem::directory_iterator(desktop()))
            if (e.path().filename().string().rfind(kind, 0) == 0)
                return read_host(e.path());
        return {};
    }
    std::vector<std::string> LogLines(const std::string& kind) const { return SplitLines(Log(kind)); }
    int Calls(const std::string& prefix) const { return static_cast<int>(instrument->Calls(prefix).size()); }

    std::unique_ptr<setobs::SetObsInstrument> instrument;
};

} // namespace olza::ageing
