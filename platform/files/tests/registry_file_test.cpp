/*
 * Tests how the registry tree is stored in its snapshot file and read back, byte for byte. A
 * hand-written text stands for the tree that the fixture builds through the Reg calls, so writer
 * and loader are both held against a fixed form rather than against each other. The cases share
 * one pattern: put a file in place, make the registry forget what it holds in memory, then open a
 * key, which loads from disk. Other cases swap the device root or make single file operations
 * fail, then compare what a reload finds with what the call reported.
 */
#include "device_fixture.h"

#include "platform/files/registry.h"

#include "registry_files.h"

#include <functional>

namespace fs = std::filesystem;

namespace olza {
namespace {

// The registry file as it must look for the tree built by build_tree(), written out by hand, without
// its end line (with_end() adds it).
const char kTreeText[] = "olza-registry 2\n"
                         "key HKEY_CLASSES_ROOT\n"
                         "key HKEY_CURRENT_USER\n"
                         "key HKEY_CURRENT_USER \"ControlPanel\"\n"
                         "value \"\" sz \"d\"\n"
                         "key HKEY_LOCAL_MACHINE\n"
                         "key HKEY_LOCAL_MACHINE \"Software\"\n"
                         "key HKEY_LOCAL_MACHINE \"Software\" \"Morvane\"\n"
                         "key HKEY_LOCAL_MACHINE \"Software\" \"Morvane\" \"olza\"\n"
                         "value \"Name\" sz \"\xE7\x8F\xBE\xE5\xA0\xB4 \\\"x\\\\\"\n"
                         "value \"Count\" dword 0x0000002a\n"
                         "value \"Blob\" hex 3 01ab\n"
                         "value \"List\" multi_sz \"a\" \"b c\"\n"
                         "value \"Tab\\tName\" sz \"line1\\nline2\\x01\"\n"
                         "value \"Odd\" hex 1 4100\n"
                         "value \"Empty\" hex 3\n"
                         "value \"NoList\" multi_sz\n"
                         "value \"Big\" hex 5 01020304\n"
                         "value \"Lone\\ud800\" sz \"\xF0\x9F\x98\x80\"\n"
                         "key HKEY_LOCAL_MACHINE \"Software\" \"Morvane\" \"olza\" \"Empty Key\"\n";

// The same tree as the first format wrote it: no end line.
std::string first_format_text() {
    std::string text = kTreeText;
    // Index 14 is the version digit, after the 13 letters of "olza-registry" and a space. The
    // first format has no end line, so the changed byte needs no new checksum.
    text[14] = '1';
    return text;
}

class RegistryFileTest : public testing::RegistryFilesTest {
protected:
    // The size is in bytes and is passed on unchanged, so the caller decides whether a string's
    // terminator is stored. A null name sets the key's default value.
    static LONG set(HKEY key, const char16_t* name, DWORD type, const void* data, size_t size) {
        return RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    }

