// The CSV logs: every line against Shift-JIS bytes written by hand, the log names with the
// serial text made safe, and the file that appends and keeps what it has.

#include "programs/Ageing/ageing_log.h"

#include "platform/testkit/device_test.h"
#include "platform/testkit/hex_bytes.h"

#include <gtest/gtest.h>

namespace olza::ageing {
namespace {

// Expected text is spelled as hex so that it depends neither on this source's encoding nor on the
// converter under test.
std::string bytes(std::string_view hex_text) {
    const std::vector<uint8_t> b = testkit::hex(hex_text);
    return std::string(b.begin(), b.end());
}

// One-digit hour, minute and second, so the zero padding shows.
const LocalTime kTime{2026, 12, 14, 9, 5, 7};

// Half-width kana take one byte and kanji two, so the padding is counted in bytes. Columns of 4,
// 5, 4, 8, 10, 8, 8, 8, 8 and 20 bytes, ten commas and CR LF make 95.
TEST(AgeingLog, HeaderIs95Bytes) {
    const std::string expected = bytes("8BE6 95AA 2C"                                  // 区分,
                                       "BE AF C4 9094 2C"                              // ｾｯﾄ数,
                                       "826D 826E 2C"                                  // ＮＯ,
                                       "91AA 8B97 B6 B3 DD C4 2C"                      // 測距ｶｳﾝﾄ,
                                       "93FA 9574 202020202020 2C"                     // 日付
                                       "8E9E 8D8F 20202020 2C"                         // 時刻
                                       "9085 95BD 8A70 2020 2C"                        // 水平角
                                       "8994 92BC 8A70 2020 2C"                        // 鉛直角
                                       "8ECE 8B97 97A3 2020 2C"                        // 斜距離
                                       "94F5 8D6C 20202020202020202020202020202020 2C" // 備考
                                       "0D0A");
    EXPECT_EQ(expected.size(), 95u);
    EXPECT_EQ(HeaderLine(), expected);
}

TEST(AgeingLog, StartAndEndLines) {
    // Unused columns are filled with blanks to their full width, so these lines keep the header's
    // layout. The 8-byte text and 12 blanks fill the 20-byte remark column.
    const std::string frame = "   ,     ,    ,        ,2026/12/14,09:05:07,        ,        ,        ,";
    const std::string blanks12(12, ' ');
    EXPECT_EQ(StartLine(kTime), "S" + frame + bytes("8C9F 8DB8 8A4A 8E6E") + blanks12 + ",\r\n"); // 検査開始
    EXPECT_EQ(EndLine(kTime), "E" + frame + bytes("8C9F 8DB8 8F49 97B9") + blanks12 + ",\r\n"); // 検査終了
}

TEST(AgeingLog, ResultLinesWithTheirRemarks) {
    ResultFields r;
    r.set = 1;
    r.point = 2;
    r.count = 3;
    r.time = kTime;
    r.ha = 123.4510;
    r.va = 89.5959;
    r.distance = 100.1234;
    const std::string stamp = "2026/12/14,09:05:07,";
    EXPECT_EQ(ResultLine(r), "r   ,    1,   2,       3," + stamp + "123.4510, 89.5959, 100.123," +
                                 std::string(20, ' ') + ",\r\n");
    r.faceRight = true;
    r.set = 12;
    r.point = 20;
    r.count = 999;
    // r.distance still holds 100.1234 here, so the 0.000 shows that ResultLine itself drops the
    // distance when there is an error.
    const std::string head = "l   ,   12,  20,     999," + stamp + "123.4510, 89.5959,   0.000,";
    const struct {
        int error;
        std::string remark;
    } cases[] = {
        {kNoPrism, bytes("8376 838A 8359 8380 82C8 82B5 2020202020202020")},         // プリズムなし
        {kStartTimeout, bytes("91AA 8B97 8A4A 8E6E 835E 8343 8380 8341 8345 8367")}, // 測距開始タイムアウト
        {kMeasureTimeout, bytes("91AA 8B97 9286 835E 8343 8380 8341 8345 8367 2020")}, // 測距中タイムアウト
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Checks the hand-written bytes first: six double-byte characters need 8 blanks, nine need
        // 2, and ten fill the column exactly.
        ASSERT_EQ(c.remark.size(), 20u);
        r.error = c.error;
        EXPECT_EQ(ResultLine(r), head + c.remark + ",\r\n") << "no distance on a failure";
    }
}

// The type code is padded to three digits, 7 to 007, but a longer one such as 1234 is kept whole.
// The time is written with dots because a Windows file name can't hold colons. An empty serial
// adds nothing before the hyphen.
TEST(AgeingLog, NamesFromTypeCodeSerialAndTime) {
    EXPECT_EQ(LogPath(u"PR", 7, u"1234567", kTime),
              u"\\Windows\\Desktop\\PR0071234567-20261214 09.05.07.csv");
    EXPECT_EQ(LogPath(u"NP", 1234, u"", kTime), u"\\Windows\\Desktop\\NP1234-20261214 09.05.07.csv");
    // Whatever the instrument reports as its serial, the log stays a file of that folder.
    const std::u16string serial = u"..\\a/b:c*d?e\"f<g>h|i\x01j\x1f\x7f";
    // Separators, wildcards, quotes, the bar and control characters each become one underscore.
    // The two dots stay: with no separator after them they are just part of the name.
    EXPECT_EQ(LogPath(u"PR", 7, serial, kTime),
              u"\\Windows\\Desktop\\PR007.._a_b_c_d_e_f_g_h_i_j__-20261214 09.05.07.csv");
}

class AgeingLogFile : public testkit::DeviceTest {};

TEST_F(AgeingLogFile, AppendsAndKeepsWhatIsThere) {
    std::filesystem::create_directories(root() / "Windows" / "Desktop");
    const std::u16string path = u"\\Windows\\Desktop\\PR001-x.csv";
    // The file exists before the first Open, so an Open that truncated would lose this line.
    write_host(root() / "Windows" / "Desktop" / "PR001-x.csv", "old\r\n");
    {
        // The second Open has no matching Close; the block ends the log's life before the file is
        // read back.
        LogFile log;
        ASSERT_TRUE(log.Open(path));
        log.Write("one\r\n");
        log.Close();
        EXPECT_FALSE(log.IsOpen());
        log.Write("dropped\r\n"); // a closed log drops its lines
        ASSERT_TRUE(log.Open(path));
        log.Write("two\r\n");
    }
    EXPECT_EQ(read_host(root() / "Windows" / "Desktop" / "PR001-x.csv"), "old\r\none\r\ntwo\r\n");
    // A failed Open must leave an object that still takes Write and ignores it, as a closed log
    // does.
    LogFile missing;
    EXPECT_FALSE(missing.Open(u"\\no such folder\\x.csv"));
    missing.Write("nothing\r\n");
}

} // namespace
} // namespace olza::ageing
