// The boundary distance check as a surveyor opens it: the main program connected to the
// simulated instrument, 境界点間観測 started from the program menu, the conditions accepted under
// a part name, the method menu with no side stored, and the work record made.

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "shell/resource.h"
#include "shell/tests/e2e/instrument_fixture.h"

#include <memory>
#include <string>

namespace olza::boundobs {
namespace {

using shell::test::run_until;

class BoundSurveyor : public shell::test::InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libboundobs.so",
                                        bin() / "libboundobs.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=32\r\n");
        linkhost::set_local_instrument(nullptr);
        m_instrument = std::make_shared<tssim::Instrument>(m_world);
        shell::test::g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
    }

    // A control of the program's screen: the top-level window titled with the program's name.
    static HWND Find(int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            HWND title = GetDlgItem(w, IDC_BOUND_TITLE);
            if (IsWindowVisible(w) && title != nullptr && testkit::text_of(title) == u"境界点間観測")
                if (HWND c = GetDlgItem(w, id))
                    return c;
        }
        return nullptr;
    }
};

TEST_F(BoundSurveyor, StartedFromTheMenuConditionsThenMethods) {
    ASSERT_TRUE(start_connected());
    testkit::tap(item(IDC_PRG_BUTTON1));
    ASSERT_TRUE(
        run_until([] { return Find(IDC_BOUND_NEXT) != nullptr && Find(IDC_BOUND_TAB) != nullptr; }, 60000))
        << "the conditions screen";
    formkit::screen_test::enter_text(Find(IDC_BOUND_PART_NAME), u"E2E");
    testkit::tap(Find(IDC_BOUND_NEXT));
    ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_MENU_COUNT) != nullptr; }, 60000)) << "the method menu";
    EXPECT_EQ(testkit::text_of(Find(IDC_BOUND_MENU_COUNT)), u"0");
    testkit::save_screenshot("boundobs_e2e_menu");
    BoundWork& w = BoundWork::Get();
    w.Load(records::kBoundProgram, u"", 1);
    EXPECT_EQ(w.partName, u"E2E") << "the first acceptance made the work record";
    testkit::tap(Find(IDC_BOUND_END));
    EXPECT_TRUE(run_until([] { return Find(IDC_BOUND_MENU_COUNT) == nullptr; }, 60000))
        << "the program ended";
}

} // namespace
} // namespace olza::boundobs
