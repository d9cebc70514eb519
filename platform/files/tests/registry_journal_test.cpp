// The registry's journal: changes reach it without a flush, read back in a new process, and a
// cut, damaged or stale journal never loads as something it is not.

#include "registry_files.h"

#include "platform/core/errors.h"

#include <string>

namespace fs = std::filesystem;

namespace olza {
namespace {

class RegistryJournalTest : public testing::RegistryFilesTest {
protected:
    static LONG set_dword(HKEY key, const char16_t* name, DWORD value) {
        return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    static LONG set_sz(HKEY key, const char16_t* name, std::u16string_view text) {
        std::u16string s(text);
        return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                             static_cast<DWORD>((s.size() + 1) * 2));
    }
    static HKEY create(HKEY parent, const char16_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
        return key;
    }
    static bool exists(const char16_t* path) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, 0, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    static DWORD dword_of(const char16_t* path, const char16_t* name) {
        HKEY key = nullptr;
        DWORD value = 0xFFFFFFFF, size = 4;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, 0, &key) == ERROR_SUCCESS) {
            RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    }
};

TEST_F(RegistryJournalTest, ChangesAreAppendedWithoutAFlushAndReadBackAfterAKill) {
    // The first change of a registry without files writes a snapshot and opens the journal.
    HKEY a = create(HKEY_LOCAL_MACHINE, u"A");
    const std::string snapshot = read_host(file());
    EXPECT_EQ(snapshot, with_end("olza-registry 2\n"
                                 "key HKEY_CLASSES_ROOT\n"
                                 "key HKEY_CURRENT_USER\n"
                                 "key HKEY_LOCAL_MACHINE\n"
                                 "key HKEY_LOCAL_MACHINE \"A\"\n"));
    EXPECT_EQ(read_host(journal()), journal_header(snapshot));

    file_ops::reset();
    HKEY b = create(a, u"B\\C");
    ASSERT_EQ(set_dword(b, u"N", 42), ERROR_SUCCESS);
    ASSERT_EQ(set_sz(a, u"T", u"x \"y\""), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(a, u"t"), ERROR_SUCCESS);
    ASSERT_EQ(set_sz(a, u"T", u"z"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"a\\b"), ERROR_SUCCESS);
    HKEY d = create(a, u"D");
    ASSERT_EQ(set_dword(d, nullptr, 7), ERROR_SUCCESS);
    EXPECT_EQ(file_ops::count(FileOp::flush), 0u);
    EXPECT_EQ(file_ops::count(FileOp::rename), 0u);
    EXPECT_EQ(file_ops::count(FileOp::write), 8u);
    EXPECT_EQ(read_host(file()), snapshot);
    EXPECT_EQ(read_host(journal()),
              journal_header(snapshot) + group("create HKEY_LOCAL_MACHINE \"A\" \"B\" \"C\"\n") +
                  group("set HKEY_LOCAL_MACHINE \"A\" \"B\" \"C\" value \"N\" dword 0x0000002a\n") +
                  group("set HKEY_LOCAL_MACHINE \"A\" value \"T\" sz \"x \\\"y\\\"\"\n") +
                  group("delete_value HKEY_LOCAL_MACHINE \"A\" value \"t\"\n") +
                  group("set HKEY_LOCAL_MACHINE \"A\" value \"T\" sz \"z\"\n") +
                  group("delete_key HKEY_LOCAL_MACHINE \"A\" \"B\"\n") +
                  group("create HKEY_LOCAL_MACHINE \"A\" \"D\"\n") +
                  group("set HKEY_LOCAL_MACHINE \"A\" \"D\" value \"\" dword 0x00000007\n"));
    for (HKEY k : {a, b, d})
        RegCloseKey(k);

    // A new process replays the journal and folds it into a new snapshot.
    registry_reset_for_tests();
    EXPECT_EQ(dword_of(u"A\\D", u""), 7u);
    EXPECT_FALSE(exists(u"A\\B"));
    const std::string folded = with_end("olza-registry 2\n"
                                        "key HKEY_CLASSES_ROOT\n"
                                        "key HKEY_CURRENT_USER\n"
                                        "key HKEY_LOCAL_MACHINE\n"
                                        "key HKEY_LOCAL_MACHINE \"A\"\n"
                                        "value \"T\" sz \"z\"\n"
                                        "key HKEY_LOCAL_MACHINE \"A\" \"D\"\n"
                                        "value \"\" dword 0x00000007\n");
    EXPECT_EQ(read_host(file()), folded);
    EXPECT_EQ(read_host(journal()), journal_header(folded));
    EXPECT_TRUE(names_from(".olza-registry.broken").empty());
    EXPECT_TRUE(names_from(".olza-registry-journal.broken").empty());
}

TEST_F(RegistryJournalTest, FlushWritesTheSnapshotAndEmptiesTheJournal) {
    HKEY a = create(HKEY_LOCAL_MACHINE, u"A");
    ASSERT_EQ(set_dword(a, u"N", 1), ERROR_SUCCESS);
    file_ops::reset();
    ASSERT_EQ(RegFlushKey(a), ERROR_SUCCESS);
    EXPECT_GE(file_ops::count(FileOp::flush), 2u);
    std::string snapshot = read_host(file());
    EXPECT_NE(snapshot.find("value \"N\" dword 0x00000001\n"), std::string::npos);
    EXPECT_EQ(read_host(journal()), journal_header(snapshot));
    // With nothing new, a flush writes nothing.
    file_ops::reset();
    ASSERT_EQ(RegFlushKey(a), ERROR_SUCCESS);
    EXPECT_EQ(file_ops::count(FileOp::any), 0u);
    // A flush that cannot write says so.
    ASSERT_EQ(set_dword(a, u"N", 2), ERROR_SUCCESS);
    file_ops::inject({FileOp::write, 1, ENOSPC, 0});
    EXPECT_EQ(RegFlushKey(a), ERROR_CANTWRITE);
    file_ops::reset();
    RegCloseKey(a);
    registry_reset_for_tests();
    EXPECT_EQ(dword_of(u"A", u"N"), 2u);
}

TEST_F(RegistryJournalTest, TheJournalIsFoldedInWhenItGrows) {
    HKEY a = create(HKEY_LOCAL_MACHINE, u"A");
    std::u16string text(400, u'x');
    for (DWORD i = 0; i < 5000; ++i) {
        text[0] = static_cast<char16_t>(u'A' + i % 26);
        ASSERT_EQ(set_sz(a, u"T", text), ERROR_SUCCESS);
        ASSERT_EQ(set_dword(a, u"N", i), ERROR_SUCCESS);
    }
    RegCloseKey(a);
    // About 2.5 MB were appended; the journal keeps at most its limit of 1 MiB beyond the snapshot.
    EXPECT_LT(fs::file_size(journal()), 1100u * 1024);
    registry_reset_for_tests();
    EXPECT_EQ(dword_of(u"A", u"N"), 4999u);
}

TEST_F(RegistryJournalTest, ACutOrDamagedTailIsDroppedAndKept) {
    const std::string first = group("create HKEY_LOCAL_MACHINE \"A\"\n"
                                    "set HKEY_LOCAL_MACHINE \"A\" value \"N\" dword 0x00000001\n");
    const std::string second = group("set HKEY_LOCAL_MACHINE \"A\" value \"N\" dword 0x00000002\n");
    std::string bad_sum = second;
    bad_sum[bad_sum.size() - 2] = bad_sum[bad_sum.size() - 2] == '0' ? '1' : '0';
    const std::string tails[] = {
        second.substr(0, second.find("commit")),      // cut at a line end, before its commit line
        second.substr(0, second.size() - 1),          // cut inside its commit line
        bad_sum,                                      // damaged
        second.substr(0, 20) + std::string(40, '\0'), // zeros after a power loss
        "commit " + testing::crc_hex("") + "\n",      // a commit without changes
        "frob HKEY_LOCAL_MACHINE\n" + group(""),      // an unknown change
    };
    int n = 0;
    for (const std::string& tail : tails) {
        SCOPED_TRACE(n);
        replace_files(std::nullopt);
        std::string bytes = journal_header(std::nullopt) + first + tail;
        write_host(journal(), bytes);
        EXPECT_EQ(dword_of(u"A", u"N"), 1u);
        // The journal as it was is kept beside the others; the journal in use starts afresh.
        std::string copy =
            ".olza-registry-journal.broken" + (n == 0 ? std::string() : "-" + std::to_string(n + 1));
        EXPECT_EQ(read_host(root() / copy), bytes);
        EXPECT_EQ(read_host(journal()), journal_header(read_host(file())));
        ++n;
    }
    EXPECT_EQ(names_from(".olza-registry-journal.broken").size(), std::size(tails));
}

TEST_F(RegistryJournalTest, AJournalOnlyBelongsToItsSnapshot) {
    const std::string old_snapshot = with_end("olza-registry 2\nkey HKEY_CLASSES_ROOT\n");
    const std::string snapshot = with_end("olza-registry 2\nkey HKEY_LOCAL_MACHINE \"New\"\n");
    const std::string changes = group("create HKEY_LOCAL_MACHINE \"Old\"\n");
    // A journal of an earlier snapshot is what a compaction that stopped half way leaves: the
    // snapshot already holds its changes.
    replace_files(snapshot);
    write_host(journal(), journal_header(old_snapshot) + changes);
    EXPECT_TRUE(exists(u"New"));
    EXPECT_FALSE(exists(u"Old"));
    EXPECT_TRUE(names_from(".olza-registry-journal.broken").empty());
    // A journal whose snapshot is gone cannot be applied to anything: it is kept aside.
    replace_files(std::nullopt);
    write_host(journal(), journal_header(snapshot) + changes);
    EXPECT_FALSE(exists(u"Old"));
    EXPECT_EQ(read_host(root() / ".olza-registry-journal.broken"), journal_header(snapshot) + changes);
    // A damaged snapshot takes its journal aside with it.
    replace_files("olza-registry 2\n");
    write_host(journal(), journal_header(std::string("olza-registry 2\n")) + changes);
    EXPECT_FALSE(exists(u"Old"));
    EXPECT_EQ(names_from(".olza-registry-journal.broken").size(), 2u);
    EXPECT_EQ(names_from(".olza-registry.broken").size(), 1u);
}

// When another process opened the same registry and replaced the journal, a change is written
// with the whole tree rather than appended to a file nobody reads any more.
TEST_F(RegistryJournalTest, AJournalReplacedByAnotherProcessIsNotAppendedTo) {
    HKEY a = create(HKEY_LOCAL_MACHINE, u"A");
    fs::path other = root() / ".olza-other";
    write_host(other, journal_header(std::nullopt));
    fs::rename(other, journal());
    ASSERT_EQ(set_dword(a, u"N", 5), ERROR_SUCCESS);
    RegCloseKey(a);
    registry_reset_for_tests();
    EXPECT_EQ(dword_of(u"A", u"N"), 5u);
}

TEST_F(RegistryJournalTest, KeysNestSixteenLevelsBelowTheirRoot) {
    std::u16string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += u"k\\";
    HKEY deepest = create(HKEY_LOCAL_MACHINE, sixteen.c_str());
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(deepest, u"k", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, (sixteen + u"k").c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(exists((sixteen + u"k").c_str()));
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"k", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(set_dword(deepest, u"N", 16), ERROR_SUCCESS);
    RegCloseKey(deepest);
    registry_reset_for_tests();
    EXPECT_EQ(dword_of(sixteen.c_str(), u"N"), 16u);
}

TEST_F(RegistryJournalTest, ABatchIsOneWrite) {
    HKEY a = create(HKEY_LOCAL_MACHINE, u"A");
    file_ops::reset();
    {
        RegistryBatch batch;
        for (DWORD i = 0; i < 500; ++i) {
            std::u16string name = u"N" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                  std::u16string(1, static_cast<char16_t>(u'a' + i / 10 % 26));
            ASSERT_EQ(set_dword(a, name.c_str(), i), ERROR_SUCCESS);
        }
        HKEY b = create(a, u"B");
        RegCloseKey(b);
        EXPECT_EQ(file_ops::count(FileOp::any), 0u);
        // Reads see the changes at once.
        EXPECT_EQ(dword_of(u"A", u"N9x"), 499u);
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(file_ops::count(FileOp::write), 1u);
    EXPECT_EQ(file_ops::count(FileOp::flush), 0u);
    RegCloseKey(a);
    registry_reset_for_tests();
    EXPECT_EQ(dword_of(u"A", u"N9x"), 499u);
    EXPECT_TRUE(exists(u"A\\B"));
}

} // namespace
} // namespace olza
