// Per-site backup files: their bytes, what is written when, what a restore applies.

#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/tests/expected_defaults.h"
#include "libs/prefstore/tests/settings_test_env.h"
#include "platform/files/file_system.h"

#include <string>

namespace olza::jkn::test {
namespace {

using namespace std::literals;

// Runs the backup functions against a test registry and site folders, and compares the resulting
// files byte for byte or the registry value by value. A typical test calls first_start, which
// leaves four fresh files and clear change flags, then changes settings or puts a crafted file in
// place, and calls BackupJkn or RestoreJkn. The flags decide what BackupJkn(-1) writes, so many
// tests check them along with the files. File faults and write counts come from file_ops, which
// the registry's own writes pass through as well; the order of its calls and the setters therefore
// matters.
constexpr std::u16string_view kSite0 = u"\\Disk\\olzadata\\00";
constexpr std::u16string_view kCommon = u"Software\\Morvane\\olza\\Data\\Joken\\Common";
constexpr std::u16string_view kCommonLine = u"#,Software\\Morvane\\olza\\Data\\Joken\\Common,\n";
constexpr std::u16string_view kJokenLine = u"#,Software\\Morvane\\olza\\Data\\Joken,\n";

std::u16string file_of(std::u16string_view site, const char16_t* name) {
    return std::u16string(site) + u"\\" + name;
}

// Reads a text from Data\Joken\Common through a buffer of the 260 characters the store expects of
// its callers.
std::u16string str(const char16_t* name) {
    WCHAR text[260];
    GetStrJkn(name, text);
    return text;
}

class JknBackup : public SettingsTest {
protected:
    // The start-up sequence of the main program, without the survey data store.
    static void first_start() {
        // The folder comes first, because a backup does not create it and would return -1. With no
        // files yet, the restore only makes the tree and leaves all four types marked, the init
        // fills in the defaults, and the backup then writes all four files. A failed ASSERT here
        // leaves this function only, not the calling test.
        make_folder(kSite0);
        ASSERT_EQ(RestoreJkn(-1), 0);
        ASSERT_EQ(JKJknInit(), 0);
        ASSERT_EQ(BackupJkn(-1), 0);
    }

