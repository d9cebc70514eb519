// The programs inside the main program, as a surveyor starts them from the program menu: a
// control-point route named, its conditions and its definition stored with keyed points, the
// work-record tab and the safety log checked; the program killed (SIGKILL) once the definition
// is stored and the work record continued afterwards; and the projection-point program creating
// its work record.

#include "programs/setobs-common/setobs_resource.h"

#include "common/records/setobs_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/utf.h"
#include "platform/user/commctrl/listview.h"
#include "shell/resource.h"
#include "shell/tests/e2e/killed_writer.h"
#include "shell/tests/shell_fixture.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

using formkit::screen_test::enter_text;

// The tests drive the programs only through the screen: they start the main program, find controls
// by window title and id, tap them and pump messages until the next screen shows. StoreRoute
// enters one route and ExpectRouteStored then reads the store and the safety log directly, without
// the screen. Both serve the plain route test and the killed-writer pair, so the values keyed in
// the one and expected in the other must change together.
class SetObsE2E : public shell::test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The modules must be in the fixture's own bin directory before start() is called, since
        // the menu entries below lead to programs in them.
        for (const char* module : {"libctrlobs.so", "libspurobs.so"})
            std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / module,
                                            bin() / module);
        // The two menu entries become the first two program buttons: the tests tap IDC_PRG_BUTTON1
        // for 350 and IDC_PRG_BUTTON1 + 1 for 351.
        write_host(root() / "Disk/olzadata/olza.ini",
                   "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=350\r\n01-02=351\r\n");
    }

    // A control of the program's screen: the top-level window titled with the program title.
    static HWND Find(const char16_t* title, int id) {
        // A window with the right title but without the control does not end the search, because
        // several visible windows can carry the program's title. Null means that the control is
        // not on screen now, which lets callers poll for a screen to appear or to go.
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w) == title)
                if (HWND c = testkit::find_control(w, id))
                    return c;
        return nullptr;
    }
    static HWND Ctrl(int id) { return Find(u"図根点観測", id); }
    static bool Settle(const std::function<bool()>& done) {
        // At most 2000 turns of 5, so the clock moves by no more than 10000 in all. The condition
        // is tested before the clock is advanced, so one that holds after the first pump costs no
        // clock time.
        for (int i = 0; i < 2000; ++i) {
            mfc_pump_until_idle();
            if (done())
                return true;
            clock_advance(5);
        }
        return false;
    }
    // Taps and notes the texts of the boxes that open (answered with OK).
    static std::vector<std::u16string> TapNoting(HWND control) {
        // Shared ownership, because each queued handler keeps its own reference to the list while
        // it waits for a box.
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < 3; ++i)
            testkit::on_next_modal([seen](HWND box) {
                // The text is read before OK is tapped, as the tap may close the box.
                seen->push_back(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
                testkit::tap(GetDlgItem(box, IDC_TMB_OK));
                formkit::screen_test::end_if_open(box);
            });
        testkit::tap(control);
        mfc_pump_until_idle();
        // Handlers that met no box are dropped here; left in the queue, they would answer a box
        // opened by a later step.
        testkit::forget_pending_answers();
        return *seen;
    }

    // 図根点観測 from the program menu, a route named, 甲一 conditions and a definition with
    // keyed points stored.
    void StoreRoute() {
        // A failed ASSERT returns from this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(start());
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(Settle([] { return Ctrl(IDC_WORK_NAME) != nullptr; }));
        testkit::save_screenshot("setobs_e2e_menu");
        enter_text(Ctrl(IDC_WORK_NAME), u"A01B023004");
        testkit::tap(Ctrl(IDC_MENU1));
        ASSERT_TRUE(Settle([] { return Ctrl(IDC_ACCURACY_CLASS) != nullptr; }));
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBSERVATION_CLASS)), u"図根多角");
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_ACCURACY_CLASS)), u"甲一");
        // No box is expected when the conditions are stored. Any that opens is answered, so the
        // run is not blocked, and its text becomes the failure message.
        for (const std::u16string& b : TapNoting(Ctrl(IDC_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(Settle([] { return Ctrl(IDC_ORDER) != nullptr; }));
        enter_text(Ctrl(IDC_ORDER), u"1");
        const struct {
            int no, name;
            const char16_t *number, *text;
        } points[] = {{IDC_START_NO, IDC_START_NAME, u"11", u"S11"},
                      {IDC_BACKSIGHT_NO, IDC_BACKSIGHT_NAME, u"12", u"B12"},
                      {IDC_ARRIVAL_NO, IDC_ARRIVAL_NAME, u"15", u"E15"},
                      {IDC_ATTACH_NO, IDC_ATTACH_NAME, u"16", u"T16"}};
        // ExpectPointsStored looks up these numbers again, and the reopening test reads back the
        // first and last pair.
        for (const auto& p : points) {
            enter_text(Ctrl(p.no), p.number);
            enter_text(Ctrl(p.name), p.text);
        }
        testkit::save_screenshot("setobs_e2e_route_definition");
        for (const std::u16string& b : TapNoting(Ctrl(IDC_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
    }

    // The keyed points went to the coordinate list.
    static void ExpectPointsStored() {
        for (int n : {11, 12, 15, 16})
            EXPECT_GE(JZaSearchNo(n), 0) << n;
    }

    // The route in the store and the safety log as the surveyor entered it.
    void ExpectRouteStored() {
        WCHAR name[260] = {}, title[260] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"A01B023004");
        EXPECT_EQ(program, 350);
        EXPECT_EQ(value, 2);
        JDbNodeLoc root{};
        ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
        std::vector<std::array<uint8_t, 104>> records;
        // The loop relies on JDbData0get moving p on to the next record; a negative p or a
        // non-zero result ends it.
        int p = -1;
        ASSERT_EQ(JDbData0top(root.part, root.node, root.slot, &p), 0);
        std::array<uint8_t, 104> r{};
        while (p >= 0 && JDbData0get(root.part, root.node, root.slot, &p, 104, r.data()) == 0)
            records.push_back(r);
        ASSERT_EQ(records.size(), 2u);
        const uint8_t conditions[13] = {0, 0, 0, 0, 0, 0, 2, 1, 2, 0x14, 0x1E, 0x3C, 0x0F};
        // Only the leading 13 of the 104 bytes are compared with fixed values; the safety log
        // check below covers the full record.
        EXPECT_EQ(std::memcmp(records[0].data(), conditions, 13), 0);
        const uint8_t definition[32] = {1,  0, 0, 0, 1,  0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0,
                                        15, 0, 0, 0, 16, 0, 0, 0, 1,  0, 0, 0, 0,  0, 0, 0};
        EXPECT_EQ(std::memcmp(records[1].data(), definition, 32), 0);

        // The safety log: each record after the work-record number and name, 136 bytes each.
        ASSERT_EQ(VigilancyStt(nullptr, 350, u"", 0), 0);
        // The wide date range keeps the check independent of the date the clock shows during the
        // run.
        ASSERT_EQ(VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, 350), 0);
        std::vector<std::vector<uint8_t>> log;
        uint8_t buffer[250];
        uint16_t y = 0;
        uint8_t mo = 0, d = 0, h = 0, mi = 0;
        // The buffer is reused by each read, so every block is copied out at its own size; a size
        // of zero or less ends the log.
        for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;)
            log.emplace_back(buffer, buffer + size);
        // Closed before the assertions, so that a failing one does not leave the log open.
        VigilancyEnd();
        ASSERT_EQ(log.size(), 2u);
        const char16_t routeName[] = u"A01B023004";
        for (size_t i = 0; i < 2; ++i) {
            ASSERT_EQ(log[i].size(), 136u);
            EXPECT_EQ(log[i][0], 1) << "work record 1";
            // The name with its terminator is 11 characters, 22 bytes, and fills bytes 4 to 25.
            // The record starts at byte 32, and 32 + 104 gives the 136 checked above.
            EXPECT_EQ(std::memcmp(log[i].data() + 4, routeName, sizeof routeName), 0);
            EXPECT_EQ(std::memcmp(log[i].data() + 32, records[i].data(), 104), 0) << i;
        }
    }
};

TEST_F(SetObsE2E, RouteFromTheProgramMenu) {
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    ASSERT_NO_FATAL_FAILURE(ExpectRouteStored());
    ExpectPointsStored();
    // The work-record tab lists the route under the program's title.
    testkit::tap(Ctrl(IDC_BUTTON0));
    // The first tap leads back to the program's menu, the second closes the program; only then is
    // the main program's tab used.
    ASSERT_TRUE(Settle([] { return Ctrl(IDC_MENU1) != nullptr; }));
    testkit::tap(Ctrl(IDC_BUTTON0));
    ASSERT_TRUE(Settle([] { return Ctrl(IDC_MENU1) == nullptr; }));
    select_tab(1);
    HWND records = item(IDC_DAT_RECORDS);
    ASSERT_EQ(SendMessage(records, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(formkit::screen_test::cell(records, 0, 1), u"A01B023004");
    EXPECT_EQ(formkit::screen_test::cell(records, 0, 2), u"図根点観測");
    testkit::save_screenshot("setobs_e2e_work_records");
}

// The writer half of the next test, run in a process of its own on the device root it is given.
TEST_F(SetObsE2E, CHILD_WriterKilledAfterTheDefinition) {
    const std::string shared = shell::test::shared_root_for_writer("OLZA_SETOBS_SHARED_ROOT", outside());
    ASSERT_FALSE(shared.empty());
    // Set before StoreRoute, so that the route is written under the root the parent test examines.
    set_device_root(shared);
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    std::printf("definition stored\n");
    // Output to a pipe is buffered, and SIGKILL would discard whatever had not been flushed.
    std::fflush(stdout);
    // The condition never holds, so the program keeps pumping messages until the turns run out;
    // pause() then holds the process, so that it does not reach its normal teardown before the
    // kill.
    Settle([] { return false; });
    ::pause();
}

TEST_F(SetObsE2E, KilledAfterTheDefinitionBothRecordsReopen) {
    const std::string said = shell::test::run_killed_writer("OLZA_SETOBS_SHARED_ROOT", root(), outside(),
                                                            "SetObsE2E.CHILD_WriterKilledAfterTheDefinition",
                                                            "definition stored\n");
    ASSERT_NE(said.find("definition stored\n"), std::string::npos) << said;
    // Checked before start(), so the records are those the killed process left and not something
    // written on reopening.
    ASSERT_NO_FATAL_FAILURE(ExpectRouteStored());

    // Continued from the work-record tab: the name, the conditions and the definition are back.
    ASSERT_TRUE(start());
    ExpectPointsStored();
    select_tab(1);
    HWND records = item(IDC_DAT_RECORDS);
    ASSERT_EQ(SendMessage(records, LVM_GETITEMCOUNT, 0, 0), 1);
    LVITEM row{};
    // Only the state bits named in the mask are changed. The row is selected by message, and the
    // button tapped next works on that selection.
    row.stateMask = row.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(records, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&row));
    testkit::tap(item(IDC_DAT_CORRECT));
    ASSERT_TRUE(Settle([] { return Ctrl(IDC_WORK_NAME) != nullptr; }));
    EXPECT_EQ(testkit::text_of(Ctrl(IDC_WORK_NAME)), u"A01B023004");
    testkit::tap(Ctrl(IDC_MENU1));
    ASSERT_TRUE(Settle([] { return Ctrl(IDC_ACCURACY_CLASS) != nullptr; }));
    EXPECT_EQ(GetFocus(), Ctrl(IDC_BUTTON5)) << "a stored record puts the focus on 次へ>";
    testkit::tap(Ctrl(IDC_BUTTON5));
    ASSERT_TRUE(Settle([] { return Ctrl(IDC_ORDER) != nullptr; }));
    EXPECT_EQ(testkit::text_of(Ctrl(IDC_START_NO)), u"11");
    EXPECT_EQ(testkit::text_of(Ctrl(IDC_START_NAME)), u"S11");
    EXPECT_EQ(testkit::text_of(Ctrl(IDC_ATTACH_NO)), u"16");
    EXPECT_EQ(testkit::text_of(Ctrl(IDC_ATTACH_NAME)), u"T16");
    testkit::save_screenshot("setobs_e2e_definition_reopened");
}

TEST_F(SetObsE2E, ProjectionPointsCreateTheirWorkRecord) {
    ASSERT_TRUE(start());
    testkit::tap(item(IDC_PRG_BUTTON1 + 1));
    ASSERT_TRUE(Settle([] { return Find(u"突出点観測", IDC_WORK_NAME) != nullptr; }));
    EXPECT_EQ(testkit::text_of(Find(u"突出点観測", IDC_BUTTON2)), u"判別条件");
    enter_text(Find(u"突出点観測", IDC_WORK_NAME), u"P-01");
    // Keying the name alone creates nothing. With the count at zero here, work record 1 read below
    // can only come from the tap on IDC_MENU1.
    EXPECT_EQ(JDbPart0cnt(), 0);
    for (const std::u16string& b : TapNoting(Find(u"突出点観測", IDC_MENU1)))
        ADD_FAILURE() << to_utf8(b);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"P-01");
    EXPECT_EQ(program, 351);
    EXPECT_EQ(std::u16string(title), u"突出点観測");
    EXPECT_EQ(value, 2);
}

} // namespace
} // namespace olza::setobs
