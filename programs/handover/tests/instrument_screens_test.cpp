// The tool's screens with an instrument: a fake instrument library behind the proxy answers the
// readings a test sets, notes the commands and keeps the pass-through port's bytes. The port set
// up by link kind, the telescope turned over once, the direction set, instrument events through
// JAppEvent into the run, a failing output file, and the separator output with its history.

#include "programs/handover/tests/screen_fixture.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

#include <gtest/gtest.h>

#include <fstream>

namespace olza::handover::screens {
namespace {

using setobs::SetObsInstrument;

std::string ReadHostFile(const char16_t* devicePath) {
    const auto host = map_device_path(devicePath);
    if (!host)
        return {};
    std::ifstream in(*host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::u16string> ComboTexts(HWND combo) {
    std::vector<std::u16string> rows;
    const int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        WCHAR text[260] = {};
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

class WithInstrument {
protected:
    // Constructed inside the test, after the device is set up.
    std::unique_ptr<SetObsInstrument> m_instrument;
    void Connect(int linkKind = 1) {
        m_instrument = std::make_unique<SetObsInstrument>();
        m_instrument->Set("status0", linkKind);
    }
};

class StationWithInstrument : public StationScreens, public WithInstrument {};
class RunWithInstrument : public RunScreens, public WithInstrument {
protected:
    void TearDown() override {
        file_ops::reset();
        RunScreens::TearDown();
        m_instrument.reset();
    }
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    // From the first screen to the run screen on RS-232C with the interval chosen there.
    static void ToPortRun(int interval) {
        Choose(Screen(), IDC_DEVICE, 0);
        Choose(Screen(), IDC_INTERVAL, interval);
        tap(Item(IDC_BUTTON5));
    }
};

TEST_F(StationWithInstrument, ThePortFollowsTheLinkKind) {
    const std::pair<int, std::string> kinds[] = {
        {0, "ComInit 0"}, {1, "ComInit 1"}, {2, "ComInit 3"}, {9, "ComInit 0"}};
    Connect();
    Start();
    EXPECT_EQ(m_instrument->Calls("ComInit"), std::vector<std::string>{"ComInit 1"}) << "at start-up";
    for (const auto& [kind, call] : kinds) {
        SCOPED_TRACE(kind);
        m_instrument->Set("status0", kind);
        m_instrument->Mark();
        m_event(1, 0);
        EXPECT_EQ(m_instrument->Since(), std::vector<std::string>{call});
    }
}

TEST_F(StationWithInstrument, ASecondFaceIsTurnedOverOnceAndEvent1KeepsTheScreen) {
    Connect();
    m_instrument->Set("angle3", 900000); // 250°: the second face
    ASSERT_NO_FATAL_FAILURE(ToStation(u"0,1,2,7,"));
    EXPECT_EQ(m_instrument->Calls("ReverseVAngle").size(), 1u);
    enter_text(Item(IDC_STATION_NO), u"1");
    // The instrument connects again: the port is set up again, the screen and its entry stay.
    m_instrument->Mark();
    m_event(1, 0);
    testkit::pump();
    EXPECT_EQ(m_instrument->Since(), std::vector<std::string>{"ComInit 1"});
    ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    EXPECT_EQ(text_of(Item(IDC_STATION_NO)), u"1");
    EXPECT_EQ(m_instrument->Calls("ReverseVAngle").size(), 1u);
    // On the first face nothing is turned.
    tap(Item(IDC_BUTTON4));
    m_instrument->Set("angle3", 324000);
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    EXPECT_EQ(m_instrument->Calls("ReverseVAngle").size(), 1u);
}

TEST_F(StationWithInstrument, DirectionSetSendsTheBacksightDirection) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, u"ST", 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, u"BS", 0, 100));
    Connect();
    ASSERT_NO_FATAL_FAILURE(ToStation(u"7,"));
    enter_text(Item(IDC_STATION_NO), u"1");
    enter_text(Item(IDC_BACKSIGHT_NO), u"2");
    m_instrument->Mark();
    Box question;
    answer_box(IDC_TMB_OC_OK, &question);
    tap(Item(IDC_BUTTON3));
    testkit::forget_pending_answers();
    EXPECT_EQ(question.text, u"後視方向角を水平角に設定します。よろしいですか？");
    EXPECT_EQ(m_instrument->Since(), std::vector<std::string>{"InputHAngle 324000"});
}

TEST_F(RunWithInstrument, EventsThroughTheEntryPointWriteTheLinesToPortAndFile) {
    Connect();
    SetAppJkn(kProgramNo, u"SendMachn", u"2");
    SetAppJkn(kProgramNo, u"SendForm", u"2,3,4,");
    SetAppJkn(kProgramNo, u"AddSoh", u"1");
    m_instrument->Set("angle1", 324000);
    m_instrument->Set("angle3", 291600);
    Start();
    enter_text(Item(IDC_FILE_NAME), u"\\both.txt");
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_START_STOP), nullptr);
    EXPECT_EQ(m_instrument->Calls("SetMsrMode 4"), std::vector<std::string>{"SetMsrMode 4 0"})
        << "the distance beep off while open";
    // Stopped: a distance writes nothing.
    m_instrument->Set("dist4", 12.345);
    Event(20);
    EXPECT_EQ(m_instrument->Sent(), "");
    tap(Item(IDC_START_STOP));