    // Values are set in the order in which the expected text lists them; reordering these calls
    // means reordering that text. An ASSERT that fails here returns from this function only, and
    // the calling test goes on.
    static void build_tree() {
        HKEY olza = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza", 0, nullptr, 0, 0, nullptr,
                                 &olza, nullptr),
                  ERROR_SUCCESS);
        // Non-ASCII text, a quote and a backslash: the file keeps the first as UTF-8 and puts a
        // backslash before each of the other two.
        const char16_t name[] = u"現場 \"x\\";
        ASSERT_EQ(set(olza, u"Name", REG_SZ, name, sizeof name), ERROR_SUCCESS);
        DWORD count = 42;
        ASSERT_EQ(set(olza, u"Count", REG_DWORD, &count, 4), ERROR_SUCCESS);
        const BYTE blob[] = {0x01, 0xAB};
        ASSERT_EQ(set(olza, u"Blob", REG_BINARY, blob, 2), ERROR_SUCCESS);
        // The written \0 ends "b c" and the literal's own terminator ends the list: 7 units, 14
        // bytes.
        const char16_t list[] = u"a\0b c\0";
        ASSERT_EQ(set(olza, u"List", REG_MULTI_SZ, list, sizeof list), ERROR_SUCCESS);
        const char16_t lines[] = u"line1\nline2\x01";
        ASSERT_EQ(set(olza, u"Tab\tName", REG_SZ, lines, sizeof lines), ERROR_SUCCESS);
        // Two bytes hold just the letter, 41 00. The file shows this as "hex 1 4100", because the
        // sz form would not tell that the terminator is absent.
        ASSERT_EQ(set(olza, u"Odd", REG_SZ, u"A", 2), ERROR_SUCCESS); // no terminator
        ASSERT_EQ(set(olza, u"Empty", REG_BINARY, nullptr, 0), ERROR_SUCCESS);
        // Two zero bytes are a list that ends at once, written as multi_sz with no strings after
        // it.
        ASSERT_EQ(set(olza, u"NoList", REG_MULTI_SZ, u"", 2), ERROR_SUCCESS);
        const BYTE big[] = {1, 2, 3, 4};
        // A type without a text form of its own is written as hex with its number, here "hex 5
        // 01020304".
        ASSERT_EQ(set(olza, u"Big", 5, big, 4), ERROR_SUCCESS);
        const char16_t smile[] = u"\U0001F600";
        ASSERT_EQ(set(olza, u"Lone\xD800", REG_SZ, smile, sizeof smile), ERROR_SUCCESS);
        HKEY empty = nullptr;
        ASSERT_EQ(RegCreateKeyEx(olza, u"Empty Key", 0, nullptr, 0, 0, nullptr, &empty, nullptr),
                  ERROR_SUCCESS);
        HKEY panel = nullptr;
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_CURRENT_USER, u"ControlPanel", 0, nullptr, 0, 0, nullptr, &panel, nullptr),
            ERROR_SUCCESS);
        // The default value appears in the file under the empty name. This key is made last but is
        // listed early, since HKEY_CURRENT_USER comes before HKEY_LOCAL_MACHINE there.
        ASSERT_EQ(set(panel, nullptr, REG_SZ, u"d", 4), ERROR_SUCCESS);
        for (HKEY k : {olza, empty, panel})
            RegCloseKey(k);
    }

    // Hides the fixture's function of the same name. The names come in directory order, so use the
    // result only to see whether there are any.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root())) {
            std::string n = e.path().filename().string();
            if (n.rfind(".olza-tmp", 0) == 0)
                out.push_back(n);
        }
        return out;
    }
};

