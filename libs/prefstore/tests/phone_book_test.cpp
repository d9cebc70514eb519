// The phone book "TELPHONE.DAT": reading lines, the default entry, the table limit, saving.

#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/tests/settings_test_env.h"
#include "platform/testkit/power_cut.h"

#include <string>

namespace olza::jkn::test {
namespace {

using namespace std::literals;

constexpr std::u16string_view kPhoneBookFile = u"\\Disk\\olzadata\\TELPHONE.DAT";

// One phone book line in the order name, number, flag, whereas the file puts the flag first. A
// load makes the entry with flag 2 the default.
struct Entry {
    std::u16string name;
    std::u16string number;
    int flag;
    bool operator==(const Entry&) const = default;
};

// Lets gtest describe a failed comparison. It prints lengths because UTF-16 text cannot go to a
// narrow stream as it is.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.name.size() << " name units, " << e.number.size() << " number units, flag "
              << e.flag << "}";
}

// Reads one entry through JtelGet. For an index that JtelGet refuses, the preset "untouched" texts
// come back with flag -99, which also shows that the text buffers were left alone.
Entry entry(int index) {
    WCHAR name[260] = u"untouched", number[260] = u"untouched";
    int flag = -99;
    if (JtelGet(index, name, number, &flag) != 0)
        return {name, number, -99};
    return {name, number, flag};
}

class JtelPhoneBook : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        make_folder(u"\\Disk\\olzadata");
    }
};

TEST_F(JtelPhoneBook, LoadsEntriesAndTheDefault) {
    // The file is UTF-16 little-endian without a byte order mark, and le() supplies those bytes.
    write_file(kPhoneBookFile, le(u"1,Office,0312345678\n2,Base,090-1,2,3\n"));
    JtelLoad();
    ASSERT_EQ(JtelGetCnt(), 2);
    EXPECT_EQ(entry(0), (Entry{u"Office", u"0312345678", 1}));
    EXPECT_EQ(entry(1), (Entry{u"Base", u"090-1,2,3", 2})); // commas after the second one stay
    // Indexes count from 0, and the second line is the one with flag 2.
    EXPECT_EQ(JtelGetDefIdx(), 1);
    WCHAR name[260], number[260];
    int flag = 0;
    EXPECT_EQ(JtelGetDefDat(name, number, &flag), 1);
    EXPECT_EQ((Entry{name, number, flag}), (Entry{u"Base", u"090-1,2,3", 2}));
}

