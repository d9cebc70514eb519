// The GNSS settings file "gpjoken.cfg": defaults, exact bytes on reading and rewriting.

#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/tests/settings_test_env.h"
#include "platform/files/file_system.h"

#include <string>

namespace olza::jkn::test {
namespace {

using namespace std::literals;

constexpr std::u16string_view kFile = u"\\Disk\\olzadata\\gpjoken.cfg";

// Starts each test with the data folder in place but no settings file, so getters answer with
// defaults until the test writes the file or calls a setter.
class JknGpsSettings : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        make_folder(u"\\Disk\\olzadata");
    }
    static std::string cfg() { return read_file(kFile); }
};

TEST_F(JknGpsSettings, DefaultsWithoutAFile) {
    int port = -1, bps = -1, parity = -1, cts = -1;
    // The result 0 says that the values are not stored, yet the outputs still receive the
    // defaults. Once SetRadioJkn has written a kind, the getter returns 1 for it.
    EXPECT_EQ(GetRadioJkn(2, &port, &bps, &parity, &cts), 0);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(bps, 4);
    EXPECT_EQ(parity, 2);
    EXPECT_EQ(cts, 0);
    EXPECT_EQ(GetRadioJkn(0, &port, &bps, &parity, &cts), 0);
    EXPECT_EQ(bps, 3);
    // Kinds run from 0 to 2; here an unknown kind comes straight back as the result.
    EXPECT_EQ(GetRadioJkn(5, &port, &bps, &parity, &cts), 5);

    WCHAR init[260], dial[260], answer[260], escape[260], hangup[260];
    int timeout = -1, transfer = -1;
    EXPECT_EQ(GetModemJkn(init, dial, answer, escape, hangup, &timeout, &transfer), 0);
    EXPECT_EQ(std::u16string(init) + u"|" + dial + u"|" + answer + u"|" + escape + u"|" + hangup,
              u"ATZ|ATDT|OK|+++|ATH0");
    EXPECT_EQ(timeout, 45);

    // The getters run while this table is being built, with no file present, so each row compares
    // a default. GetNMEACnt is given a null pointer and still returns the count.
    struct Case {
        const char* what;
        int value;
        int expected;
    } cases[] = {
        {"RtkRadio", GetGpsRadio(0), 0},        {"VrsRadio", GetGpsRadio(1), 1},
        {"Protcal", GetDgpsProtcal(), 0},       {"BaseTrack", GetGpsTrack(0), 0},
        {"BaseFormat", GetGpsFormat(0), 1},     {"RoveFormat", GetGpsFormat(1), 1},
        {"VrsServer", GetVrsServer(), 0},       {"VrsService", GetVrsService(), 0},
        {"NMEA_Count", GetNMEACnt(nullptr), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    int p = -1, b = -1, pa = -1, tel = -1, input = -1;
    EXPECT_EQ(GetDgpsRadioJkn(&p, &b, &pa, &tel, &input), 0);
    EXPECT_EQ(std::vector<int>({p, b, pa, tel}), std::vector<int>({2, 4, 2, 1}));
    int out = -1, len = -1, stop = -1;
    EXPECT_EQ(GetNMEAJkn(&out, &p, &b, &len, &pa, &stop, &cts), 0);
    EXPECT_EQ(std::vector<int>({out, p, b, len, pa, stop}), std::vector<int>({0, 2, 5, 1, 2, 0}));
    // Starts non-empty, so that the empty default proves the getter wrote the terminator.
    WCHAR address[260] = u"x";
    int ask = -1;
    EXPECT_EQ(GetGpsPortJkn(&port, address, &ask), 0);
    EXPECT_EQ(port, 4);
    EXPECT_EQ(std::u16string(address), u"");
    EXPECT_EQ(ask, 1);
    // Reading must not leave a file behind; creating it is left to the setters.
    EXPECT_FALSE(file_exists(kFile));
}

TEST_F(JknGpsSettings, FirstSetterCreatesTheFile) {
    // The result tells where the entry went: 1 when it was replaced or inserted ahead of later
    // lines, 0 when it was appended at the end. A failed write gives 0 as well, so the tests
    // compare the file's bytes too.
    EXPECT_EQ(SetGpsRadio(0, 3), 0);
    EXPECT_EQ(cfg(), "[Radio]\r\nRtkRadio=3\r\n");
    EXPECT_EQ(GetGpsRadio(0), 3);
}

TEST_F(JknGpsSettings, RewritesFollowTheInsertRule) {
    const std::string file = "[Radio]\r\nRtkRadio=0\r\nVrsRadio=1\r\n[Modem]\r\nModemTimeOut=45\r\n";
    // A key missing from its section goes behind the section's last entry and ahead of the next
    // header: VrsServer=-7 lands between VrsRadio and [Modem]. A missing section is appended
    // together with its header, which gives the result 0. The lambdas capture nothing, as they
    // must convert to a plain function pointer.
    struct Case {
        const char* what;
        int (*set)();
        int result;
        std::string expected;
    } cases[] = {
        {"existing key", [] { return SetGpsRadio(1, 2); }, 1,
         "[Radio]\r\nRtkRadio=0\r\nVrsRadio=2\r\n[Modem]\r\nModemTimeOut=45\r\n"},
        {"new key before the next section", [] { return SetVrsServer(-7); }, 1,
         "[Radio]\r\nRtkRadio=0\r\nVrsRadio=1\r\nVrsServer=-7\r\n[Modem]\r\nModemTimeOut=45\r\n"},
        {"new key in the last section", [] { return SetDgpsProtcal(0); }, 0,
         file + "[Dgps]\r\nProtcal=0\r\n"},
        {"key at the end of the file", [] { return SetGpsTrack(1, 1); }, 0,
         file + "[Channel]\r\nRoveTrack=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(kFile, file);
        EXPECT_EQ(c.set(), c.result);
        EXPECT_EQ(cfg(), c.expected);
    }
    // An empty line inside the section takes the new key before it.
    write_file(kFile, "[Radio]\nRtkRadio=0\r\n\n[Modem]\r\n");
    // A line end counts as two characters whatever it is: "[Radio]\n" shrinks to "[Radio", and
    // taking off its first and last character leaves "Radi". The section is therefore not found, a
    // new one is appended, and the result is 0.
    EXPECT_EQ(SetGpsRadio(1, 1), 0); // "[Radio]\n" names the section "Radi"
    write_file(kFile, "[Radio]\r\nRtkRadio=0\r\n\n[Modem]\r\n");
    EXPECT_EQ(SetGpsRadio(1, 1), 1);
    EXPECT_EQ(cfg(), "[Radio]\r\nRtkRadio=0\r\nVrsRadio=1\r\n\n[Modem]\r\n");
}

// A value starts behind the first equals sign, so the second one in "AT&F=1" belongs to the text.
// The file holds Shift-JIS, where each of these kanji takes two bytes and each half-width katakana
// one.
TEST_F(JknGpsSettings, ValuesKeepEqualsSignsAndShiftJis) {
    WCHAR texts[5][260];
    int timeout = 0, transfer = 0;
    EXPECT_EQ(SetModemJkn(u"AT&F=1", u"初期化", u"ﾃｽﾄ", u"+++", u"ATH0", 30, 1), 0);
    EXPECT_EQ(cfg(),
              "[Modem]\r\nModemInit=AT&F=1\r\nModemDial=\x8f\x89\x8a\xfa\x89\xbb\r\nModemRet=\xc3\xbd\xc4\r\n"
              "ModemEsc=+++\r\nModemCut=ATH0\r\nModemTimeOut=30\r\nModemTensou=1\r\n"s);
    EXPECT_EQ(GetModemJkn(texts[0], texts[1], texts[2], texts[3], texts[4], &timeout, &transfer), 1);
    EXPECT_EQ(std::u16string(texts[0]), u"AT&F=1");
    EXPECT_EQ(std::u16string(texts[1]), u"初期化");
    EXPECT_EQ(std::u16string(texts[2]), u"ﾃｽﾄ");
    EXPECT_EQ(timeout, 30);
}

TEST_F(JknGpsSettings, LineEndsDecideWhatIsRead) {
    // Protcal defaults to 0, so 0 in this table means that no entry was found or that it holds no
    // number. Two characters are cut off as the line end, so "Protcal=12\n" loses its 2 and reads
    // as 1. The search stays in the first section of that name, and the key has to match right up
    // to the equals sign, blanks included. Number parsing skips leading blanks and stops at the
    // first character that does not fit, as in "-34x".
    struct Case {
        const char* what;
        std::string file;
        int value;
    } cases[] = {
        {"CR LF", "[Dgps]\r\nProtcal=12\r\n", 12},
        {"bare line feed after the value", "[Dgps]\r\nProtcal=12\n", 1},
        {"header with a bare line feed", "[Dgps]\nProtcal=12\r\n", 0},
        {"last line without a line end", "[Dgps]\r\nProtcal=12", 0},
        {"key in another section", "[Radio]\r\nProtcal=12\r\n[Dgps]\r\n", 0},
        {"section seen twice", "[Dgps]\r\nX=1\r\n[Radio]\r\n[Dgps]\r\nProtcal=12\r\n", 0},
        {"blanks count", "[Dgps]\r\nProtcal =12\r\n", 0},
        {"leading blanks and sign", "[Dgps]\r\nProtcal=  -34x\r\n", -34},
        {"not a number", "[Dgps]\r\nProtcal=abc\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(kFile, c.file);
        EXPECT_EQ(GetDgpsProtcal(), c.value);
    }
}

// A long line once ended the reading and a rewrite then cut the file there.
TEST_F(JknGpsSettings, LongLinesNeverCutTheFile) {
    // 8 + 400 + 2 = 410 characters. The reader has to pass over such a line as a whole and go on
    // behind it, or the entries that follow would be lost.
    const std::string long_line = "Comment=" + std::string(400, 'c') + "\r\n";
    const std::string file = "[Radio]\r\n" + long_line + "VrsServer=3\r\n[Dgps]\r\nProtcal=2\r\n";
    write_file(kFile, file);
    EXPECT_EQ(GetVrsServer(), 3);
    EXPECT_EQ(GetDgpsProtcal(), 2);
    // The rewrite has to copy the long line unchanged while the new key goes in behind VrsServer,
    // ahead of [Dgps].
    EXPECT_EQ(SetVrsService(1), 1);
    EXPECT_EQ(cfg(), "[Radio]\r\n" + long_line + "VrsServer=3\r\nVrsService=1\r\n[Dgps]\r\nProtcal=2\r\n");
    // A key on a long line is no entry: the setter adds a readable one.
    write_file(kFile, "[Radio]\r\nVrsServer=" + std::string(300, '9') + "\r\n");
    EXPECT_EQ(GetVrsServer(), 0);
    // The unreadable line does not count as an existing VrsServer, so the new entry is appended
    // and the result is 0, not 1.
    EXPECT_EQ(SetVrsServer(4), 0);
    EXPECT_EQ(GetVrsServer(), 4);
    // The header (9), the old line kept whole (10 + 300 + 2) and "VrsServer=4" with its CR LF (13)
    // make 334 bytes.
    EXPECT_EQ(cfg().size(), 9 + 10 + 300 + 2 + 13u);
}

TEST_F(JknGpsSettings, EntriesThatCannotBeReadBackAreNotWritten) {
    write_file(kFile, "[Radio]\r\nGpsPort=1\r\n");
    // A line break inside the address would split the entry, and the rest would be read as lines
    // of their own, even as a section header. 250 letters behind "GpsAddr=" make 258 characters,
    // too long to be read back.
    struct Case {
        const char* what;
        std::u16string address;
    } cases[] = {
        {"line end", u"00:11\r\n[Evil]"},
        {"line feed", u"a\nb"},
        {"too long", std::u16string(250, u'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the address is refused; port and check are still stored. That is why GpsPortChk
        // stands ahead of GpsAddr in the final file: it was appended during this loop, the address
        // after it.
        EXPECT_EQ(SetGpsPortJkn(2, c.address.c_str(), 0), 0);
        WCHAR address[260];
        int port = 0, ask = 0;
        EXPECT_EQ(GetGpsPortJkn(&port, address, &ask), 0);
        EXPECT_EQ(std::u16string(address), u"");
    }
    EXPECT_EQ(SetGpsPortJkn(2, u"00:11:22:33:44:55", 0), 0); // appended at the end of the file
    EXPECT_EQ(cfg(), "[Radio]\r\nGpsPort=2\r\nGpsPortChk=0\r\nGpsAddr=00:11:22:33:44:55\r\n");
}

TEST_F(JknGpsSettings, FailedRewriteKeepsTheFile) {
    const std::string file = "[Radio]\r\nRtkRadio=1\r\n";
    // A failure at any of these steps has to leave the old bytes in place, so a rewrite must not
    // touch the existing file before the new contents are complete.
    for (FileOp op : {FileOp::write, FileOp::flush, FileOp::rename}) {
        SCOPED_TRACE(static_cast<int>(op));
        write_file(kFile, file);
        file_ops::inject({op, 1, ENOSPC, 5});
        EXPECT_EQ(SetGpsRadio(0, 0), 0);
        // Has to come before the file is read back and before write_file in the next round, so
        // that the injected error hits nothing but the setter.
        file_ops::reset();
        EXPECT_EQ(cfg(), file);
    }
    std::filesystem::remove_all(host(u"\\Disk\\olzadata"));
    EXPECT_EQ(SetGpsRadio(0, 0), 0);
    EXPECT_EQ(GetGpsRadio(0), 0);
}

// A last line without its line end is read as no line at all (the reader's rule), but a setter
// still takes it for what it says: it replaces that entry, and no copy of the key stays behind.
TEST_F(JknGpsSettings, LastLineWithoutALineEndIsReplaced) {
    // An unfinished last line must get its CR LF before anything is appended, or "VrsRadio=0"
    // would become "VrsRadio=0RtkRadio=5". A lone CR is replaced by the full line end, not kept
    // beside it.
    struct Case {
        const char* what;
        std::string file;
        int result;
        std::string after;
    } cases[] = {
        {"the entry", "[Radio]\r\nRtkRadio=1", 1, "[Radio]\r\nRtkRadio=5\r\n"},
        {"the entry ended by CR only", "[Radio]\r\nRtkRadio=1\r", 1, "[Radio]\r\nRtkRadio=5\r\n"},
        {"another entry", "[Radio]\r\nVrsRadio=0", 0, "[Radio]\r\nVrsRadio=0\r\nRtkRadio=5\r\n"},
        {"the header", "[Radio]", 0, "[Radio]\r\nRtkRadio=5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(kFile, c.file);
        EXPECT_EQ(SetGpsRadio(0, 5), c.result);
        EXPECT_EQ(cfg(), c.after);
        EXPECT_EQ(GetGpsRadio(0), 5);
    }
}

// The device refuses to replace a file marked read-only; so does the setter, and says so.
TEST_F(JknGpsSettings, ReadOnlyFileIsNotReplaced) {
    const std::string file = "[Radio]\r\nRtkRadio=1\r\n";
    write_file(kFile, file);
    // SetFileAttributes needs a null-terminated string, which a string_view does not promise.
    std::u16string path(kFile);
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Plants a marker value, so the ERROR_ACCESS_DENIED found afterwards must have been set during
    // the call.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetGpsRadio(0, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(cfg(), file);
    EXPECT_EQ(GetGpsRadio(0), 1);
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(SetGpsRadio(0, 5), 1);
    EXPECT_EQ(GetGpsRadio(0), 5);
}

TEST_F(JknGpsSettings, GarbageFilesAreKept) {
    // A rewrite carries over bytes that it cannot interpret: 0x81 is a Shift-JIS lead byte with no
    // trail byte here, and decoding and encoding it again could change it. The s suffix keeps the
    // zero byte in the binary case; read as a C string, the text would end there.
    struct Case {
        const char* what;
        std::string file;
        std::string after;
    } cases[] = {
        {"binary without line feed", "\x01\xff\x80\x00zz"s, "\x01\xff\x80\x00zz\r\n[Dgps]\r\nProtcal=1\r\n"s},
        {"cut-off last line", "[Dgps]\r\nProt", "[Dgps]\r\nProt\r\nProtcal=1\r\n"},
        {"invalid Shift-JIS", "[Dgps]\r\n\x81\r\n", "[Dgps]\r\n\x81\r\nProtcal=1\r\n"},
        {"empty", "", "[Dgps]\r\nProtcal=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(kFile, c.file);
        EXPECT_EQ(GetDgpsProtcal(), 0);
        SetDgpsProtcal(1);
        EXPECT_EQ(cfg(), c.after);
        EXPECT_EQ(GetDgpsProtcal(), 1);
    }
}

TEST_F(JknGpsSettings, SettersOfEachGroupRoundTrip) {
    SetRadioJkn(1, 1, 2, 0, 1);
    // Must add no keys; the exact comparison of the whole file below would show them.
    SetRadioJkn(3, 9, 9, 9, 9); // no such kind: nothing
    SetDgpsRadioJkn(3, 1, 0, 0, 1);
    SetDgpsRoverJkn(2, 0, 1, 1);
    // [Dgps] already exists at this point, yet these keys belong to [Radio] and are inserted ahead
    // of it. The order of the file is thus not the order of the calls.
    SetNMEAJkn(1, 3, 2, 0, 1, 1, 1);
    SetNMEACnt(2);
    // The index becomes part of the key names, giving NMEA_Type1 and NMEA_Rate1.
    SetNMEAInf(1, 6, 5);
    // Format 0 is stored as BaseTrack under [Format]; the section keeps it apart from the track
    // keys, which live under [Channel].
    SetGpsFormat(0, 0);
    EXPECT_EQ(SetGpsTrack(2, 5), 0); // indexes are 0 or 1
    EXPECT_EQ(cfg(),
              "[Radio]\r\nRoveRadioPort=1\r\nRoveRadioBps=2\r\nRoveRadioParit=0\r\nRoveRadioCts=1\r\n"
              "NMEA_Output=1\r\nNMEA_Port=3\r\nNMEA_Bps=2\r\nNMEA_Len=0\r\nNMEA_Parit=1\r\nNMEA_Stop=1\r\n"
              "NMEA_Cts=1\r\nNMEA_Count=2\r\nNMEA_Type1=6\r\nNMEA_Rate1=5\r\n"
              "[Dgps]\r\nRadioPort=3\r\nRadioBps=1\r\nRadioParit=0\r\nRadioTel=0\r\nRadioInput=1\r\n"
              "RoverBps=2\r\nRoverDlen=0\r\nRoverParit=1\r\nRoverStop=1\r\n"
              "[Format]\r\nBaseTrack=0\r\n");
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    EXPECT_EQ(GetRadioJkn(1, &a, &b, &c, &d), 1);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({1, 2, 0, 1}));
    EXPECT_EQ(GetDgpsRoverJkn(&a, &b, &c, &d), 1);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({2, 0, 1, 1}));
    EXPECT_EQ(GetNMEAJkn(&a, &b, &c, &d, &e, &f, &g), 1);
    EXPECT_EQ(std::vector<int>({a, b, c, d, e, f, g}), std::vector<int>({1, 3, 2, 0, 1, 1, 1}));
    GetNMEAInf(1, &a, &b);
    // 6 * 10 + 5 = 65 checks both outputs in one comparison, and swapped values would give 56.
    EXPECT_EQ(a * 10 + b, 65);
    GetNMEAInf(0, &a, &b);
    EXPECT_EQ(a + b, 0);
    // The default is 1, so 0 can only come from the file.
    EXPECT_EQ(GetGpsFormat(0), 0);
    EXPECT_EQ(GetGpsTrack(0), 0);
}

} // namespace
} // namespace olza::jkn::test