    static std::string jknreg(std::u16string_view site = kSite0) {
        return read_file(file_of(site, u"JKNREG.JKN"));
    }
};

TEST_F(JknBackup, FirstStartWritesEveryFileFromTheDefaults) {
    first_start();
    // No program has settings yet, so these two files consist of their key line alone.
    EXPECT_EQ(read_file(u"\\Disk\\olzadata\\00\\PSTREG.JKN"),
              le(u"#,Software\\Morvane\\olza\\Program\\Standard,\n"));
    EXPECT_EQ(read_file(u"\\Disk\\olzadata\\00\\POPREG.JKN"),
              le(u"#,Software\\Morvane\\olza\\Program\\Option,\n"));
    EXPECT_EQ(jknreg(), le(std::u16string(kJokenLine) + std::u16string(kCommonLine) +
                           std::u16string(kCommonDefaultLines)));
    // Value lines read "&,name,type,value", with 4 for a number and 1 for a text. The serial codes
    // 0, 1, 2, 1 mean 9600, eight bits, no parity and two stop bits.
    EXPECT_EQ(read_file(u"\\Disk\\olzadata\\00\\SYSREG.JKN"),
              le(u"#,Software\\Morvane\\olza\\Data\\System,\n"
                 u"&,DataAreaNo,4,2\n"
                 u"#,Software\\Morvane\\olza\\Data\\System\\Genba,\n"
                 u"&,GenbaNo,4,0\n"
                 u"&,GenbaName,1,Genba1\n"
                 u"#,Software\\Morvane\\olza\\Data\\System\\Rs232c,\n"
                 u"&,Bps,4,0\n"
                 u"&,Len,4,1\n"
                 u"&,Parity,4,2\n"
                 u"&,Stop,4,1\n"
                 u"&,Port,1,COM2:\n"));
    // A successful backup clears the flag of the type it wrote.
    for (int type = 0; type < 4; ++type)
        EXPECT_FALSE(change_flag(type)) << type;
}

TEST_F(JknBackup, FilesAreUtf16LittleEndianWithBareLineFeeds) {
    // The sv suffix keeps the length of the literal; as a plain char pointer it would end at the
    // first zero byte. The text starts directly with "#", so there is no byte order mark, and the
    // line feed 0A 00 has no carriage return before it.
    first_start();
    constexpr auto expected = "#\0,\0S\0o\0f\0t\0w\0a\0r\0e\0\\\0M\0o\0r\0v\0a\0n\0e\0\\\0o\0l\0z\0a\0\\\0"
                              "P\0r\0o\0g\0r\0a\0m\0\\\0O\0p\0t\0i\0o\0n\0,\0\n\0"sv;
    EXPECT_EQ(read_file(u"\\Disk\\olzadata\\00\\POPREG.JKN"), expected);
}

TEST_F(JknBackup, ValuesAreWrittenAndRestoredWhole) {
    first_start();
    // A text runs from the third comma to the line feed, so "a,b,c" comes back whole and an empty
    // text leaves nothing after that comma. Numbers are written signed, although the registry
    // holds them as DWORD: -1 must not turn into 4294967295.
    struct Case {
        const char16_t* name;
        bool text;
        const char16_t* value;
        int number;
        const char16_t* line;
    } cases[] = {
        {u"Commas", true, u"a,b,c", 0, u"&,Commas,1,a,b,c\n"},
        {u"Empty", true, u"", 0, u"&,Empty,1,\n"},
        {u"Kana", true, u"現場ﾃｽﾄ", 0, u"&,Kana,1,現場ﾃｽﾄ\n"},
        {u"MinusOne", false, nullptr, -1, u"&,MinusOne,4,-1\n"},
        {u"Lowest", false, nullptr, INT32_MIN, u"&,Lowest,4,-2147483648\n"},
        {u"Highest", false, nullptr, INT32_MAX, u"&,Highest,4,2147483647\n"},
    };
    for (const Case& c : cases) {
        if (c.text)
            SetStrJkn(c.name, c.value);
        else
            SetIntJkn(c.name, c.number);
    }
    ASSERT_EQ(BackupJkn(-1), 0);
    std::string file = jknreg();
    for (const Case& c : cases) {
        // Names the failing case by its index in the table.
        SCOPED_TRACE(&c - cases);
        EXPECT_NE(file.find(le(c.line)), std::string::npos);
        // Overwritten after the backup, so that the checks below can pass only if the restore
        // really brings the values back.
        if (c.text)
            SetStrJkn(c.name, u"changed");
        else
            SetIntJkn(c.name, 12345);
    }
    ASSERT_EQ(RestoreJkn(2), 0);
    for (const Case& c : cases) {
        if (c.text)
            EXPECT_EQ(str(c.name), c.value);
        else
            EXPECT_EQ(GetIntJkn(c.name), c.number);
    }
}

TEST_F(JknBackup, BranchNumbersAreNeverBackedUp) {
    first_start();
    // Put straight into the registry, both in EdaNo itself and in a key below it: the whole
    // subtree has to stay out of the file.
    put_number(u"Software\\Morvane\\olza\\Data\\Joken\\EdaNo", u"Next", 7);
    put_number(u"Software\\Morvane\\olza\\Data\\Joken\\EdaNo\\00001", u"Next", 8);
    // A key made after EdaNo, to show that the listing goes on past the skipped subtree.
    SetAppJkn(31, u"After", u"1");
    ASSERT_EQ(BackupJkn(2), 0);
    std::string file = jknreg();
    EXPECT_EQ(file.find(le(u"EdaNo")), std::string::npos);
    EXPECT_NE(file.find(le(u"#,Software\\Morvane\\olza\\Data\\Joken\\00031,\n&,After,1,1\n")),
              std::string::npos);

    // A file that does name the key opens or creates it but applies none of its values.
    write_file(file_of(kSite0, u"JKNREG.JKN"), le(std::u16string(kJokenLine) +
                                                  u"#,Software\\Morvane\\olza\\Data\\Joken\\EdaNo\\00002,\n"
                                                  u"&,Next,4,99\n" +
                                                  std::u16string(kCommonLine) + u"&,Applied,4,1\n"));
    ASSERT_EQ(RestoreJkn(2), 0);
    EXPECT_TRUE(key_exists(u"Software\\Morvane\\olza\\Data\\Joken\\EdaNo\\00002"));
    EXPECT_EQ(values_of(u"Software\\Morvane\\olza\\Data\\Joken\\EdaNo\\00002"), u"");
    // Applied stands after the EdaNo group in the file: its values are passed over, and reading
    // resumes at the next key line.
    EXPECT_EQ(GetIntJkn(u"Applied"), 1);
}

TEST_F(JknBackup, OnlyChangedTypesAreWrittenByMinusOne) {
    first_start();
    // The files go while the flags stay clear. BackupJkn(-1) goes by the flags and not by what the
    // folder holds, so it returns 0 and writes nothing.
    for (const char16_t* name : {u"PSTREG.JKN", u"POPREG.JKN", u"JKNREG.JKN", u"SYSREG.JKN"})
        std::filesystem::remove(host(file_of(kSite0, name)));
    EXPECT_EQ(BackupJkn(-1), 0);
    for (const char16_t* name : {u"PSTREG.JKN", u"POPREG.JKN", u"JKNREG.JKN", u"SYSREG.JKN"})
        EXPECT_FALSE(file_exists(file_of(kSite0, name)));

    EXPECT_EQ(BackupJkn(2), 0); // written whatever its flag
    EXPECT_TRUE(file_exists(file_of(kSite0, u"JKNREG.JKN")));

    // The port lies in Data\System, so type 3 is marked and type 0 is not; SYSREG.JKN reappears
    // while PSTREG.JKN stays away.
    SetRsPort(u"COM1:");
    EXPECT_TRUE(change_flag(3));
    EXPECT_EQ(BackupJkn(-1), 0);
    EXPECT_FALSE(change_flag(3));
    EXPECT_TRUE(file_exists(file_of(kSite0, u"SYSREG.JKN")));
    EXPECT_FALSE(file_exists(file_of(kSite0, u"PSTREG.JKN")));
}

TEST_F(JknBackup, RestoreClearsTheFlagsOfLoadedFiles) {
    first_start();
    SetIntJkn(u"ZhyKeta", 4);
    ASSERT_EQ(BackupJkn(-1), 0);
    reset_state();
    ASSERT_EQ(RestoreJkn(-1), 0);
    // What was loaded equals what the registry now holds, so these types have nothing to write.
    EXPECT_FALSE(change_flag(0));
    EXPECT_FALSE(change_flag(1));
    EXPECT_FALSE(change_flag(3));
    // SYSREG.JKN, loaded last, holds value lines; each marks Data\Joken changed.
    EXPECT_TRUE(change_flag(2));

    // Without its file a type stays marked although the restore returns 0, and the next
    // BackupJkn(-1) will write the file.
    std::filesystem::remove(host(file_of(kSite0, u"POPREG.JKN")));
    reset_state();
    ASSERT_EQ(RestoreJkn(1), 0);
    EXPECT_TRUE(change_flag(1));
}

TEST_F(JknBackup, TypesAboveThreeAreRefused) {
    // The folder exists, so -2 is the answer to the type itself and not the -1 of a missing
    // folder; that it stays empty shows nothing was written.
    make_folder(kSite0);
    EXPECT_EQ(BackupJkn(4), -2);
    EXPECT_EQ(RestoreJkn(4), -2);
    EXPECT_TRUE(std::filesystem::is_empty(host(kSite0)));
}

TEST_F(JknBackup, RestoreCreatesTheProductTreeOnAnEmptyRegistry) {
    make_folder(kSite0);
    // Missing files are no error. The types stay marked, so the first backup after this writes all
    // of them.
    ASSERT_EQ(RestoreJkn(-1), 0);
    EXPECT_TRUE(key_exists(u"Software\\Morvane\\olza\\Program"));
    EXPECT_TRUE(key_exists(u"Software\\Morvane\\olza\\Data"));
    for (int type = 0; type < 4; ++type)
        EXPECT_TRUE(change_flag(type)) << type;
}

TEST_F(JknBackup, LastLineWithoutLineFeedIsNotApplied) {
    first_start();
    // The line feed is what completes a line. "&,Cut,4,2" could be the start of "&,Cut,4,25", so a
    // line that ends with the file is dropped, while Whole before it is applied.
    write_file(file_of(kSite0, u"JKNREG.JKN"), le(std::u16string(kCommonLine) + u"&,Whole,4,1\n&,Cut,4,2"));
    ASSERT_EQ(RestoreJkn(2), 0);
    EXPECT_EQ(GetIntJkn(u"Whole"), 1);
    EXPECT_EQ(values_of(kCommon).find(u"Cut"), std::u16string::npos);
}

// A backup file comes from a site folder or a memory card: it may only fill the tree of its
// own key type.
TEST_F(JknBackup, RestoreTouchesOnlyTheTreeOfItsType) {
    first_start();
    // JokenX begins with the text of the allowed path yet is a different key, so comparing the
    // beginning is not enough: the path must end there or go on with a backslash. An empty part,
    // from a doubled or trailing backslash, is refused as well, and so are the product key above
    // and the trees of the other types.
    struct Case {
        const char16_t* file;
        const char16_t* foreign;
    } cases[] = {
        {u"JKNREG.JKN", u"SYSTEM\\GDI\\ClearType"},
        {u"JKNREG.JKN", u"Software\\Other\\Product"},
        {u"JKNREG.JKN", u"Software\\Morvane\\olza"},
        {u"JKNREG.JKN", u"Software\\Morvane\\olza\\Data\\System\\Genba"},
        {u"JKNREG.JKN", u"Software\\Morvane\\olza\\Data\\JokenX"},
        {u"JKNREG.JKN", u"Software\\Morvane\\olza\\Data\\Joken\\\\Empty"},
        {u"JKNREG.JKN", u"Software\\Morvane\\olza\\Data\\Joken\\"},
        {u"SYSREG.JKN", u"Software\\Morvane\\olza\\Data\\Joken\\Common"},
        {u"PSTREG.JKN", u"Software\\Morvane\\olza\\Program\\Option\\00100"},
        {u"POPREG.JKN", u"Software\\Morvane\\olza\\Program\\Standard\\00100"},
    };
    // Indexed by key type, like files below: a key that the file of that type may fill.
    const std::u16string own[] = {u"Software\\Morvane\\olza\\Program\\Standard\\00100",
                                  u"Software\\Morvane\\olza\\Program\\Option\\00100", std::u16string(kCommon),
                                  u"Software\\Morvane\\olza\\Data\\System\\Genba"};
    const char16_t* files[] = {u"PSTREG.JKN", u"POPREG.JKN", u"JKNREG.JKN", u"SYSREG.JKN"};
    for (const Case& c : cases) {
        // The position of the name is the type, 2 for JKNREG.JKN. The search has no end check, so
        // a new case must use one of the four names.
        int type = 0;
        while (std::u16string_view(files[type]) != c.file)
            ++type;
        SCOPED_TRACE(type);
        // Some of these keys, such as Genba, exist already; the test therefore compares with the
        // state before and does not expect them to be absent.
        bool existed = key_exists(c.foreign);
        std::u16string before = values_of(c.foreign);
        // The foreign group comes first and the permitted one second, so one file shows both that
        // the first is refused and that reading continues after it.
        write_file(file_of(kSite0, c.file), le(u"#," + std::u16string(c.foreign) + u",\n&,Evil,1,x\n#," +
                                               own[type] + u",\n&,Good,1,y\n"));
        reset_state();
        ASSERT_EQ(RestoreJkn(type), 0);
        EXPECT_EQ(key_exists(c.foreign), existed);
        EXPECT_EQ(values_of(c.foreign), before);
        // The value line after a refused key has to be dropped; it must not land in the tree of
        // the file's own type either.
        EXPECT_EQ(values_of(own[type]).find(u"Evil"), std::u16string::npos);
        EXPECT_NE(values_of(own[type]).find(u"&,Good,1,y\n"), std::u16string::npos);
        // The file was not the backup of its type: it is written anew at the next backup.
        EXPECT_TRUE(change_flag(type));
    }
    // LoadJkn takes the files WriteJkn writes: the Data\Joken tree only.
    write_file(u"\\Disk\\olzadata\\x.jkn",
               le(u"#,Software\\Morvane\\olza\\Data\\System\\Genba,\n&,GenbaNo,4,5\n"
                  u"#,Software\\Morvane\\olza\\Data\\Joken\\00031,\n&,Hoho,1,2\n"));
    // Returns 0 although the first group is refused: the site number stays 0 instead of becoming
    // 5, and the settings of program 31 are applied.
    EXPECT_EQ(LoadJkn(u"\\Disk\\olzadata\\x.jkn"), 0);
    EXPECT_EQ(GetGenbaNo(), 0);
    WCHAR text[260];
    EXPECT_EQ(GetAppJkn(31, u"Hoho", text), 0);
    EXPECT_EQ(std::u16string(text), u"2");
}

TEST_F(JknBackup, FailedWriteKeepsTheOldFileAndTheFlags) {
    struct Case {
        FileOp op;
        const char* what;
    } cases[] = {{FileOp::write, "write"}, {FileOp::flush, "flush"}, {FileOp::rename, "rename"}};
    first_start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = jknreg();
        std::string sys_before = read_file(file_of(kSite0, u"SYSREG.JKN"));
        // Both settings change before the fault is set, since the registry's own writes use the
        // same file operations and could run into it. They mark types 2 and 3, so two files are
        // due.
        SetIntJkn(u"ZhyKeta", 9);
        SetRsPort(u"COM1:");
        file_ops::inject({c.op, 1, EIO, 10});
        EXPECT_EQ(BackupJkn(-1), -1);
        // Takes the fault away before the files are read and the backup is repeated.
        file_ops::reset();
        EXPECT_EQ(jknreg(), before);
        EXPECT_EQ(read_file(file_of(kSite0, u"SYSREG.JKN")), sys_before);
        EXPECT_TRUE(change_flag(2));
        EXPECT_TRUE(change_flag(3));

        // No setter is called in between: the flags that stayed set are enough to make the second
        // attempt write both files.
        EXPECT_EQ(BackupJkn(-1), 0);
        EXPECT_NE(jknreg().find(le(u"&,ZhyKeta,4,9\n")), std::string::npos);
        EXPECT_NE(read_file(file_of(kSite0, u"SYSREG.JKN")).find(le(u"&,Port,1,COM1:\n")), std::string::npos);
        // Puts the old values into registry and files, so that 9 and COM1: are a change again in
        // the next case. Otherwise the files would already hold the bytes, nothing would be
        // written and the fault would not be met.
        SetIntJkn(u"ZhyKeta", 3);
        SetRsPort(u"COM2:");
        ASSERT_EQ(BackupJkn(-1), 0);
    }
}

TEST_F(JknBackup, MissingSiteFolderIsReported) {
    // No site folder is made here. The restore still returns 0, while the backup returns -1 and
    // leaves the flags set for a later attempt.
    ASSERT_EQ(RestoreJkn(-1), 0);
    JKJknInit();
    EXPECT_EQ(BackupJkn(-1), -1);
    EXPECT_TRUE(change_flag(0));
    EXPECT_TRUE(change_flag(3));
}

TEST_F(JknBackup, ValuesTheFormatCannotCarryAreSkippedAndTheListingGoesOn) {
    first_start();
    std::u16string key = u"Software\\Morvane\\olza\\Data\\Joken\\00050";
    put_text(key, u"Before", u"1");
    // One character over the limit; Longest below, with 129, is the longest text that is written.
    put_text(key, u"TooLong", std::u16string(130, u'x'));
    put_text(key, u"Longest", std::u16string(129, u'y'));
    // The text of 100 is within its own limit, but "&," with the name, ",1," and the text makes 2
    // + 200 + 3 + 100 = 305 characters.
    put_text(key, std::u16string(200, u'n'), std::u16string(100, u'z')); // line over 259 characters
    // Read back, the comma would end the name at "Comma" and leave "Name" where the type belongs.
    // The line feed in the next value would likewise split its line in two.
    put_text(key, u"Comma,Name", u"1");
    put_text(key, u"Broken", u"line\nfeed");
    put_number(key, u"After", 2);
    ASSERT_EQ(BackupJkn(2), 0);
    // Searched for as one block, so a skipped value may not leave even part of a line between its
    // neighbours, and After shows that the listing did not stop at the first of them.
    std::u16string expected =
        u"#," + key + u",\n&,Before,1,1\n&,Longest,1," + std::u16string(129, u'y') + u"\n&,After,4,2\n";
    EXPECT_NE(jknreg().find(le(expected)), std::string::npos);
}

TEST_F(JknBackup, DamagedFilesNeverLoseTheCurrentValues) {
    std::u16string common(kCommonLine);
    // Lines that name ZhyKeta or KanName carry something other than 5 and "kept", so applying one
    // by mistake would show in the checks below.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"odd byte", le(common + u"&,Other,4,1\n") + "x"},
        {"binary", "\xff\xfe\x00\x01\x02\x03\n\n\x80\x81"s},
        {"narrow text", "#,Software\\Morvane\\olza\\Data\\Joken\\Common,\n&,ZhyKeta,4,1\n"},
        {"cut in a line", le(common + u"&,ZhyKeta,4,")},
        {"value before any key", le(u"&,ZhyKeta,4,1\n")},
        {"number that is none", le(common + u"&,ZhyKeta,4,nine\n")},
        {"number too big", le(common + u"&,ZhyKeta,4,99999999999\n")},
        {"unknown type", le(common + u"&,ZhyKeta,3,1\n")},
        {"text too long", le(common + u"&,KanName,1," + std::u16string(130, u'a') + u"\n")},
        {"line too long", le(common + u"&,KanName,1," + std::u16string(300, u'a') + u"\n")},
        {"key line too long",
         le(u"#,Software\\Morvane\\olza\\Data\\Joken\\" + std::u16string(300, u'k') + u",\n&,ZhyKeta,4,1\n")},
        {"no key line", le(u"hello\nworld\n")},
    };
    first_start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set and backed up in each round, so that a case starts from known values and a good
        // file, whatever the one before it did.
        SetIntJkn(u"ZhyKeta", 5);
        SetStrJkn(u"KanName", u"kept");
        ASSERT_EQ(BackupJkn(-1), 0);
        write_file(file_of(kSite0, u"JKNREG.JKN"), c.bytes);
        reset_state();
        // A damaged file does not make the restore fail; the lines that cannot be used are passed
        // over.
        EXPECT_EQ(RestoreJkn(-1), 0);
        EXPECT_EQ(GetIntJkn(u"ZhyKeta"), 5);
        EXPECT_EQ(str(u"KanName"), u"kept");
        EXPECT_TRUE(change_flag(2));
        // The next backup replaces the damaged file with the registry's values.
        ASSERT_EQ(BackupJkn(-1), 0);
        std::string file = jknreg();
        // rfind from position 0 can match at the very start alone, so this asks whether the file
        // begins with the key line.
        EXPECT_EQ(file.rfind(le(kJokenLine), 0), 0u);
        EXPECT_NE(file.find(le(u"&,ZhyKeta,4,5\n")), std::string::npos);
    }
}

