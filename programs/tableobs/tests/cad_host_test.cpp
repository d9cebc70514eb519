// The map plug-in host with the test plug-ins of the test module folder's "CadCmd": the launch
// rules, closing, events, the instrument hold and the failure boxes.

#include "programs/tableobs/cad_commands.h"
#include "programs/tableobs/cad_host.h"
#include "programs/tableobs/tests/plugin/cad_log.h"

#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <set>

namespace olza::tableobs {
namespace {

// Plug-in calls and the host's own callbacks write to one log, so a test can check their order
// against each other and not just that they happened.
class CadHostTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The log and the plug-ins' result live outside the fixture and survive from test to test,
        // so both are reset here. One test sets the result to 7.
        cad_log().clear();
        cad_log_main_result() = 0;
    }
    void TearDown() override {
        // Unloads plug-ins a test left running; what this logs is wiped by the next SetUp.
        host.CloseAll();
        DeviceTest::TearDown();
    }
    // What happened since the last call, in order: plug-in calls, boxes, holds and backups.
    static std::vector<std::string> Happened() {
        // Copies and then empties the log, so each check sees only what came after the previous
        // one. Calling it and ignoring the result discards set-up noise.
        std::vector<std::string> out = cad_log();
        cad_log().clear();
        return out;
    }
    static void Note(const std::string& e) { cad_log().push_back(e); }

    // Declared before the host, whose callback writes to it, so it is destroyed after the host.
    std::vector<std::pair<std::u16string, std::u16string>> boxes;
    CadHost host{
        CadHostCalls{[this](HWND, const std::u16string& text, const std::u16string& title, UINT flags) {
                         // Stands in for a real message box, which would block the run. It records
                         // text and title, logs the flags and answers 1, the value of IDOK.
                         boxes.emplace_back(text, title);
                         Note("box " + std::to_string(flags));
                         return 1;
                     },
                     [](int on) { Note("hold " + std::to_string(on)); }, [] { Note("backup"); }}};
    using Log = std::vector<std::string>;
};

TEST_F(CadHostTest, TableHasFortyOneRowsInOrder) {
    const auto rows = cad_commands();
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows.front().id, 1);
    EXPECT_EQ(rows.back().id, 123);
    std::set<int> ids;
    for (const CadCmdEntry& r : rows) {
        // The insert reports false for an id already seen, so a duplicate row fails here with its
        // number.
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;
        EXPECT_LE(r.slot, 1);
    }
    EXPECT_EQ(std::u16string(find_cad_command(114)->name), u"４点交点プロット");
    EXPECT_EQ(std::u16string(find_cad_command(121)->file), u"PLOT.DLL");
    EXPECT_EQ(find_cad_command(121)->subCommand, 6);
    EXPECT_EQ(find_cad_command(8), nullptr);
}