TEST_F(RegistryFileTest, TreeIsWrittenAsReadableText) {
    build_tree();
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(read_host(file()), with_end(kTreeText));
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(RegistryFileTest, ReloadIsByteStable) {
    // A file of the first format loads as well, and is written in the second at the next flush.
    for (const std::string& text : {with_end(kTreeText), first_format_text()}) {
        // The first 15 characters are the header line, which tells the two formats apart in a
        // failure message.
        SCOPED_TRACE(text.substr(0, 15));
        replace_files(text);
        HKEY olza = nullptr;
        // The path is spelled in another case than in the file: lookup ignores case, while the
        // later comparison shows that the stored spelling is kept. The handle is that of "Empty
        // Key", so the added value must leave it empty again.
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\morvane\\OLZA\\empty key", 0, 0, &olza),
                  ERROR_SUCCESS);
        // A change and its undoing make the flush write the tree.
        DWORD one = 1;
        ASSERT_EQ(set(olza, u"Extra", REG_DWORD, &one, 4), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteValue(olza, u"Extra"), ERROR_SUCCESS);
        RegCloseKey(olza);
        ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
        EXPECT_EQ(read_host(file()), with_end(kTreeText));
    }
    replace_files(with_end(kTreeText));
    HKEY olza = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\morvane\\OLZA", 0, 0, &olza), ERROR_SUCCESS);
    char16_t text[16];
    // The size goes in as the buffer's bytes, 32 here, and comes back as the value's bytes. It has
    // to be set again before each query.
    DWORD type = 0, size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(olza, u"name", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::u16string(text), u"現場 \"x\\");
    DWORD count = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueEx(olza, u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&count), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(count, 42u);
    size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(olza, u"Odd", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The missing terminator survives the reload: two bytes come back, not four.
    EXPECT_EQ(size, 2u);
    size = 0;
    // A null buffer asks only for type and size.
    ASSERT_EQ(RegQueryValueEx(olza, u"Big", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, 5u);
    EXPECT_EQ(size, 4u);
    // A change and its undoing give the same bytes again.
    DWORD one = 1;
    ASSERT_EQ(set(olza, u"Extra", REG_DWORD, &one, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(olza), ERROR_SUCCESS);
    EXPECT_NE(read_host(file()), with_end(kTreeText));
    ASSERT_EQ(RegDeleteValue(olza, u"Extra"), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(olza), ERROR_SUCCESS);
    EXPECT_EQ(read_host(file()), with_end(kTreeText));
    RegCloseKey(olza);

    // Rebuilding the same tree from scratch gives the same bytes as well.
    replace_files(std::nullopt);
    // Neither snapshot nor journal is left at this point, so the bytes can only come from the
    // calls that build the tree.
    build_tree();
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(read_host(file()), with_end(kTreeText));
}

TEST_F(RegistryFileTest, UnchangedValueIsNotWrittenAgain) {
    build_tree();
    // Clears the counts that building the tree left behind; what follows must add nothing to them.
    file_ops::reset();
    HKEY olza = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza", 0, 0, &olza), ERROR_SUCCESS);
    DWORD count = 42;
    // Same type and data under a name that differs only in case: this counts as unchanged, and the
    // call still succeeds.
    EXPECT_EQ(set(olza, u"COUNT", REG_DWORD, &count, 4), ERROR_SUCCESS);
    EXPECT_EQ(file_ops::count(FileOp::any), 0u);
    RegCloseKey(olza);
}

TEST_F(RegistryFileTest, DamagedFileIsSetAsideNotOverwritten) {
    // The text stops inside a quoted key name. The part that was read, "Soft", must not turn up as
    // a key.
    write_host(file(), "olza-registry 1\nkey HKEY_LOCAL_MACHINE \"Soft");
    registry_reset_for_tests();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Soft", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(read_host(root() / ".olza-registry.broken"), "olza-registry 1\nkey HKEY_LOCAL_MACHINE \"Soft");
    // Setting the file aside and starting empty writes no new snapshot; only a change does.
    EXPECT_FALSE(fs::exists(file()));

    std::string whole = with_end(kTreeText);
    // The search finds the start of the last line, as "Key" in "Empty Key" has a capital. What
    // remains is made of whole, readable lines, so only the absent end line gives the cut away.
    std::string cut_at_line_end = std::string(kTreeText).substr(0, std::string(kTreeText).rfind("key "));
    std::string flipped = whole;
    // Offset 9 is the last hex digit: 0x2a becomes 0x2b. The line still parses, so only the
    // checksum can reveal the change.
    flipped[flipped.find("0x0000002a") + 9] = 'b';
    std::string too_deep = "olza-registry 1\nkey HKEY_LOCAL_MACHINE";
    // Seventeen names are one more than the sixteen levels allowed below a root. The first format
    // needs no end line, so depth is what gets this text refused.
    for (int i = 0; i < 17; ++i)
        too_deep += " \"a\"";
    too_deep += "\n";
    std::string very_deep = "olza-registry 1\nkey HKEY_LOCAL_MACHINE";
    // A depth far past the limit must end in the same plain refusal as seventeen.
    for (int i = 0; i < 40000; ++i)
        very_deep += " \"a\"";
    very_deep += "\n";
    // Texts with a broken body mostly use the first format, or carry a correct end line, so that
    // the refusal comes from the body and not from a missing checksum. An empty file counts as
    // damaged too, not as an empty registry.
    const std::string bad[] = {
        "",
        "olza-registry 2\n",
        "olza-registry 1\nvalue \"a\" dword 0x1\n",
        "olza-registry 1\nkey HKEY_USERS\n",
        "olza-registry 1\nkey HKEY_LOCAL_MACHINE \"a\\q\"\n",
        whole.substr(0, whole.size() - 1),       // the end line without its line end
        std::string(kTreeText),                  // no end line at all
        cut_at_line_end,                         // cut at a line end: its last key is missing
        with_end(cut_at_line_end).substr(16),    // the header is missing
        flipped,                                 // one value changed from outside
        with_end(std::string(kTreeText) + "\n"), // an empty line
        too_deep,
        very_deep,
    };
    std::vector<std::string> expected_copies{".olza-registry.broken"};
    for (size_t i = 0; i < std::size(bad); ++i) {
        // Cut to 200 characters, since the deepest text is about 160,000 long.
        SCOPED_TRACE(bad[i].substr(0, 200));
        replace_files(bad[i]);
        // Loading is all or nothing: several of these texts hold a readable "Software" key before
        // the damage, and it must not appear.
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", 0, 0, &key), ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(fs::exists(file()));
        // Every damaged file is kept, none replaces an earlier one.
        expected_copies.push_back(".olza-registry.broken-" + std::to_string(i + 2));
        std::vector<std::string> copies = names_from(".olza-registry.broken");
        // Names are compared as text, where "-10" comes before "-2", so the list is sorted anew
        // after each addition to match the sorted names from the folder.
        std::sort(expected_copies.begin(), expected_copies.end());
        EXPECT_EQ(copies, expected_copies);
        EXPECT_EQ(read_host(root() / (".olza-registry.broken-" + std::to_string(i + 2))), bad[i]);
    }
    // Nothing written later replaces them either.
    HKEY fresh = nullptr;
    // This change writes a new registry file where the damaged ones stood; the number of copies
    // must stay the same.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Fresh", 0, nullptr, 0, 0, nullptr, &fresh, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(fresh);
    EXPECT_EQ(names_from(".olza-registry.broken").size(), expected_copies.size());
}

TEST_F(RegistryFileTest, EachDeviceRootHasItsRegistry) {
    build_tree();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", 0, 0, &key), ERROR_SUCCESS);
    set_device_root(outside() / "other");
    // Handles of the former tree are gone with it.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    // Going back reads the first root's tree from disk. No flush was asked for, so this also
    // relies on changes being written as they are made.
    set_device_root(root());
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Empty Key", 0, 0, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Looking up a key under a root without a registry leaves no file there.
    EXPECT_FALSE(fs::exists(outside() / "other" / ".olza-registry"));
}

TEST_F(RegistryFileTest, InterruptedWriteLeavesTheOldOrTheNewTree) {
    build_tree();
    // Opens the key anew for each use, because the reloads below make older handles useless. If
    // the key cannot be opened, that error is returned in place of f's result.
    auto in_olza = [](const std::function<LONG(HKEY)>& f) {
        HKEY key = nullptr;
        LONG rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza", 0, 0, &key);
        if (rc != ERROR_SUCCESS)
            return rc;
        rc = f(key);
        RegCloseKey(key);
        return rc;
    };
    auto exists = [](const char16_t* path) {
        HKEY key = nullptr;
        LONG rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, 0, &key);
        if (rc == ERROR_SUCCESS)
            RegCloseKey(key);
        return rc == ERROR_SUCCESS;
    };
    auto count_is = [&](DWORD expected) {
        // Stays 0 when the key or value cannot be read, which does not match the 7 asked for
        // below.
        DWORD value = 0;
        DWORD size = 4;
        in_olza([&](HKEY k) {
            return RegQueryValueEx(k, u"Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        });
        return value == expected;
    };
    // One change and the question whether it is in the tree. The question is asked after a reload,
    // so it must go by what the registry returns and not by anything run left behind.
    struct Op {
        const char* name;
        std::function<LONG()> run;
        std::function<bool()> applied;
    };
    const Op ops[] = {
        {"overwrite a value",
         [&] {
             DWORD v = 7;
             return in_olza([&](HKEY k) { return set(k, u"Count", REG_DWORD, &v, 4); });
         },
         [&] { return count_is(7); }},
        {"add a value",
         [&] {
             DWORD v = 1;
             return in_olza([&](HKEY k) { return set(k, u"New", REG_DWORD, &v, 4); });
         },
         [&] {
             DWORD size = 0;
             return in_olza([&](HKEY k) {
                        return RegQueryValueEx(k, u"New", nullptr, nullptr, nullptr, &size);
                    }) == ERROR_SUCCESS;
         }},
        {"delete a value", [&] { return in_olza([](HKEY k) { return RegDeleteValue(k, u"Count"); }); },
         [&] {
             DWORD size = 0;
             return in_olza([&](HKEY k) {
                        return RegQueryValueEx(k, u"Count", nullptr, nullptr, nullptr, &size);
                    }) == ERROR_FILE_NOT_FOUND;
         }},
        {"create keys",
         [&] {
             HKEY k = nullptr;
             // One call makes three nested keys. The check looks for the topmost, so a path made
             // only in part would count as applied and clash with a reported failure.
             LONG rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI\\ClearType", 0, nullptr, 0, 0,
                                      nullptr, &k, nullptr);
             if (rc == ERROR_SUCCESS)
                 RegCloseKey(k);
             return rc;
         },
         [&] { return exists(u"SYSTEM"); }},
        {"delete a key", [&] { return RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Morvane"); },
         [&] { return !exists(u"Software\\Morvane"); }},
    };
    // Folds the whole tree into the snapshot, so that this one file is a complete starting point
    // for each round.
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    const std::string old = read_host(file());
    // The change is written by the compaction a first change makes when the registry opened
    // without a journal, or appended to an open journal.
    for (bool appending : {false, true}) {
        for (const auto& op : ops) {
            SCOPED_TRACE(::testing::Message() << op.name << (appending ? ", appended" : ", compacted"));
            // Makes the first file operation fail, then the second, and so on, until the change
            // finishes before the failing one is reached. A change that takes 3 operations runs 4
            // rounds, the last without a failure.
            for (unsigned nth = 1;; ++nth) {
                SCOPED_TRACE(::testing::Message() << "failing step " << nth);
                // Ends the loop if the failures never run out; a change may thus take at most 10
                // file operations.
                ASSERT_LT(nth, 12u);
                replace_files(old);
                if (appending) {
                    DWORD one = 1;
                    // Must come before the failure is set up, so that the failure hits the tested
                    // change and not this one. It lies under another root and does not affect the
                    // checks.
                    ASSERT_EQ(set(HKEY_CURRENT_USER, u"Warm", REG_DWORD, &one, 4), ERROR_SUCCESS);
                }
                // A failing write still gets a few bytes out: a torn temporary file or journal group.
                file_ops::inject({FileOp::any, nth, EIO, 5});
                LONG rc = op.run();
                // Read before the reset below, which clears the counts.
                bool fired = file_ops::count(FileOp::any) >= nth;
                // Also takes the failure away; otherwise the reload could run into it.
                file_ops::reset();
                // A new process finds what the disk holds: the change exactly when it was reported.
                registry_reset_for_tests();
                // Holds both ways: a change reported as done must be on disk, and one reported as
                // failed must not show up later.
                EXPECT_EQ(op.applied(), rc == ERROR_SUCCESS);
                // Shows that the old tree was not lost along with the failed change. The
                // std::string makes this a comparison of text, not of pointers.
                EXPECT_TRUE(exists(u"Software") || op.name == std::string("delete a key"));
                // Checked after the reload: by then a torn temporary file must be gone, and the
                // interrupted write must not have left a snapshot that is taken for damaged.
                EXPECT_TRUE(temporaries().empty());
                EXPECT_TRUE(names_from(".olza-registry.broken").empty());
                if (!fired) {
                    EXPECT_EQ(rc, ERROR_SUCCESS);
                    break;
                }
                // Only the final folder flush of a compaction may fail after the change is in place.
                if (rc == ERROR_SUCCESS)
                    continue;
                EXPECT_EQ(rc, ERROR_CANTWRITE);
            }
        }
    }
}

} // namespace
} // namespace olza
