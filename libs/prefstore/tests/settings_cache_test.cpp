// Settings read again and again are kept in memory: every change to the registry, made through
// the store or past it, in this thread or another, or a tree loaded again, is seen by the next read.

#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "settings_test_env.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace olza::jkn::test {
namespace {

class JknSettingsCache : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_EQ(JKJknInit(), 0);
    }
};

// One text setting of each key the getters read, with its key path and how to read it.
struct TextSetting {
    const char* what;
    std::u16string_view path;
    std::function<std::u16string()> read;
    std::function<void(const char16_t*)> write;
    std::u16string_view missing; // what a value that cannot be read as text reads
};

std::u16string common_text(const char16_t* name) {
    WCHAR text[kTextBuffer] = {};
    GetStrJkn(name, text);
    return text;
}

std::u16string app_text(int program, const char16_t* name) {
    WCHAR text[kTextBuffer] = {};
    if (GetAppJkn(program, name, text) != 0)
        return u"(none)";
    return text;
}

const TextSetting kTexts[] = {
    {"GetStrJkn", u"Software\\Morvane\\olza\\Data\\Joken\\Common", [] { return common_text(u"Memo"); },
     [](const char16_t* t) { SetStrJkn(u"Memo", t); }, u""},
    {"GetAppJkn of a program", u"Software\\Morvane\\olza\\Data\\Joken\\00031",
     [] { return app_text(31, u"Memo"); }, [](const char16_t* t) { SetAppJkn(31, u"Memo", t); }, u"(none)"},
    {"GetAppJkn shared", u"Software\\Morvane\\olza\\Data\\Joken\\Common",
     [] { return app_text(99999, u"Memo"); }, [](const char16_t* t) { SetAppJkn(99999, u"Memo", t); },
     u"(none)"},
    {"GetAppJkn utility", u"Software\\Morvane\\olza\\Data\\System\\Util",
     [] { return app_text(99998, u"Memo"); }, [](const char16_t* t) { SetAppJkn(99998, u"Memo", t); },
     u"(none)"},
};

TEST_F(JknSettingsCache, TextWritesAreReadAtOnce) {
    for (const TextSetting& s : kTexts) {
        SCOPED_TRACE(s.what);
        s.write(u"one");
        EXPECT_EQ(s.read(), u"one");
        EXPECT_EQ(s.read(), u"one");
        s.write(u"two");
        EXPECT_EQ(s.read(), u"two");
        // Past the store: straight into the registry.
        put_text(s.path, u"Memo", u"three");
        EXPECT_EQ(s.read(), u"three");
        put_number(s.path, u"Memo", 7);
        EXPECT_EQ(s.read(), s.missing);
        put_text(s.path, u"Memo", u"four");
        EXPECT_EQ(s.read(), u"four");
        RegKey key;
        ASSERT_EQ(open_hklm(s.path, key), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteValue(key.get(), u"Memo"), ERROR_SUCCESS);
        EXPECT_EQ(s.read(), s.missing);
    }
}

TEST_F(JknSettingsCache, NumberWritesAreReadAtOnce) {
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 3);
    SetIntJkn(u"DisKeta", 4);
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 4);
    EXPECT_EQ(GetIntJkn(u"disketa"), 4); // names compare without case, cached or not
    put_number(u"Software\\Morvane\\olza\\Data\\Joken\\Common", u"DisKeta", 5);
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 5);
    EXPECT_EQ(GetIntJkn(u"disketa"), 5);
    put_text(u"Software\\Morvane\\olza\\Data\\Joken\\Common", u"DisKeta", u"6");
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 0);
    // The whole key goes and comes back with its defaults.
    SetIntJkn(u"DisKeta", 9);
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 9);
    JKJknReset();
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 3);
    // A missing value reads 0, and is read once it exists.
    EXPECT_EQ(GetIntJkn(u"NoSuchValue"), 0);
    SetIntJkn(u"NoSuchValue", 12);
    EXPECT_EQ(GetIntJkn(u"NoSuchValue"), 12);
}

TEST_F(JknSettingsCache, TheSiteNumberIsReadAtOnceHoweverItChanges) {
    // The store asks for the site on every call; a kept number must never point it at another
    // site's files.
    constexpr std::u16string_view kSite = u"Software\\Morvane\\olza\\Data\\System\\Genba";
    EXPECT_EQ(GetGenbaNo(), 0);
    SetGenbaNo(5);
    EXPECT_EQ(GetGenbaNo(), 5);
    put_number(kSite, u"GenbaNo", 7);
    EXPECT_EQ(GetGenbaNo(), 7);
    put_text(kSite, u"GenbaNo", u"8");
    EXPECT_EQ(GetGenbaNo(), 0);
    // The key goes: it is made again with site 0.
    RegKey system;
    ASSERT_EQ(open_hklm(u"Software\\Morvane\\olza\\Data\\System", system), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(system.get(), u"Genba"), ERROR_SUCCESS);
    EXPECT_EQ(GetGenbaNo(), 0);
    SetGenbaNo(9);
    EXPECT_EQ(GetGenbaNo(), 9);
    // Another process's choice, once the tree loads again.
    registry_flush();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetGenbaNo(11);
        _exit(GetGenbaNo() == 11 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    registry_reset_for_tests();
    EXPECT_EQ(GetGenbaNo(), 11);
}

TEST_F(JknSettingsCache, AReadFromTheCacheSetsTheCurrentKeyType) {
    // The type of the key read last decides which change flag a later write sets.
    WCHAR text[kTextBuffer] = {};
    GetAppJkn(99998, u"Memo", text);
    GetIntJkn(u"DisKeta");
    EXPECT_EQ(current_key_type(), 2);
    GetAppJkn(99998, u"Memo", text);
    EXPECT_EQ(current_key_type(), 3);
    GetIntJkn(u"DisKeta");
    EXPECT_EQ(current_key_type(), 2);
}

TEST_F(JknSettingsCache, AnotherThreadsWriteIsReadAtOnce) {
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 3);
    int seen = -1;
    std::thread([&] {
        seen = GetIntJkn(u"DisKeta");
        SetIntJkn(u"DisKeta", 8);
    }).join();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 8);
    SetIntJkn(u"DisKeta", 2);
    std::thread([&] { seen = GetIntJkn(u"DisKeta"); }).join();
    EXPECT_EQ(seen, 2);
}

TEST_F(JknSettingsCache, AnotherProcesssWriteIsReadOnceTheTreeLoadsAgain) {
    // Each process keeps its own registry tree; another process's write reaches this one when the
    // tree loads again (a new start, a new device root). A kept value must not hide it then.
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 3);
    EXPECT_EQ(common_text(u"Memo"), u"");
    registry_flush();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetIntJkn(u"DisKeta", 6);
        SetStrJkn(u"Memo", u"from the program");
        _exit(GetIntJkn(u"DisKeta") == 6 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    registry_reset_for_tests();
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 6);
    EXPECT_EQ(common_text(u"Memo"), u"from the program");
    // The same through a new device root that is the same folder.
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 6);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetIntJkn(u"DisKeta", 1);
        _exit(0);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    set_device_root(m_root);
    EXPECT_EQ(GetIntJkn(u"DisKeta"), 1);
}

} // namespace
} // namespace olza::jkn::test