TEST_F(JtelPhoneBook, LineShapes) {
    // The first comma ends the flag and the second ends the name. Without any comma the whole line
    // is the number; with one comma the number stays empty. A line is read in pieces of at most
    // 201 units: "1,n," and 197 digits fill the first, and the other 49 digits become an entry of
    // their own. At exactly 201 units the line feed is left over and reads as an empty line.
    // Unlike the GNSS settings file, a last line without a line feed counts.
    struct Case {
        const char* what;
        std::u16string file;
        std::vector<Entry> entries;
    } cases[] = {
        {"no comma", u"0312\n", {{u"", u"0312", 0}}},
        {"one comma", u"1,Name\n", {{u"Name", u"", 1}}},
        {"empty line", u"\n1,a,b\n", {{u"", u"", 0}, {u"a", u"b", 1}}},
        {"flag not a number", u"x,a,b\n", {{u"a", u"b", 0}}},
        {"last line without line feed", u"1,a,b\n2,c,d", {{u"a", u"b", 1}, {u"c", u"d", 2}}},
        {"250 units split after 201",
         u"1,n," + std::u16string(246, u'9') + u"\n",
         {{u"n", std::u16string(197, u'9'), 1}, {u"", std::u16string(49, u'9'), 0}}},
        {"201 units then a line feed",
         u"1,n," + std::u16string(197, u'9') + u"\n",
         {{u"n", std::u16string(197, u'9'), 1}, {u"", u"", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(kPhoneBookFile, le(c.file));
        JtelLoad();
        ASSERT_EQ(JtelGetCnt(), static_cast<int>(c.entries.size()));
        for (size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(entry(static_cast<int>(i)), c.entries[i]);
    }
}

TEST_F(JtelPhoneBook, MissingOrDamagedFileGivesAnEmptyBook) {
    // A count of -1 stands for no file at all, and the check turns it into 0. The trailing odd
    // byte forms no unit and is dropped. The binary case holds the units D800, line feed and FFFF,
    // hence two lines. No row has an entry with flag 2, so none yields a default.
    struct Case {
        const char* what;
        std::string bytes;
        int count;
    } cases[] = {
        {"missing", "", -1},
        {"empty", "", 0},
        {"odd byte", le(u"1,a,b\n") + "x", 1},
        {"binary", "\x00\xd8\x0a\x00\xff\xff"s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(host(kPhoneBookFile));
        if (c.count >= 0)
            write_file(kPhoneBookFile, c.bytes);
        JtelLoad();
        EXPECT_EQ(JtelGetCnt(), std::max(c.count, 0));
        EXPECT_EQ(JtelGetDefIdx(), -1);
        // Preset so that the check proves the outputs are cleared when there is no default;
        // JtelGet, in contrast, leaves the texts alone for a bad index.
        WCHAR name[260] = u"x", number[260] = u"x";
        int flag = 9;
        EXPECT_EQ(JtelGetDefDat(name, number, &flag), -1);
        EXPECT_EQ((Entry{name, number, flag}), (Entry{u"", u"", 0}));
    }
}

// A file of more than 200 lines once ran past the table.
TEST_F(JtelPhoneBook, LoadStopsAtTwoHundredEntries) {
    std::u16string file;
    for (int i = 0; i < 260; ++i)
        file +=
            (i == 230 ? u"2,n," : u"1,n,") + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\n";
    write_file(kPhoneBookFile, le(file));
    JtelLoad();
    EXPECT_EQ(JtelGetCnt(), 200);
    // Index 199 is the last that fits: 199 % 26 = 17, and the letter 17 places after A is R.
    EXPECT_EQ(entry(199), (Entry{u"n", u"R", 1}));
    EXPECT_EQ(JtelGetDefIdx(), -1); // the default sat on line 231
}

TEST_F(JtelPhoneBook, TableEditsAndTheirLimits) {
    write_file(kPhoneBookFile, le(u"1,a,1\n2,b,2\n"));
    JtelLoad();
    // With two entries the valid indexes are 0 and 1, so the count itself is already out of range.
    EXPECT_EQ(entry(2), (Entry{u"untouched", u"untouched", -99}));
    EXPECT_EQ(entry(-1), (Entry{u"untouched", u"untouched", -99}));
    JtelPut(1, u"B", u"22", 1);
    JtelPut(2, u"C", u"33", 1); // beyond the count: nothing
    EXPECT_EQ(entry(1), (Entry{u"B", u"22", 1}));
    EXPECT_EQ(JtelGetCnt(), 2);

    JtelInit();
    EXPECT_EQ(JtelGetCnt(), 0);
    // The index survives both the JtelPut that took flag 2 away from entry 1 and the emptying of
    // the table, so it can point at an entry that no longer exists.
    EXPECT_EQ(JtelGetDefIdx(), 1); // only a load sets the default
    // The last five calls find the table full and are ignored.
    for (int i = 0; i < 205; ++i)
        JtelAdd(u"n", u"0", 1);
    EXPECT_EQ(JtelGetCnt(), 200);

    // Texts longer than the callers' buffers are refused, not cut.
    JtelInit();
    JtelAdd(std::u16string(300, u'a').c_str(), u"1", 1);
    EXPECT_EQ(JtelGetCnt(), 0);
}

TEST_F(JtelPhoneBook, EveryEntryTakenReadsBackExactly) {
    // A line of 200 units is the longest the reader gives back whole; 201 came back with an extra
    // empty entry, 202 (a 150-unit name and a 49-digit number) lost its last digit to a new
    // entry, and a comma in the name moved the rest of it into the number.
    struct Case {
        const char* what;
        Entry entry;
        bool taken;
    } cases[] = {
        {"200-unit line", {std::u16string(100, u'N'), std::u16string(97, u'9'), 1}, true},
        {"number with commas", {u"Base", u"0,1,2", 2}, true},
        {"201-unit line", {std::u16string(100, u'N'), std::u16string(98, u'9'), 1}, false},
        {"150-unit name, 49 digits", {std::u16string(150, u'N'), std::u16string(49, u'9'), 1}, false},
        {"200-unit line with a long flag", {u"n", std::u16string(186, u'9'), -1234567890}, true},
        {"201-unit line with a long flag", {u"n", std::u16string(187, u'9'), -1234567890}, false},
        {"comma in the name", {u"a,b", u"1", 1}, false},
        {"line feed in the name", {u"a\nb", u"1", 1}, false},
        {"line feed in the number", {u"a", u"1\n2", 1}, false},
    };
    JtelInit();
    std::vector<Entry> taken;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int before = JtelGetCnt();
        JtelAdd(c.entry.name.c_str(), c.entry.number.c_str(), c.entry.flag);
        EXPECT_EQ(JtelGetCnt(), before + (c.taken ? 1 : 0));
        if (c.taken)
            taken.push_back(c.entry);
        // A refused replacement leaves the entry as it was.
        JtelPut(0, c.entry.name.c_str(), c.entry.number.c_str(), c.entry.flag);
        // taken.front() needs an element by now, so the first case in the table has to be one that
        // is taken.
        EXPECT_EQ(entry(0), c.taken ? c.entry : taken.front());
        // Undoes the replacement, so that entry 0 again matches the list compared after the
        // reload.
        JtelPut(0, taken.front().name.c_str(), taken.front().number.c_str(), taken.front().flag);
    }
    JtelSave();
    // Empties the table first, so the entries compared below must have come from the file.
    JtelInit();
    JtelLoad();
    ASSERT_EQ(JtelGetCnt(), static_cast<int>(taken.size()));
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(entry(static_cast<int>(i)), taken[i]);
}

TEST_F(JtelPhoneBook, SaveWritesOneLinePerEntry) {
    JtelInit();
    JtelAdd(u"本社", u"03-1234-5678", 1);
    JtelAdd(u"Base", u"0,1", 2);
    JtelSave();
    // The sv suffix keeps the embedded zero bytes. Before a digit the zero has to be written \000,
    // because an octal escape takes up to three digits: \0003 is a zero byte and then "3". The
    // break between the two literals likewise keeps the last \0 from swallowing the 2 that
    // follows.
    constexpr auto expected =
        "1\0,\0\x2c\x67\x3e\x79,\0000\0003\0-\0001\0002\0003\0004\0-\0005\0006\0007\0008\0\n\0"
        "2\0,\0B\0a\0s\0e\0,\0000\0,\0001\0\n\0"sv;
    EXPECT_EQ(read_file(kPhoneBookFile), expected);
    JtelLoad();
    EXPECT_EQ(JtelGetCnt(), 2);
    EXPECT_EQ(entry(1), (Entry{u"Base", u"0,1", 2}));
    EXPECT_EQ(JtelGetDefIdx(), 1);

    JtelInit();
    // Saving an empty table must leave nothing of the earlier book behind.
    JtelSave();
    EXPECT_EQ(read_file(kPhoneBookFile), "");
}

TEST_F(JtelPhoneBook, FailedSaveKeepsTheOldFile) {
    write_file(kPhoneBookFile, le(u"2,a,1\n"));
    JtelLoad();
    JtelAdd(u"b", u"2", 1);
    // Armed after the load, so the error strikes during the save.
    file_ops::inject({FileOp::write, 1, ENOSPC, 3});
    JtelSave();
    file_ops::reset();
    EXPECT_EQ(read_file(kPhoneBookFile), le(u"2,a,1\n"));
}

// Another run reads the book back: a power cut while it is saved leaves the old book or the new,
// never one cut short (a number missing its last digits would dial another station).
TEST_F(JtelPhoneBook, APowerCutLeavesTheOldBookOrTheNew) {
    const std::string old_book = le(u"2,Base,03-1234-5678\n");
    const std::string new_book = le(u"2,Base,03-1234-5678\n1,Rover,090-8765-4321\n");
    write_file(kPhoneBookFile, old_book);
    JtelLoad();
    JtelAdd(u"Rover", u"090-8765-4321", 1);
    // Has to be set up before the save, while the old book is on disk, because the states replayed
    // below are cuts during that one call.
    testkit::PowerCut cut(m_root);
    cut.call([] { JtelSave(); });
    size_t states = 0;
    cut.each_state([&](const testkit::PowerCut::Cut& at) {
        ++states;
        const std::string now = read_file(kPhoneBookFile);
        // Once JtelSave has returned, the new book has to survive a cut; before that, either book
        // is accepted, but no mixture and no partial file.
        if (at.returned == 1)
            EXPECT_EQ(now, new_book);
        else
            EXPECT_TRUE(now == old_book || now == new_book) << at.kept << ": " << now.size() << " bytes";
    });
    // Guards against a replay that visits next to nothing, in which case the checks above would
    // pass without testing a cut inside the save.
    EXPECT_GT(states, 2u);
}

} // namespace
} // namespace olza::jkn::test
