/*
 * Exercises the registry calls through handles, checking both the returned codes and what is left
 * in the tree. Small helpers write values and list names by index, and the tests build short key
 * trees with them and compare whole lists, so order and spelling count as well as presence. They
 * rely on a registry that starts empty for each test. Most checks read the registry in memory; the
 * one with several threads drops that state first and reads everything back.
 */
#include "device_fixture.h"

#include "platform/files/registry.h"

#include <cstring>
#include <thread>
#include <vector>

namespace olza {
namespace {

class RegistryTest : public testing::DeviceRootTest {
protected:
    // The stored size includes the terminator, which the size checks below count on: "abc" takes
    // (3 + 1) * 2 = 8 bytes.
    static LONG set_sz(HKEY key, const char16_t* name, std::u16string_view text) {
        std::u16string s(text);
        return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                             static_cast<DWORD>((s.size() + 1) * 2));
    }
    static LONG set_dword(HKEY key, const char16_t* name, DWORD value) {
        return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // Lists the names in enumeration order. The key must be open: only ERROR_NO_MORE_ITEMS ends
    // the loop, while another error fails the test and goes on to the next index.
    static std::vector<std::u16string> subkeys(HKEY key) {
        std::vector<std::u16string> out;
        for (DWORD i = 0;; ++i) {
            char16_t name[256];
            // Set anew in each round, because the call takes the room in the buffer, terminator
            // included, and gives back the length without it.
            DWORD size = 256;
            LONG rc = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS)
                break;
            EXPECT_EQ(rc, ERROR_SUCCESS);
            EXPECT_EQ(size, std::char_traits<char16_t>::length(name));
            out.emplace_back(name);
        }
        return out;
    }
    // Passes no type or data buffer, so names come back whatever the size of the data.
    static std::vector<std::u16string> values(HKEY key) {
        std::vector<std::u16string> out;
        for (DWORD i = 0;; ++i) {
            char16_t name[256];
            DWORD size = 256;
            LONG rc = RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS)
                break;
            EXPECT_EQ(rc, ERROR_SUCCESS);
            out.emplace_back(name);
        }
        return out;
    }
    // Missing parents are created too. The caller closes the returned handle; after a failure it
    // is null and the test goes on.
    HKEY create(HKEY parent, const char16_t* path, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
};

TEST_F(RegistryTest, PredefinedKeysHaveTheirValues) {
    // The handles compare as zero-extended 32-bit numbers, also where a pointer has 64 bits.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT), 0x80000000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HKEY_CURRENT_USER), 0x80000001u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HKEY_LOCAL_MACHINE), 0x80000002u);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, CreationOrderEnumeration) {
    HKEY base = create(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza");
    // The names are in neither alphabetical nor reverse order, with or without case, so sorting of
    // any kind would show.
    for (const char16_t* name : {u"Zeta", u"alpha", u"Mid", u"Beta"})
        RegCloseKey(create(base, name));
    EXPECT_EQ(subkeys(base), (std::vector<std::u16string>{u"Zeta", u"alpha", u"Mid", u"Beta"}));
    EXPECT_EQ(set_dword(base, u"b", 1), ERROR_SUCCESS);
    EXPECT_EQ(set_sz(base, u"A", u"x"), ERROR_SUCCESS);
    EXPECT_EQ(set_dword(base, u"c", 3), ERROR_SUCCESS);
    // Written again, even with another type and case, a value keeps its place and its name.
    EXPECT_EQ(set_dword(base, u"a", 2), ERROR_SUCCESS);
    EXPECT_EQ(values(base), (std::vector<std::u16string>{u"b", u"A", u"c"}));
    // The old string "x" took 4 bytes with its terminator, as many as a DWORD, so it is the type
    // and the number that prove the value was replaced.
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(base, u"A", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 2u);
    // A deleted and re-created key goes to the end.
    EXPECT_EQ(RegDeleteKey(base, u"alpha"), ERROR_SUCCESS);
    RegCloseKey(create(base, u"ALPHA"));
    EXPECT_EQ(subkeys(base), (std::vector<std::u16string>{u"Zeta", u"Mid", u"Beta", u"ALPHA"}));
    RegCloseKey(base);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirCase) {
    DWORD disposition = 0;
    HKEY a = create(HKEY_LOCAL_MACHINE, u"Software\\Morvane", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Both parts of the path differ in case from the first call, yet the existing key is opened.
    // The handles a and b then stand for one key: what is written through a is read through b.
    HKEY b = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\morvane", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(set_sz(a, u"StatusBarMode", u"1"), ERROR_SUCCESS);
    char16_t text[8];
    DWORD size = sizeof text;
    EXPECT_EQ(RegQueryValueEx(b, u"statusbarmode", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"1");
    // The spelling of the first creation stays; opening with another case neither renames the key
    // nor adds a second one.
    EXPECT_EQ(subkeys(HKEY_LOCAL_MACHINE), std::vector<std::u16string>{u"Software"});
    HKEY c = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"software\\MORVANE", 0, KEY_READ, &c), ERROR_SUCCESS);
    EXPECT_EQ(values(c), std::vector<std::u16string>{u"StatusBarMode"});
    // Full-width letters fold too.
    HKEY d = create(c, u"ＡＢ");
    HKEY e = nullptr;
    EXPECT_EQ(RegOpenKeyEx(c, u"ａｂ", 0, 0, &e), ERROR_SUCCESS);
    for (HKEY k : {a, b, c, d, e})
        EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryTest, QueryValueSizesAndDefaultValue) {
    HKEY key = create(HKEY_CURRENT_USER, u"ControlPanel\\Desktop");
    ASSERT_EQ(set_sz(key, u"WallPaper", u"abc"), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // Without a data buffer the call only reports the type and the size needed.
    EXPECT_EQ(RegQueryValueEx(key, u"WallPaper", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 8u);
    BYTE buf[16];
    // The fill pattern shows that a call with too small a buffer writes nothing into it, while
    // size still tells the 8 bytes needed.
    std::memset(buf, 0x55, sizeof buf);
    size = 4;
    EXPECT_EQ(RegQueryValueEx(key, u"WallPaper", nullptr, nullptr, buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(buf[0], 0x55);
    size = 8;
    EXPECT_EQ(RegQueryValueEx(key, u"WallPaper", nullptr, nullptr, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf)), u"abc");
    // A data buffer without a size is refused, since the call could not know how much fits.
    EXPECT_EQ(RegQueryValueEx(key, u"WallPaper", nullptr, nullptr, buf, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, u"None", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // The default value answers to a null and to an empty name.
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(set_sz(key, nullptr, u"default"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(key, u"", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // "default" has 7 letters, so (7 + 1) * 2 = 16 bytes.
    EXPECT_EQ(size, 16u);

    // Binary, multi-string and empty values keep their bytes.
    const BYTE blob[] = {0, 1, 2, 255};
    ASSERT_EQ(RegSetValueEx(key, u"Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // The array holds a, 0, b, c, 0 and the literal's own terminator: 6 units, 12 bytes. The last
    // zero is the one that closes the list.
    const char16_t multi[] = u"a\0bc\0";
    ASSERT_EQ(
        RegSetValueEx(key, u"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
        ERROR_SUCCESS);
    // Null data is accepted with size 0, but not with size 4 as in the next call.
    ASSERT_EQ(RegSetValueEx(key, u"None", 0, REG_NONE, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, u"Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueEx(key, u"Multi", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_MULTI_SZ);
    ASSERT_EQ(size, sizeof multi);
    EXPECT_EQ(std::memcmp(buf, multi, sizeof multi), 0);
    // A nonzero start shows that the call itself sets the size to 0 for an empty value.
    size = 99;
    EXPECT_EQ(RegQueryValueEx(key, u"None", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_NONE);
    EXPECT_EQ(size, 0u);

    // Enumeration hands out data like a query.
    char16_t name[8];
    // "WallPaper" needs 10 units with its terminator, so the name is what does not fit here.
    DWORD name_size = 4;
    size = sizeof buf;
    EXPECT_EQ(RegEnumValue(key, 0, name, &name_size, nullptr, &type, buf, &size),
              ERROR_MORE_DATA); // "WallPaper"
    // Index 2 is "Blob", after "WallPaper" and the default value. Five units just hold the name
    // with its terminator, but 2 bytes are too few for the data: the name is still delivered, and
    // size tells the 4 bytes needed.
    name_size = 5;
    size = 2;
    EXPECT_EQ(RegEnumValue(key, 2, name, &name_size, nullptr, &type, buf, &size), ERROR_MORE_DATA); // "Blob"
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::u16string(name), u"Blob");
    EXPECT_EQ(name_size, 4u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumKeyBufferAndInfo) {
    HKEY key = create(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI");
    RegCloseKey(create(key, u"ClearType"));
    RegCloseKey(create(key, u"A"));
    set_dword(key, u"FontLinkMethods", 1);
    set_sz(key, u"x", u"longer text");
    char16_t name[9];
    DWORD size = 9; // "ClearType" needs 10 with its terminator
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    size = 9;
    EXPECT_EQ(RegEnumKeyEx(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // The longest names are counted in characters without a terminator: 9 for "ClearType", 15 for
    // "FontLinkMethods". The largest data is counted in bytes with it: "longer text" gives (11 +
    // 1) * 2 = 24.
    DWORD subkeys = 0, max_subkey = 0, count = 0, max_name = 0, max_data = 0;
    EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &max_subkey, nullptr, &count,
                              &max_name, &max_data, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 2u);
    EXPECT_EQ(max_subkey, 9u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(max_name, 15u);
    EXPECT_EQ(max_data, 24u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeleteIsRecursiveAndOpenHandlesSeeIt) {
    HKEY clsid = create(HKEY_CLASSES_ROOT, u"CLSID\\{1234}");
    HKEY server = create(clsid, u"InProcServer32");
    set_sz(server, nullptr, u"\\Disk\\Program Files\\olza\\numboard.dll");
    RegCloseKey(create(clsid, u"DefaultIcon"));

    // Deletes the key with both its subkeys, by a path in another case; the parent CLSID stays.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u"clsid\\{1234}"), ERROR_SUCCESS);
    HKEY again = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u"CLSID\\{1234}\\InProcServer32", 0, 0, &again),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(subkeys(HKEY_CLASSES_ROOT), std::vector<std::u16string>{u"CLSID"});
    DWORD size = 0;
    // Handles opened before the deletion report ERROR_KEY_DELETED, whether they stand for the
    // deleted key or one below it, while opening by path reports ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegQueryValueEx(server, nullptr, nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(set_sz(clsid, u"x", u"y"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyEx(clsid, u"sub", 0, nullptr, 0, 0, nullptr, &again, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegFlushKey(server), ERROR_KEY_DELETED);
    // A handle to a deleted key must still be closed, and just once: the second close finds no
    // such handle.
    EXPECT_EQ(RegCloseKey(server), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(clsid), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(clsid), ERROR_INVALID_HANDLE);

    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u"CLSID\\{1234}"), ERROR_FILE_NOT_FOUND);
    // An empty or null name does not mean the key of the handle itself, as it does for
    // RegOpenKeyEx.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, nullptr), ERROR_INVALID_PARAMETER);

    HKEY key = create(HKEY_CURRENT_USER, u"ControlPanel\\PowerKey");
    set_dword(key, u"SuspendDelay", 750);
    EXPECT_EQ(RegDeleteValue(key, u"suspenddelay"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, u"SuspendDelay"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(values(key).empty());
    RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndArguments) {
    // Neither a predefined key nor a handle that a call gave out.
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
    HKEY out = nullptr;
    DWORD size = 0;
    EXPECT_EQ(RegOpenKeyEx(bogus, u"x", 0, 0, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(bogus, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"x", 0, 0, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Nope", 0, 0, &out), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // An empty subkey opens the key itself again.
    HKEY key = create(HKEY_LOCAL_MACHINE, u"A\\B");
    EXPECT_EQ(RegOpenKeyEx(key, nullptr, 0, 0, &out), ERROR_SUCCESS);
    // The same key gets a second handle of its own, to be closed separately; a value set through
    // one shows through the other.
    EXPECT_NE(out, key);
    set_dword(out, u"v", 1);
    EXPECT_EQ(values(key), std::vector<std::u16string>{u"v"});
    RegCloseKey(out);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ConcurrentWriters) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread has its own key, but all create it under the shared parent Software, which
        // whichever comes first has to make. A failed ASSERT leaves only this lambda, not the
        // test.
        threads.emplace_back([t] {
            HKEY key = nullptr;
            std::u16string path = u"Software\\T" + std::u16string(1, char16_t(u'0' + t));
            ASSERT_EQ(
                RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
                ERROR_SUCCESS);
            for (DWORD i = 0; i < 20; ++i) {
                // One letter per value, from "va" for 0 to "vt" for 19.
                std::u16string name = u"v" + std::u16string(1, char16_t(u'a' + i));
                EXPECT_EQ(set_dword(key, name.c_str(), i), ERROR_SUCCESS);
            }
            RegCloseKey(key);
        });
    }
    // All writers must have ended before the reset, which takes away the registry state they work
    // on.
    for (auto& th : threads)
        th.join();
    // From here the counts come from what was stored, so a change lost between threads shows as
    // fewer than 4 keys or 20 values.
    registry_reset_for_tests();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(subkeys(key).size(), 4u);
    for (int t = 0; t < 4; ++t) {
        HKEY sub = nullptr;
        std::u16string name = u"T" + std::u16string(1, char16_t(u'0' + t));
        ASSERT_EQ(RegOpenKeyEx(key, name.c_str(), 0, 0, &sub), ERROR_SUCCESS);
        EXPECT_EQ(values(sub).size(), 20u);
        RegCloseKey(sub);
    }
    RegCloseKey(key);
}

} // namespace
} // namespace olza