TEST_F(CadHostTest, LaunchRules) {
    struct Step {
        const char* what;
        int command;
        int result;
        Log happened;
    };
    // The steps build on each other: each starts with the slots as the one before left them, so
    // they cannot be reordered. The last number of a "main" entry is the slot.
    const Step steps[] = {
        {"a drawing command in slot 1", 105, 0, {"MARK main 105 0 1"}},
        {"another slot-1 command replaces it", 107, 0, {"MARK close", "backup", "LINE main 107 1 1"}},
        {"a slot-0 command closes slot 1 first",
         65,
         0,
         {"LINE close", "backup", "hold 0", "ZVQ main 65 0 0"}},
        {"a slot-1 command runs beside it", 111, 0, {"LINE main 111 2 1"}},
        {"a second slot-0 command is refused", 61, 1, {"box 16"}},
        {"replacing slot 1 reshows slot 0",
         105,
         0,
         {"LINE close", "ZVQ event 6002", "backup", "MARK main 105 0 1"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(host.Launch(nullptr, s.command), s.result);
        EXPECT_EQ(Happened(), s.happened);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, u"ZVQ入力を終了してください。");
    EXPECT_EQ(boxes[0].second, u"コマンド起動エラー");
    // The refused command 61 must not have displaced 65 from slot 0.
    EXPECT_EQ(host.Command(0), 65);
    EXPECT_EQ(host.Command(1), 105);
    EXPECT_EQ(cad_log_last_name(), u"マーク");
}

TEST_F(CadHostTest, FailuresLeaveTheSlotFree) {
    struct Case {
        int command;
        std::u16string text, title;
    };
    // Three stages of failure: no table row for the command, a library that does not load (126 is
    // the Windows code for a module not found), and a library without the entry function.
    const Case cases[] = {
        {8, u"コマンドを起動できません。", u"コマンド起動エラー"},
        {123, u"MEASURE.DLL", u"コマンド起動 (126)"}, // no such library
        {112, u"MEMO.DLL", u"JCadMain"},              // no JCadMain: freed at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        boxes.clear();
        EXPECT_EQ(host.Launch(nullptr, c.command), 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, c.text);
        EXPECT_EQ(boxes[0].second, c.title);
        EXPECT_FALSE(host.Loaded(1));
        // The box is the only entry, so a failed launch neither changes the hold nor runs a
        // backup.
        EXPECT_EQ(Happened(), Log{"box 16"});
    }
}

TEST_F(CadHostTest, JCadMainResultIsPassedOnAndThePlugInStays) {
    // A nonzero result from the plug-in's entry function is not a failed launch. The caller gets 7
    // back, yet the slot stays occupied, so Loaded is what tells the two apart.
    cad_log_main_result() = 7;
    EXPECT_EQ(host.Launch(nullptr, 106), 7);
    EXPECT_TRUE(host.Loaded(1));
}

TEST_F(CadHostTest, InstrumentCommandsHeldWhileRegisterAndExchangeCommandsRun) {
    // "hold 0" comes before the plug-in starts and "hold 1" after it closes. Going straight from
    // 50 to 60 therefore gives a full release and a new hold, not one long one.
    ASSERT_EQ(host.Launch(nullptr, 50), 0); // register: slot 1
    EXPECT_EQ(Happened(), (Log{"hold 0", "pointpush main 50 0 1"}));
    ASSERT_EQ(host.Launch(nullptr, 60), 0); // import: slot 0, closes slot 1 first
    EXPECT_EQ(Happened(), (Log{"pointpush close", "hold 1", "backup", "hold 0", "corvex main 60 0 0"}));
    host.CloseAll();
    EXPECT_EQ(Happened(), (Log{"corvex close", "hold 1", "backup"}));
    ASSERT_EQ(host.Launch(nullptr, 105), 0); // drawing commands never hold it
    host.Close(1);
    EXPECT_EQ(Happened(), (Log{"MARK main 105 0 1", "MARK close", "backup"}));
    host.Close(2); // an empty slot still backs the settings up
    EXPECT_EQ(Happened(), Log{"backup"});
}

TEST_F(CadHostTest, EventsAndRequests) {
    ASSERT_EQ(host.Launch(nullptr, 65), 0); // ZVQ in slot 0: no JCadMessage
    ASSERT_EQ(host.Launch(nullptr, 105), 0);
    Happened();
    // Instrument events reach only the lowest loaded slot, which does not listen here.
    host.Relay(22, 3);
    EXPECT_TRUE(Happened().empty());
    host.Close(0);
    Happened();
    // With slot 0 closed, slot 1 is the lowest loaded one, and the same event now arrives.
    host.Relay(22, 3);
    EXPECT_EQ(Happened(), Log{"MARK message 22 3"});

    int button = -1;
    host.onButtonState = [&](int k) { button = k; };
    struct Request {
        int id;
        LPARAM lParam;
        Log happened;
        int button;
    };
    // The high word of lParam picks the target and the low word carries the value: 0x10005 is
    // event 5 for slot 1, while 3 in the high word means a button state. The close request is last
    // because it empties the slot the first row needs.
    const Request requests[] = {
        {kCadEvent, 0x10005, {"MARK event 5"}, -1},
        {kCadEvent, 0x00005, {}, -1}, // slot 0 is empty
        {kCadEvent, 0x30001, {}, 1},  // TS on, no plug-in called
        {kCadEvent, 0x30003, {}, 3},
        {kCadEvent, 0x30007, {}, -1}, // not a button state
        {kCadClose, 0x10000, {"MARK close", "backup"}, -1},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.lParam);
        // Back to -1 before each request, so a callback that did not run can be told from one that
        // reported 0.
        button = -1;
        EXPECT_TRUE(host.OnCommand(r.id, r.lParam));
        EXPECT_EQ(Happened(), r.happened);
        EXPECT_EQ(button, r.button);
    }
    EXPECT_FALSE(host.Loaded(1));
    // An id the host does not know returns false, which leaves it to the caller.
    EXPECT_FALSE(host.OnCommand(6003, 0));
}

TEST_F(CadHostTest, EnableGoesToEveryLoadedSlotInOrder) {
    ASSERT_EQ(host.Launch(nullptr, 65), 0);
    ASSERT_EQ(host.Launch(nullptr, 106), 0);
    Happened();
    host.Enable(FALSE);
    host.Enable(TRUE);
    EXPECT_EQ(Happened(), (Log{"ZVQ enable 0", "LINE enable 0", "ZVQ enable 1", "LINE enable 1"}));
    host.CloseAll();
    // Slot 0 closes first, and slot 1, still loaded at that moment, gets event 6002 before its own
    // close. Each closing ends with its own backup.
    EXPECT_EQ(Happened(), (Log{"ZVQ close", "hold 1", "LINE event 6002", "backup", "LINE close", "backup"}));
}

} // namespace
} // namespace olza::tableobs
