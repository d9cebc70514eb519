// The diagnostic log: its switch, its line format and the cut of a full file.

#include "libs/tslinkT/core/ts_log.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "protocols/tswire/link_log.h"

#include "platform/core/format.h"
#include "platform/kernel/clock.h"

#include <string>

namespace tscore_test {
namespace {

class Log : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        std::filesystem::create_directories(folder());
    }
    void TearDown() override {
        LogOff();
        olza::clock_set_tick_offset(0);
        CoreTest::TearDown();
    }
    std::filesystem::path folder() const { return root() / "Disk" / "olzadata"; }
    std::filesystem::path file() const {
        const std::u16string name = LogFileName();
        const std::u16string base = name.substr(name.rfind(u'\\') + 1);
        return folder() / std::string(base.begin(), base.end());
    }
    static std::string stamp() {
        const std::u16string s = olza::format(u"00:%09.3f ", (GetTickCount() % 100000000u) * 0.001);
        return std::string(s.begin(), s.end());
    }
};

TEST_F(Log, OffWithoutTheCommandLineWord) {
    LogInit(u"olza.exe -x");
    EXPECT_FALSE(LogOn());
    TsLogLine(u"nothing");
    LinkLog("nothing either");
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(Log, LinesAreStampedWithControlCharactersSpelledOut) {
    LogInit(u"olza.exe logconventional");
    ASSERT_TRUE(LogOn());
    const std::u16string name = LogFileName();
    EXPECT_EQ(name.rfind(u"\\Disk\\olzadata\\tslink", 0), 0u);
    EXPECT_EQ(name.size(), std::u16string(u"\\Disk\\olzadata\\tslink20261213_014500.log").size());
    // The stamp is the tick count modulo 10^8 in seconds, written out by hand here.
    olza::clock_set_tick_offset(0);
    olza::clock_set_tick_offset(101234567u - GetTickCount());
    const std::string first = "00:01234.567 A<09>B\r\n";
    ASSERT_EQ(stamp() + "A<09>B\r\n", first);
    TsLogLine(u"A\tB");
    const std::string second = stamp() + "KLP Tx [ 01 ]\r\n";
    LinkLog("KLP Tx [ 01 ]");                                           // the link layer's lines join in
    const std::string third = stamp() + "\x8B\x43\x96\x41\x8A\xC7\r\n"; // Shift-JIS
    TsLogLine(u"気泡管");
    EXPECT_EQ(read_host(file()), first + second + third);
}

TEST_F(Log, AFullFileKeepsItsNewestLinesAfterTheCutMark) {
    LogInit(u"logconventional");
    std::string old;
    for (int i = 0; old.size() <= kLogLimit; ++i)
        old += "line " + std::to_string(i) + " ........................................\r\n";
    write_host(file(), old);
    const std::string line = stamp() + "new\r\n";
    TsLogLine(u"new");
    const std::string kept = read_host(file());
    const std::string mark = "\r\n//\r\n:\r\n//\r\n";
    ASSERT_EQ(kept.substr(0, mark.size()), mark);
    const std::string tail = kept.substr(mark.size(), kept.size() - mark.size() - line.size());
    EXPECT_LE(tail.size(), kLogKeep);
    EXPECT_GT(tail.size(), kLogKeep - 60);
    EXPECT_EQ(tail.substr(0, 5), "line ");                 // from a line start
    EXPECT_EQ(old.substr(old.size() - tail.size()), tail); // the newest
    EXPECT_EQ(kept.substr(kept.size() - line.size()), line);
}

} // namespace
} // namespace tscore_test