    m_instrument->Mark();
    Event(40);
    EXPECT_EQ(m_instrument->Since(), std::vector<std::string>{"StartDist"});
    Event(20);
    EXPECT_EQ(m_instrument->Since(), (std::vector<std::string>{"StartDist", "PlaySound 0"}));
    EXPECT_EQ(m_instrument->Sent(), "\x01 90.0000, 81.0000,  12.345,\r\n");
    EXPECT_EQ(text_of(Item(IDC_BLOCKS)), u"1 Block");
    EXPECT_EQ(text_of(Item(IDC_MARKS)), u"■");
    // A text line from the far end, in two pieces: a line of its own once its line feed is in.
    m_instrument->Receive("ab");
    Event(60);
    EXPECT_EQ(text_of(Item(IDC_BLOCKS)), u"1 Block");
    m_instrument->Receive("c\r\nrest");
    Event(60);
    const std::string lines = " 90.0000, 81.0000,  12.345,\r\n 90.0000, 81.0000,        ,abc,\r\n";
    EXPECT_EQ(m_instrument->Sent(),
              "\x01 90.0000, 81.0000,  12.345,\r\n\x01 90.0000, 81.0000,        ,abc,\r\n");
    EXPECT_EQ(text_of(Item(IDC_BLOCKS)), u"2 Block");
    // Angle events alone make no line in "測距完了毎"; event 0 stops the distance.
    Event(10);
    m_instrument->Mark();
    Event(0);
    EXPECT_EQ(m_instrument->Since(), std::vector<std::string>{"StopDist"});
    tap(Item(IDCANCEL));
    EXPECT_EQ(ReadHostFile(u"\\both.txt"), lines) << "SOH goes to the port only";
    EXPECT_EQ(m_instrument->Calls("SetMsrMode 4"),
              (std::vector<std::string>{"SetMsrMode 4 0", "SetMsrMode 4 1"}));
}

TEST_F(RunWithInstrument, AFailedFileWriteIsReportedOnceAndThePortGoesOn) {
    Connect();
    SetAppJkn(kProgramNo, u"SendMachn", u"2");
    SetAppJkn(kProgramNo, u"SendForm", u"4,");
    Start();
    enter_text(Item(IDC_FILE_NAME), u"\\full.txt");
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_START_STOP), nullptr);
    tap(Item(IDC_START_STOP));
    m_instrument->Set("dist4", 1.0);
    Event(20);
    // The disk is full for the next line.
    file_ops::inject({FileOp::write, 1, ENOSPC, 0});
    Box first, second;
    answer_box(IDC_TMB_OK, &first);
    m_instrument->Set("dist4", 2.0);
    Event(20);
    EXPECT_EQ(first.text, u"ファイルを書き込む事ができませんでしたメモリ領域の残容量などを確認してください");
    EXPECT_EQ(first.caption, u"エラー");
    file_ops::reset();
    answer_box(IDC_TMB_OK, &second);
    m_instrument->Set("dist4", 3.0);
    Event(20);
    testkit::forget_pending_answers();
    EXPECT_EQ(second.text, u"") << "reported once";
    EXPECT_EQ(m_instrument->Sent(), "   1.000,\r\n   2.000,\r\n   3.000,\r\n");
    EXPECT_EQ(ReadHostFile(u"\\full.txt"), "   1.000,\r\n");
    EXPECT_EQ(text_of(Item(IDC_BLOCKS)), u"3 Block");
}

TEST_F(RunWithInstrument, AFileThatCannotBeCreatedLeadsBackToTheFirstScreen) {
    Connect();
    // A file kept from the PC, marked read-only.
    const auto kept = map_device_path(u"\\kept.txt");
    ASSERT_TRUE(kept);
    std::ofstream(*kept) << "kept\r\n";
    ASSERT_TRUE(SetFileAttributes(u"\\kept.txt", FILE_ATTRIBUTE_READONLY));
    SetAppJkn(kProgramNo, u"SendMachn", u"1");
    SetAppJkn(kProgramNo, u"SendForm", u"4,");
    Start();
    enter_text(Item(IDC_FILE_NAME), u"\\kept.txt");
    Box overwrite, error;
    answer_box(IDC_TMB_OC_OK, &overwrite);
    answer_box(IDC_TMB_OK, &error);
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(overwrite.caption, u"上書き確認");
    EXPECT_EQ(error.text, u"ファイルを作成できませんでしたメモリ領域の残容量などを確認してください");
    EXPECT_EQ(error.caption, u"エラー");
    EXPECT_NE(Item(IDC_DEVICE), nullptr) << "back on the first screen";
    EXPECT_EQ(Item(IDC_START_STOP), nullptr);
    EXPECT_EQ(ReadHostFile(u"\\kept.txt"), "kept\r\n");
}

