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

// A file past the limit keeps its first 65535 bytes, then the cut mark, then the new line; one
// at the limit is left whole.
TEST_F(Log, AFullFileKeepsItsFirstBytesThenTheCutMark) {
    LogInit(u"logconventional");
    std::string old;
    for (int i = 0; old.size() < 1048576; ++i)
        old += "line " + std::to_string(i) + " ........................................\r\n";
    write_host(file(), old.substr(0, 1048575));
    const std::string at_limit = stamp() + "kept\r\n";
    TsLogLine(u"kept");
    EXPECT_EQ(read_host(file()), old.substr(0, 1048575) + at_limit);

    write_host(file(), old.substr(0, 1048576));
    const std::string line = stamp() + "new\r\n";
    TsLogLine(u"new");
    EXPECT_EQ(read_host(file()), old.substr(0, 65535) + "\r\n//\r\n:\r\n//\r\n" + line);
}

} // namespace
} // namespace tscore_test
