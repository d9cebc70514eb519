// Phone book files: the bytes written, reading back, and files that are not phone books.

#include "libs/gnssprefs/tel_book_file.h"
#include "libs/gnssprefs/tests/gnssprefs_test_env.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/power_cut.h"

#include <string>

namespace olza::gnssprefs::test {
namespace {

// "//olza-Tel-Book" and its line feed.
const std::string kHeaderBytes = hex("2F 00 2F 00 6F 00 6C 00 7A 00 61 00 2D 00 54 00"
                                     "65 00 6C 00 2D 00 42 00 6F 00 6F 00 6B 00 0A 00");

// Each test sees one phone book by two routes: host() names the file on the machine's disk, for
// raw bytes, and kPath is the device path that the calls under test take. Both must go on naming
// the same file, or the byte checks would look at something the calls never touched.
class TelBookFile : public GnssPrefsTest {
protected:
    // The base class sets up first, because root() is used right after it. The folder has to be
    // made here: writing a book does not create one, as the create_failed check in Failures shows.
    void SetUp() override {
        GnssPrefsTest::SetUp();
        std::filesystem::create_directories(root() / "Disk" / "tel");
    }
    std::filesystem::path host() const { return root() / "Disk" / "tel" / "BOOK.TEL"; }
    static constexpr std::u16string_view kPath = u"\\Disk\\tel\\BOOK.TEL";
};

// The file is UTF-16 with the low byte first and no byte-order mark, so 山 (U+5C71) is stored as 71
// 5C. The comma is written even when the name or the number is empty, and a comma inside a name
// goes out as it is.
TEST_F(TelBookFile, WritesHeaderAndOneLinePerEntry) {
    std::vector<TelEntry> entries = {{u"山田", u"0312"}, {u"", u"9"}, {u"A,B", u""}};
    ASSERT_EQ(write_tel_book(kPath, entries), TelWriteStatus::ok);
    std::string expected = kHeaderBytes + hex("71 5C 30 75 2C 00 30 00 33 00 31 00 32 00 0A 00" // 山田,0312
                                              "2C 00 39 00 0A 00"                               // ,9
                                              "41 00 2C 00 42 00 2C 00 0A 00");                 // A,B,
    EXPECT_EQ(read_host(host()), expected);

    ASSERT_EQ(write_tel_book(kPath, {}), TelWriteStatus::ok); // an old file is replaced whole
    // An empty book is still a file with its header line, which reads back as ok with no entries,
    // unlike a file of no bytes, whose status is empty.
    EXPECT_EQ(read_host(host()), kHeaderBytes);
}

TEST_F(TelBookFile, ReadsWhatWasWrittenByHand) {
    // Used for the 201-unit cut: "N," and 199 sevens fill the first 201 code units, and the 51
    // sevens left over become an entry of their own. That rest has no comma, so it is all number
    // and its name is empty.
    std::u16string long_line(250, u'7');
    struct Case {
        const char* what;
        std::string bytes;
        TelReadStatus status;
        // Where the status is not ok the list is empty, even if whole lines came before the break:
        // "A,1" ahead of a stray byte is not handed out.
        std::vector<TelEntry> entries;
        // It concerns entries only, so a header without its line feed leaves it false. A cut at
        // 201 code units does not end a line either: a file that stops exactly there still counts
        // as unended.
        bool unended = false; // the last entry's line had no line feed
    } cases[] = {
        {"two entries",
         kHeaderBytes + hex("71 5C 30 75 2C 00 30 00 33 00 0A 00 42 00 2C 00 31 00 0A 00"),
         TelReadStatus::ok,
         {{u"山田", u"03"}, {u"B", u"1"}}},
        {"header only", kHeaderBytes, TelReadStatus::ok, {}},
        {"header with more text", le(u"//olza-Tel-Book v2\nA,1\n"), TelReadStatus::ok, {{u"A", u"1"}}},
        {"no comma: the whole line is the number",
         kHeaderBytes + le(u"0312\n"),
         TelReadStatus::ok,
         {{u"", u"0312"}}},
        {"only the first comma splits", kHeaderBytes + le(u"A,1,2\n"), TelReadStatus::ok, {{u"A", u"1,2"}}},
        {"an empty line is an empty entry",
         kHeaderBytes + le(u"\nA,1\n"),
         TelReadStatus::ok,
         {{u"", u""}, {u"A", u"1"}}},
        {"a line is cut after 201 code units",
         kHeaderBytes + le(u"N," + long_line + u"\n"),
         TelReadStatus::ok,
         {{u"N", long_line.substr(0, 199)}, {u"", long_line.substr(199)}}},
        // A last line without its line feed counts as it is, whole or cut: the file cannot tell
        // which, and the result says so.
        {"last entry without a line feed",
         kHeaderBytes + le(u"A,1\nB,02"),
         TelReadStatus::ok,
         {{u"A", u"1"}, {u"B", u"02"}},
         true},
        {"a number perhaps cut short",
         kHeaderBytes + hex("2C 6E CF 91 ED 73 2C 00 30 00"), // 測量班,0
         TelReadStatus::ok,
         {{u"測量班", u"0"}},
         true},
        {"a bare number without a line feed",
         kHeaderBytes + le(u"A,1\n0451234567"),
         TelReadStatus::ok,
         {{u"A", u"1"}, {u"", u"0451234567"}},
         true},
        {"ends inside a name",
         kHeaderBytes + le(u"A,1\nBa"),
         TelReadStatus::ok,
         {{u"A", u"1"}, {u"", u"Ba"}},
         true},
        {"ends at the comma",
         kHeaderBytes + le(u"A,1\nB,"),
         TelReadStatus::ok,
         {{u"A", u"1"}, {u"B", u""}},
         true},
        {"header without a line feed", le(u"//olza-Tel-Book"), TelReadStatus::ok, {}},
        {"ends at a cut after 201 code units",
         kHeaderBytes + le(u"N," + long_line.substr(0, 199)),
         TelReadStatus::ok,
         {{u"N", long_line.substr(0, 199)}},
         true},
        {"ends inside a line cut after 201 code units",
         kHeaderBytes + le(u"N," + long_line.substr(0, 230)),
         TelReadStatus::ok,
         {{u"N", long_line.substr(0, 199)}, {u"", long_line.substr(199, 31)}},
         true},
        {"a whole surrogate pair at the end",
         kHeaderBytes + le(u"A,1\n\U00020B9F,2"),
         TelReadStatus::ok,
         {{u"A", u"1"}, {u"\U00020B9F", u"2"}},
         true},
        {"ends with the pair's line feed",
         kHeaderBytes + le(u"\U00020B9F,2\n"),
         TelReadStatus::ok,
         {{u"\U00020B9F", u"2"}}},
        // A file that stops inside a character cannot be read to its end.
        {"a trailing odd byte", kHeaderBytes + le(u"A,1\n") + "\x32", TelReadStatus::cut_short, {}},
        {"a last line with a trailing odd byte",
         kHeaderBytes + le(u"A,1\nB,02") + "\x33",
         TelReadStatus::cut_short,
         {}},
        {"ends inside a surrogate pair",
         kHeaderBytes + le(u"A,1\n2,") + hex("40 D8"),
         TelReadStatus::cut_short,
         {}},
        {"carriage returns are kept", kHeaderBytes + le(u"A,1\r\n"), TelReadStatus::ok, {{u"A", u"1\r"}}},
        {"empty file", "", TelReadStatus::empty, {}},
        {"one odd byte", "\x2F", TelReadStatus::empty, {}},
        {"other first line", le(u"1,Office,0312\n"), TelReadStatus::not_a_tel_book, {}},
        {"header with a byte-order mark", hex("FF FE") + kHeaderBytes, TelReadStatus::not_a_tel_book, {}},
        {"header in 8-bit text", "//olza-Tel-Book\nA,1\n", TelReadStatus::not_a_tel_book, {}},
        {"header cut short", le(u"//olza-Tel-Boo\nA,1\n"), TelReadStatus::not_a_tel_book, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes go in through the host path and come back through the device path, so the
        // reader is checked without help from the writer.
        write_host(host(), c.bytes);
        TelReadResult result = read_tel_book(kPath);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.entries, c.entries);
        EXPECT_EQ(result.last_entry_unended, c.unended);
    }
}

// These names hold no comma and the longest line is 17 code units, far below the cut at 201, so
// each line must come back as exactly one entry with the same two halves.
TEST_F(TelBookFile, RoundTripKeepsNamesAndNumbers) {
    std::vector<TelEntry> entries;
    for (int i = 0; i < 300; ++i) // no limit on the number of lines
        entries.push_back({u"名前" + std::u16string(static_cast<size_t>(i % 7), u'x'),
                           u"03-123-" + std::u16string(1, u'0' + i % 10)});
    ASSERT_EQ(write_tel_book(kPath, entries), TelWriteStatus::ok);
    TelReadResult back = read_tel_book(kPath);
    ASSERT_EQ(back.status, TelReadStatus::ok);
    EXPECT_EQ(back.entries, entries);
}

TEST_F(TelBookFile, Failures) {
    // A missing file has a status of its own, apart from that of a file that exists but is empty.
    EXPECT_EQ(read_tel_book(u"\\Disk\\tel\\MISSING.TEL").status, TelReadStatus::open_failed);
    EXPECT_EQ(write_tel_book(u"\\Disk\\nofolder\\BOOK.TEL", {{u"A", u"1"}}), TelWriteStatus::create_failed);

    // A write that fails part-way leaves the old file whole and no half file beside it.
    const std::string old_book = kHeaderBytes + le(u"old,1\n");
    write_host(host(), old_book);
    // The write fails with ENOSPC, the error for a full disk, while the old book is already in
    // place.
    file_ops::inject({FileOp::write, 1, ENOSPC, 10});
    EXPECT_EQ(write_tel_book(kPath, {{u"A", u"1"}}), TelWriteStatus::write_failed);
    // The injected failure is cleared before the checks below go back to the disk.
    file_ops::reset();
    EXPECT_EQ(read_host(host()), old_book);
    // Counts what is in the folder: one entry means that only the old book is there. A leftover
    // partial file would make it two, and so would a MISSING.TEL created by the failed read above.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host().parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A power cut while a book is exported leaves the old file or the new one, and the import never
// takes a file the cut left short for whole.
TEST_F(TelBookFile, APowerCutLeavesTheOldBookOrTheNew) {
    std::vector<TelEntry> old_entries = {{u"Base", u"03-1234-5678"}};
    // Each line takes 23 code units, so the new book is 320 * 46 + 32 = 14,752 bytes. A book with
    // only some of these lines equals neither list and fails the comparison below.
    std::vector<TelEntry> new_entries;
    for (int i = 0; i < 320; ++i)
        new_entries.push_back({u"Station " + std::u16string(1, u'A' + i % 26),
                               u"03-5555-0" + std::u16string(3, u'0' + i % 10)});
    ASSERT_EQ(write_tel_book(kPath, old_entries), TelWriteStatus::ok);
    // The old book is written before this object exists, so it is what the write inside cut.call
    // replaces.
    testkit::PowerCut cut(root());
    cut.call([&] { ASSERT_EQ(write_tel_book(kPath, new_entries), TelWriteStatus::ok); });
    size_t states = 0;
    cut.each_state([&](const testkit::PowerCut::Cut& at) {
        ++states;
        TelReadResult back = read_tel_book(kPath);
        // A state in which the book is missing, empty or cut inside a character fails here. The
        // ASSERT returns from the lambda only, not from the whole test.
        ASSERT_EQ(back.status, TelReadStatus::ok) << at.kept;
        // Once the write has returned ok, only the new book will do: a reported success must
        // outlast the cut. Before that either book passes, but no mixture of them.
        if (at.returned == 1)
            EXPECT_EQ(back.entries, new_entries) << at.kept;
        else
            EXPECT_TRUE(back.entries == old_entries || back.entries == new_entries)
                << at.kept << ": " << back.entries.size() << " entries";
    });
    // Without this the test would pass unnoticed if no states were produced, since the checks sit
    // inside the callback.
    EXPECT_GT(states, 2u);
}

// The separator is added even when the folder is empty, which is what turns an empty folder into
// the root.
TEST(TelBookPath, FolderAndName) {
    EXPECT_EQ(tel_book_path(u"\\Disk\\tel", u"A.TEL"), u"\\Disk\\tel\\A.TEL");
    EXPECT_EQ(tel_book_path(u"", u"A.TEL"), u"\\A.TEL"); // the root folder
}

} // namespace
} // namespace olza::gnssprefs::test