TEST_F(RunWithInstrument, SeparatorsGoOutAsTheirOwnLinesAndTheNewestComesFirst) {
    Connect();
    SetAppJkn(kProgramNo, u"SendForm", u"4,");
    SetAppJkn(kProgramNo, u"AddSoh", u"1");
    Start();
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_START_STOP), nullptr);
    // Stopped or not, a separator goes out; marks and blocks stay.
    enter_text(Item(IDC_SEPARATOR), u"/区切 A");
    tap(Item(IDC_SEPARATOR_OUT));
    SendMessage(Item(IDC_SEPARATOR), CB_SETCURSEL, 2, 0);
    tap(Item(IDC_SEPARATOR_OUT));
    EXPECT_EQ(m_instrument->Sent(), "\x01/\x8b\xe6\x90\xd8 A\r\n\x01/KUGIRI2 -------------\r\n");
    EXPECT_EQ(text_of(Item(IDC_BLOCKS)), u"0 Block");
    EXPECT_EQ(text_of(Item(IDC_MARKS)), u"");
    EXPECT_EQ(ComboTexts(Item(IDC_SEPARATOR)),
              (std::vector<std::u16string>{u"/KUGIRI2 -------------", u"/区切 A", u"/KUGIRI1 -------------",
                                           u"/KUGIRI3 -------------", u"/KUGIRI4 -------------"}));
    save_screenshot("handover_run_separator");
    tap(Item(IDCANCEL));
    EXPECT_EQ(Setting(u"Kugiri1"), u"/KUGIRI2 -------------");
    EXPECT_EQ(Setting(u"Kugiri2"), u"/区切 A");
    EXPECT_EQ(Setting(u"Kugiri5"), u"/KUGIRI4 -------------");
}

int PortLines(const std::string& sent) {
    int n = 0;
    for (std::size_t at = sent.find("\r\n"); at != std::string::npos; at = sent.find("\r\n", at + 2))
        ++n;
    return n;
}

// Each interval of the first screen's list is the period between two lines of the run, new
// angles coming all the time; a line goes out at once when the run starts.
TEST_F(RunWithInstrument, EveryIntervalOfTheFirstScreenIsThePeriodOfTheLines) {
    const unsigned periods[] = {330, 500, 1000, 5000, 10000, 30000, 60000};
    Connect();
    SetAppJkn(kProgramNo, u"SendForm", u"2,");
    Start();
    for (int interval = 1; interval <= 7; ++interval) {
        const unsigned period = periods[interval - 1];
        SCOPED_TRACE(period);
        ToPortRun(interval);
        ASSERT_NE(Item(IDC_START_STOP), nullptr);
        const int before = PortLines(m_instrument->Sent());
        Event(10);
        tap(Item(IDC_START_STOP));
        EXPECT_EQ(PortLines(m_instrument->Sent()), before + 1) << "at the start";
        for (int line = 2; line <= 3; ++line) {
            Event(10);
            testkit::advance(period - 1);
            EXPECT_EQ(PortLines(m_instrument->Sent()), before + line - 1) << "a millisecond early";
            testkit::advance(1);
            EXPECT_EQ(PortLines(m_instrument->Sent()), before + line);
        }
        // No new angles: the period passes without a line.
        testkit::advance(period);
        EXPECT_EQ(PortLines(m_instrument->Sent()), before + 3);
        tap(Item(IDC_START_STOP));
        tap(Item(IDCANCEL));
        ASSERT_NE(Item(IDC_DEVICE), nullptr) << "終了 goes back to the first screen";
    }
    EXPECT_EQ(Setting(u"SendInterval"), u"7");
}

// "[開始]でTRKへ切替" and "[開始]で測距開始" act at 開始; the distance stops again at 停止.
TEST_F(RunWithInstrument, TheTwoCheckBoxesTurnTrackingAndTheDistanceOnAtTheStart) {
    Connect();
    SetAppJkn(kProgramNo, u"SendForm", u"4,");
    Start();
    ToPortRun(0);
    ASSERT_NE(Item(IDC_START_STOP), nullptr);
    m_instrument->Mark();
    tap(Item(IDC_START_STOP));
    tap(Item(IDC_START_STOP));
    EXPECT_TRUE(m_instrument->Calls("SetMsrMode 1").empty());
    EXPECT_TRUE(m_instrument->Calls("StartDist").empty());
    tap(Item(IDC_TRACK_ON_START));
    tap(Item(IDC_MEASURE_ON_START));
    m_instrument->Mark();
    tap(Item(IDC_START_STOP));
    EXPECT_EQ(m_instrument->Calls("SetMsrMode 1"), std::vector<std::string>{"SetMsrMode 1 2"});
    EXPECT_EQ(m_instrument->Calls("StartDist"), std::vector<std::string>{"StartDist"});
    EXPECT_TRUE(m_instrument->Calls("StopDist").empty());
    tap(Item(IDC_START_STOP));
    EXPECT_EQ(m_instrument->Calls("StopDist"), std::vector<std::string>{"StopDist"});
    tap(Item(IDCANCEL));
    EXPECT_EQ(Setting(u"ChgTrk"), u"1");
    EXPECT_EQ(Setting(u"SttMsr"), u"1");
}

} // namespace
} // namespace olza::handover::screens