TEST_F(JknBackup, SettingsFollowTheSite) {
    first_start();
    SetAppJkn(31, u"Hoho", u"zero");
    ASSERT_EQ(BackupJkn(-1), 0);

    // Switch to site 1: write there, back up there.
    make_folder(u"\\Disk\\olzadata\\01");
    // There is one registry tree for all sites; the number selects the folder, here 01, that
    // backups go to and restores come from.
    SetGenbaNo(1);
    SetGenbaName(u"Genba2");
    SetAppJkn(31, u"Hoho", u"one");
    ASSERT_EQ(BackupJkn(-1), 0);
    // Types 0 and 1 have not changed since they were written to folder 00, so BackupJkn(-1) passes
    // over them. Asked for by number they are written all the same, which gives site 1 its full
    // set of files.
    ASSERT_EQ(BackupJkn(0), 0);
    ASSERT_EQ(BackupJkn(1), 0);

    // Back to site 0: its backups bring its own values back.
    SetGenbaNo(0);
    // Reads folder 00 over the values of site 1. SYSREG.JKN there also carries the site itself, so
    // the name goes back to Genba1 along with the number.
    ASSERT_EQ(RestoreJkn(-1), 0);
    WCHAR text[260];
    ASSERT_EQ(GetAppJkn(31, u"Hoho", text), 0);
    EXPECT_EQ(std::u16string(text), u"zero");
    GetGenbaName(text);
    EXPECT_EQ(std::u16string(text), u"Genba1");
    EXPECT_EQ(GetGenbaNo(), 0);

    // Switching must not mix the sites: folder 00 still holds "zero" and folder 01 "one".
    EXPECT_NE(jknreg(u"\\Disk\\olzadata\\00").find(le(u"&,Hoho,1,zero\n")), std::string::npos);
    EXPECT_NE(jknreg(u"\\Disk\\olzadata\\01").find(le(u"&,Hoho,1,one\n")), std::string::npos);
    EXPECT_NE(
        read_file(u"\\Disk\\olzadata\\01\\SYSREG.JKN").find(le(u"&,GenbaNo,4,1\n&,GenbaName,1,Genba2\n")),
        std::string::npos);

    // And to site 1 again.
    SetGenbaNo(1);
    ASSERT_EQ(RestoreJkn(-1), 0);
    ASSERT_EQ(GetAppJkn(31, u"Hoho", text), 0);
    EXPECT_EQ(std::u16string(text), u"one");
}

