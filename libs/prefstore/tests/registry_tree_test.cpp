// The registry tree: key types, per-program and shared settings, change flags, defaults.

#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/tests/expected_defaults.h"
#include "libs/prefstore/tests/settings_test_env.h"

#include <string>

namespace olza::jkn::test {
namespace {

constexpr std::u16string_view kCommonKey = u"Software\\Morvane\\olza\\Data\\Joken\\Common";
constexpr std::u16string_view kJoken = u"Software\\Morvane\\olza\\Data\\Joken";
constexpr std::u16string_view kSystem = u"Software\\Morvane\\olza\\Data\\System";

// Returns the text that GetAppJkn leaves in the buffer. The buffer is not preset, so this relies
// on GetAppJkn writing a terminated text even when it reports 1 for a value it cannot read.
std::u16string app(int program, const char16_t* name, int* result = nullptr) {
    WCHAR text[260];
    int r = GetAppJkn(program, name, text);
    if (result)
        *result = r;
    return text;
}

// There is one change flag for each key type from 0 to 3.
bool no_flags() {
    return !change_flag(0) && !change_flag(1) && !change_flag(2) && !change_flag(3);
}

using JknRegistryTree = SettingsTest;

TEST_F(JknRegistryTree, KeyPathOfEachType) {
    // Types outside 0 to 3 get the common root of the tree, not an error.
    struct Case {
        int type;
        const char16_t* path;
    } cases[] = {
        {0, u"Software\\Morvane\\olza\\Program\\Standard"},
        {1, u"Software\\Morvane\\olza\\Program\\Option"},
        {2, u"Software\\Morvane\\olza\\Data\\Joken"},
        {3, u"Software\\Morvane\\olza\\Data\\System"},
        {4, u"Software\\Morvane\\olza"},
        {-1, u"Software\\Morvane\\olza"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        WCHAR path[260];
        GetJknKey(c.type, path);
        EXPECT_EQ(std::u16string(path), c.path);
    }
}

TEST_F(JknRegistryTree, FirstStartCreatesEveryDefaultInTableOrder) {
    EXPECT_EQ(JKJknInit(), 0);
    // Each listed line gives the name, the registry type and the value; 4 is REG_DWORD and 1 is
    // REG_SZ. The comparison covers the order too, so the defaults have to be created in table
    // order.
    EXPECT_EQ(values_of(kCommonKey), kCommonDefaultLines);
    EXPECT_EQ(values_of(std::u16string(kSystem) + u"\\Rs232c"),
              u"&,Bps,4,0\n&,Len,4,1\n&,Parity,4,2\n&,Stop,4,1\n&,Port,1,COM2:\n");
    EXPECT_EQ(values_of(std::u16string(kSystem) + u"\\Genba"), u"&,GenbaNo,4,0\n&,GenbaName,1,Genba1\n");
    for (const char16_t* type_key :
         {u"Software\\Morvane\\olza\\Program\\Standard", u"Software\\Morvane\\olza\\Program\\Option"})
        EXPECT_TRUE(key_exists(type_key));
    EXPECT_TRUE(change_flag(0) && change_flag(1) && change_flag(2) && change_flag(3));
}

TEST_F(JknRegistryTree, InitOnAFullTreeWritesNothing) {
    JKJknInit();
    SetIntJkn(u"ZhyKeta", 5);
    SetStrJkn(u"Toroku1", u"X-");
    // Clears the flags raised by the first start and the two setters, so a flag seen below could
    // only come from the second JKJknInit.
    reset_state();
    EXPECT_EQ(JKJknInit(), 0);
    EXPECT_TRUE(no_flags());
    EXPECT_EQ(GetIntJkn(u"ZhyKeta"), 5);
    WCHAR text[260];
    GetStrJkn(u"Toroku1", text);
    EXPECT_EQ(std::u16string(text), u"X-");
}

TEST_F(JknRegistryTree, InitFillsOnlyMissingValues) {
    // Writes to the registry directly, since SetIntJkn would do nothing before the Common key
    // exists.
    put_number(kCommonKey, u"ZhyChk", 9);
    put_text(std::u16string(kSystem) + u"\\Rs232c", u"Bps", u"not a number");
    JKJknInit();
    EXPECT_EQ(GetIntJkn(u"ZhyChk"), 9);
    // ZhyChk existed first, so it leads the listing; the others follow in table order.
    std::u16string expected = u"&,ZhyChk,4,9\n" + std::u16string(kCommonDefaultLines);
    std::u16string_view default_line = u"&,ZhyChk,4,0\n";
    // The stored line ends in 9, so this search can only hit the table's own ZhyChk line, which
    // ends in 0.
    expected.erase(expected.rfind(default_line), default_line.size());
    EXPECT_EQ(values_of(kCommonKey), expected);
    // A Bps that cannot be read as a number gets the serial defaults written over it.
    int bps = -1;
    GetRsPara(&bps, nullptr, nullptr, nullptr);
    EXPECT_EQ(bps, 0);
}

TEST_F(JknRegistryTree, ProgramSettingsKeyedByNumber) {
    int result = -1;
    // Reading an unknown program reports 1 with an empty text and must neither create its key nor
    // raise a flag. The key name is the number padded to five digits, so 31 becomes 00031.
    EXPECT_EQ(app(31, u"Hoho", &result), u"");
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(key_exists(std::u16string(kJoken) + u"\\00031"));
    EXPECT_FALSE(change_flag(2));

    SetAppJkn(31, u"Hoho", u"1.500");
    EXPECT_TRUE(key_exists(std::u16string(kJoken) + u"\\00031"));
    EXPECT_TRUE(change_flag(2));
    EXPECT_EQ(app(31, u"Hoho", &result), u"1.500");
    EXPECT_EQ(result, 0);
}

TEST_F(JknRegistryTree, SpecialProgramNumbers) {
    JKJknInit();
    reset_state();
    SetStrJkn(u"KanName", u"shared");
    // Program number 99999 leads to the Common key, so it sees what SetStrJkn stored.
    EXPECT_EQ(app(99999, u"KanName"), u"shared");

    // SetStrJkn has raised the flag of type 2, which must be down again to show that 99998 writes
    // under System, type 3.
    reset_state();
    SetAppJkn(99998, u"Mode", u"2");
    EXPECT_TRUE(change_flag(3));
    EXPECT_FALSE(change_flag(2));
    EXPECT_EQ(values_of(std::u16string(kSystem) + u"\\Util"), u"&,Mode,1,2\n");
    EXPECT_EQ(app(99998, u"Mode"), u"2");
}

TEST_F(JknRegistryTree, TextsOfUpTo129CharactersAreReadable) {
    JKJknInit();
    struct Case {
        // 129 characters and the terminator make 130 units, or 260 bytes; one more character and
        // the value cannot be read. The empty text still gives the result 0, which sets it apart
        // from an unreadable one. The rows reuse one name, so a failed read must not return the
        // previous row's text.
        size_t length;
        int result;
    } cases[] = {{0, 0}, {1, 0}, {129, 0}, {130, 1}, {200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::u16string text(c.length, u'a');
        SetAppJkn(5, u"Long", text.c_str());
        int result = -1;
        EXPECT_EQ(app(5, u"Long", &result), c.result == 0 ? text : u"");
        EXPECT_EQ(result, c.result);
        SetStrJkn(u"Long", text.c_str());
        WCHAR out[260];
        GetStrJkn(u"Long", out);
        EXPECT_EQ(std::u16string(out), c.result == 0 ? text : u"");
    }
}

TEST_F(JknRegistryTree, NumbersAndTextsAreNotReadAsEachOther) {
    JKJknInit();
    put_number(kCommonKey, u"Number", 5);
    // Must not be converted: the text "7" read as a number gives 0, the same as a missing value.
    put_text(kCommonKey, u"Text", u"7");
    int result = -1;
    EXPECT_EQ(app(99999, u"Number", &result), u"");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(GetIntJkn(u"Text"), 0);
}

TEST_F(JknRegistryTree, MissingNumbersReadAsZero) {
    EXPECT_EQ(GetIntJkn(u"ZhyKeta"), 0); // no Common key at all
    JKJknInit();
    EXPECT_EQ(GetIntJkn(u"Missing"), 0);
    SetIntJkn(u"Stored", 0);
    EXPECT_EQ(GetIntJkn(u"Stored"), 0);
    SetIntJkn(u"Negative", -7);
    EXPECT_EQ(GetIntJkn(u"Negative"), -7);
}

TEST_F(JknRegistryTree, SharedSettersNeedTheCommonKey) {
    // Unlike SetAppJkn, which creates the key of its program, the shared setters do nothing
    // without the Common key and raise no flag.
    SetIntJkn(u"ZhyKeta", 4);
    SetStrJkn(u"KanName", u"x");
    EXPECT_FALSE(key_exists(kCommonKey));
    EXPECT_TRUE(no_flags());
}

TEST_F(JknRegistryTree, WritesMarkTheTypeOfTheKeyOpenedLast) {
    JKJknInit();
    reset_state();
    WCHAR port[260];
    GetRsPort(port); // opens a type-3 key
    EXPECT_EQ(current_key_type(), 3);
    // The flag raised belongs to the type of the key opened last, so a setter has to open its own
    // key before it writes, or the change is booked under the wrong type.
    SetRsPort(u"COM1:");
    EXPECT_TRUE(change_flag(3));
    EXPECT_FALSE(change_flag(2));
    SetIntJkn(u"ZhyKeta", 2);
    EXPECT_TRUE(change_flag(2));
}

TEST_F(JknRegistryTree, ResetRestoresThePurchaseState) {
    JKJknInit();
    SetAppJkn(31, u"Hoho", u"1");
    // A key two levels down: the reset has to delete whole subtrees, not just the direct subkeys.
    put_number(std::u16string(kJoken) + u"\\EdaNo\\00001", u"Eda", 3);
    SetIntJkn(u"ZhyKeta", 5);
    SetIntJkn(u"Extra", 1);
    SetGenbaName(u"site");
    // SetGenbaName wrote under System, so its flag has to be cleared before the check that the
    // reset leaves type 3 alone.
    reset_state();

    JKJknReset();
    EXPECT_EQ(subkeys_of(kJoken), std::vector<std::u16string>{u"Common"});
    // Extra has to be gone and ZhyKeta back at its default, so the Common key is rebuilt, not just
    // topped up as JKJknInit does.
    EXPECT_EQ(values_of(kCommonKey), kCommonDefaultLines);
    EXPECT_TRUE(change_flag(2));
    EXPECT_FALSE(change_flag(3));
    WCHAR name[260];
    GetGenbaName(name);
    EXPECT_EQ(std::u16string(name), u"site");
}

} // namespace
} // namespace olza::jkn::test