// The device refuses to replace a file marked read-only; so do the backups, and say so.
TEST_F(JknBackup, ReadOnlyFilesAreNotReplaced) {
    first_start();
    std::u16string path = file_of(kSite0, u"JKNREG.JKN");
    std::string before = jknreg();
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    SetAppJkn(31, u"Hoho", u"1");
    // Refused both by number and through the flag. The type stays marked, so the BackupJkn(-1)
    // after the attribute is removed writes the change without another call of a setter.
    EXPECT_EQ(BackupJkn(2), -1);
    EXPECT_EQ(BackupJkn(-1), -1);
    EXPECT_TRUE(change_flag(2));
    EXPECT_EQ(WriteJkn(path.c_str()), -1);
    EXPECT_EQ(jknreg(), before);
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(BackupJkn(-1), 0);
    EXPECT_NE(jknreg(), before);
}

// A backup the file already holds is not written again: no write and no flush of the disk (the
// main program backs up at every start). Whatever differs, on either side, is written.
TEST_F(JknBackup, BytesTheFileHoldsAreNotWrittenAgain) {
    struct Case {
        const char* what;
        int type;         // the argument of BackupJkn
        int value;        // ZhyKeta set before it; the same value marks the type changed too
        std::string file; // put in the file before, when not empty
        bool written;
    };
    first_start();
    const std::string unchanged = jknreg();
    const int value = GetIntJkn(u"ZhyKeta");
    std::string edited = unchanged;
    // The file ends with the bytes 0A 00, so size - 2 is the low byte of the last line feed.
    // Turning it into a space keeps the length, and a comparison of sizes alone would miss the
    // difference.
    edited[edited.size() - 2] = ' ';
    const Case cases[] = {
        {"the same value, its type marked", -1, value, "", false},
        {"written whatever its flag", 2, value, "", false},
        {"a new value", -1, value + 1, "", true},
        {"the value back", -1, value, "", true},
        {"the file changed by another", 2, value, edited, true},
    };
    // The order of the cases matters: "the value back" is written only because the case before it
    // left value + 1 in the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetIntJkn(u"ZhyKeta", c.value);
        if (!c.file.empty())
            write_file(file_of(kSite0, u"JKNREG.JKN"), c.file);
        // Sets the counts to zero after the setter, whose registry write would otherwise be
        // counted as one of the backup.
        file_ops::reset();
        EXPECT_EQ(BackupJkn(c.type), 0);
        EXPECT_EQ(file_ops::count(FileOp::write) > 0, c.written);
        EXPECT_EQ(file_ops::count(FileOp::flush) > 0, c.written);
        // The flag is cleared even when nothing had to be written, since file and registry agree.
        EXPECT_FALSE(change_flag(2));
        EXPECT_NE(jknreg().find(le(u"&,ZhyKeta,4," + decimal(c.value) + u"\n")), std::string::npos);
    }
    EXPECT_EQ(jknreg(), unchanged);
    // A read-only file refuses its write even of the bytes it holds, as before.
    ASSERT_TRUE(SetFileAttributes(file_of(kSite0, u"JKNREG.JKN").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(BackupJkn(2), -1);
    ASSERT_TRUE(SetFileAttributes(file_of(kSite0, u"JKNREG.JKN").c_str(), FILE_ATTRIBUTE_NORMAL));
}

// A restore is one change of the registry, whatever the file's length, and every line of it is in
// the registry of the next process.
TEST_F(JknBackup, RestoreIsOneRegistryWrite) {
    first_start();
    std::u16string text = u"#,Software\\Morvane\\olza\\Data\\Joken,\n";
    // 80 programs with 99 values make 7920 value lines. A value is program * 1000 + i, so it tells
    // where it came from.
    for (int program = 0; program < 80; ++program) {
        text += u"#,Software\\Morvane\\olza\\Data\\Joken\\" + decimal_padded(program, 5) + u",\n";
        for (int i = 0; i < 99; ++i)
            text += u"&,Value" + decimal(i) + u",1," + decimal(program * 1000 + i) + u"\n";
    }
    write_file(file_of(kSite0, u"JKNREG.JKN"), le(text));
    // Counting starts after the test has written its own file, so the limits below apply to the
    // restore alone.
    file_ops::reset();
    ASSERT_EQ(RestoreJkn(2), 0);
    // One group; being larger than the journal's limit it is folded into a new snapshot at once
    // (two more writes, each file and the folder flushed).
    EXPECT_LE(file_ops::count(FileOp::write), 3u);
    EXPECT_LE(file_ops::count(FileOp::flush), 4u);
    registry_reset_for_tests();
    WCHAR value[260] = {};
    // Value98 of program 79 is the last line of the file, 79 * 1000 + 98 = 79098; finding it after
    // the reset shows that the end of the group was stored too.
    EXPECT_EQ(GetAppJkn(79, u"Value98", value), 0);
    EXPECT_EQ(std::u16string(value), u"79098");
}

TEST_F(JknBackup, WriteJknWritesTheSettingsTreeAnywhere) {
    first_start();
    SetAppJkn(31, u"Hoho", u"1");
    // WriteJkn makes a copy elsewhere and is no backup of the site, so it must leave the flag as
    // it finds it.
    bool flag = change_flag(2);
    EXPECT_EQ(WriteJkn(u"\\Disk\\olzadata\\copy.jkn"), 0);
    EXPECT_EQ(change_flag(2), flag);
    ASSERT_EQ(BackupJkn(2), 0);
    EXPECT_EQ(read_file(u"\\Disk\\olzadata\\copy.jkn"), jknreg());
    EXPECT_EQ(WriteJkn(u"\\Disk\\missing\\copy.jkn"), -1);
    // Unlike RestoreJkn, which returns 0 for a missing file, LoadJkn was given a path and reports
    // that nothing is there.
    EXPECT_EQ(LoadJkn(u"\\Disk\\olzadata\\none.jkn"), -1);
}

} // namespace
} // namespace olza::jkn::test
