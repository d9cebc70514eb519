// System settings: site, data area and root, serial port, instrument list, command names.

#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/tests/settings_test_env.h"

#include <string>

namespace olza::jkn::test {
namespace {

constexpr std::u16string_view kSystemKey = u"Software\\Morvane\\olza\\Data\\System";
constexpr std::u16string_view kTs = u"Software\\Morvane\\olza\\Data\\System\\Ts";

using JknSystemSettings = SettingsTest;

// Reading the site number is enough to create the key with both defaults, and that counts as a
// change of key type 3. The comparison covers the whole key, so an extra value or another order
// fails too.
TEST_F(JknSystemSettings, SiteIsCreatedOnFirstRead) {
    EXPECT_EQ(GetGenbaNo(), 0);
    EXPECT_EQ(values_of(std::u16string(kSystemKey) + u"\\Genba"), u"&,GenbaNo,4,0\n&,GenbaName,1,Genba1\n");
    EXPECT_TRUE(change_flag(3));

    // Clears the flag set by the creation, so the check below shows that reading an existing key
    // does not set it.
    reset_state();
    WCHAR name[260];
    GetGenbaName(name);
    EXPECT_EQ(std::u16string(name), u"Genba1");
    EXPECT_FALSE(change_flag(3));

    SetGenbaNo(12);
    SetGenbaName(u"北工区");
    EXPECT_EQ(GetGenbaNo(), 12);
    GetGenbaName(name);
    EXPECT_EQ(std::u16string(name), u"北工区");
}

// Whatever number is put, 2 is what gets stored and read back, and the data root stays the same.
TEST_F(JknSystemSettings, DataAreaIsAlwaysTheInternalDisk) {
    for (int area : {0, 1, 2, 7, -1}) {
        SCOPED_TRACE(area);
        SetDataAreaNo(area);
        EXPECT_EQ(GetDataAreaNo(), 2);
        EXPECT_EQ(values_of(kSystemKey), u"&,DataAreaNo,4,2\n");
        WCHAR root[260];
        Get_olzaData(root);
        EXPECT_EQ(std::u16string(root), u"\\Disk\\olzadata");
    }
    // An area already right is not written again.
    reset_state();
    GetDataAreaNo();
    EXPECT_FALSE(change_flag(3));
}

TEST_F(JknSystemSettings, SerialParametersAsText) {
    // The serial key exists only after this call; SerialPortWithoutItsKey shows what the functions
    // do before it.
    JKJknInit();
    WCHAR text[260];
    GetRsParaSt(text);
    EXPECT_EQ(std::u16string(text), u"9600,N,8,2");
    struct Case {
        int bps, len, parity, stop;
        const char16_t* text;
    } cases[] = {
        {0, 0, 0, 0, u"9600,E,7,1"}, {1, 1, 1, 1, u"4800,O,8,2"}, {2, 1, 2, 0, u"2400,N,8,1"},
        {3, 0, 2, 1, u"1200,N,7,2"}, {4, 2, 3, 2, u",,,"},        {-1, -1, -1, -1, u",,,"},
    };
    // SetRsPara takes length before parity, but the text shows parity before length: 3, 0, 2, 1
    // gives 1200,N,7,2. Codes that have no text leave their piece empty, as in ",,,", and still
    // read back as the numbers that were put.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bps);
        SetRsPara(c.bps, c.len, c.parity, c.stop);
        GetRsParaSt(text);
        EXPECT_EQ(std::u16string(text), c.text);
        // No case uses 9, so an output the getter failed to write would show up.
        int bps = 9, len = 9, parity = 9, stop = 9;
        GetRsPara(&bps, &len, &parity, &stop);
        EXPECT_EQ(bps, c.bps);
        EXPECT_EQ(len, c.len);
        EXPECT_EQ(parity, c.parity);
        EXPECT_EQ(stop, c.stop);
    }
}

// Without the key, GetRsPara leaves its outputs alone (four sevens still add up to 28), the
// setters do not create the key, and GetRsPort empties its buffer.
TEST_F(JknSystemSettings, SerialPortWithoutItsKey) {
    int bps = 7, len = 7, parity = 7, stop = 7;
    GetRsPara(&bps, &len, &parity, &stop);
    EXPECT_EQ(bps + len + parity + stop, 28);
    SetRsPara(1, 1, 1, 1);
    SetRsPort(u"COM1:");
    EXPECT_FALSE(key_exists(std::u16string(kSystemKey) + u"\\Rs232c"));
    WCHAR port[260] = u"x";
    GetRsPort(port);
    EXPECT_EQ(std::u16string(port), u"");

    JKJknInit();
    GetRsPort(port);
    EXPECT_EQ(std::u16string(port), u"COM2:");
    SetRsPort(u"COM1:");
    GetRsPort(port);
    EXPECT_EQ(std::u16string(port), u"COM1:");
}

// Fills the first slot, one in the middle and the last one, so a search must step over gaps and
// reach Ts099. The last entry has runs of blanks, which must not shift its tokens. The base SetUp
// comes first because it replaces the registry.
class JknInstrumentList : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        put_text(kTs, u"Ts000", u"11 ModelA 9600,E,7,1,0 4800,O,8,2,1 3 1 tsA.dll tsB.dll");
        put_text(kTs, u"Ts005", u"25 ModelB 2400,O,8,2,1 1200,N,7,1,0 7 0 libC libD");
        put_text(kTs, u"Ts099", u"40  Spaced   1200,E,8,1,0  9600,N,8,2,1 2 5 x y");
    }
};

// Model 25 with field 0 reads "2400,O,8,2,1" as speed 2, parity 1, length 1, stop 1 and flag 1;
// the 7 is the separate token after both fields.
TEST_F(JknInstrumentList, DecodesTheCommunicationFields) {
    struct Case {
        int model, which;
        int bps, len, parity, stop, flag, number;
    } cases[] = {
        {25, 0, 2, 1, 1, 1, 1, 7}, {25, 1, 3, 0, 2, 0, 0, 7}, {11, 0, 0, 0, 0, 0, 0, 3},
        {11, 1, 1, 1, 1, 1, 1, 3}, {40, 0, 3, 1, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        // Model and field in one number: 251 is field 1 of model 25.
        SCOPED_TRACE(c.model * 10 + c.which);
        int bps = -1, len = -1, parity = -1, stop = -1, flag = -1, number = -1;
        EXPECT_EQ(GetTsPara(c.model, c.which, &bps, &len, &parity, &stop, &flag, &number), 0);
        EXPECT_EQ(bps, c.bps);
        EXPECT_EQ(len, c.len);
        EXPECT_EQ(parity, c.parity);
        EXPECT_EQ(stop, c.stop);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(number, c.number);
    }
    int bps = -1, len = -1, parity = -1, stop = -1, flag = -1, number = -1;
    // For an unknown model the five decoded outputs are set to 0, while number keeps the caller's
    // value.
    EXPECT_NE(GetTsPara(99, 0, &bps, &len, &parity, &stop, &flag, &number), 0);
    EXPECT_EQ(bps + len + parity + stop + flag, 0);
    EXPECT_EQ(number, -1);
}

TEST_F(JknInstrumentList, LooksEntriesUp) {
    WCHAR a[260], b[260];
    EXPECT_EQ(GetTsList(5, a), 0);
    EXPECT_EQ(std::u16string(a), u"ModelB");
    // Slot 6 is empty; the name left by the call before must be cleared, not kept.
    EXPECT_NE(GetTsList(6, a), 0);
    EXPECT_EQ(std::u16string(a), u"");

    EXPECT_EQ(GetTsParaSt(11, a), 0);
    EXPECT_EQ(std::u16string(a), u"9600,E,7,1,0");
    EXPECT_NE(GetTsParaSt(12, a), 0);

    EXPECT_EQ(GetTsNumber(u"ModelB"), 25);
    EXPECT_EQ(GetTsNumber(u"Spaced"), 40);
    EXPECT_EQ(GetTsNumber(u"None"), -1);
    GetTsName(11, a);
    EXPECT_EQ(std::u16string(a), u"ModelA");
    GetTsName(12, a);
    EXPECT_EQ(std::u16string(a), u"");
    // The flag is the sixth token, the 5 after "2" in the entry with extra blanks.
    EXPECT_EQ(GetTsMsrModeUmu(40), 5);
    EXPECT_EQ(GetTsMsrModeUmu(12), 0);
    EXPECT_EQ(GetTsDllName(25, a, b), 0);
    EXPECT_EQ(std::u16string(a), u"libC");
    EXPECT_EQ(std::u16string(b), u"libD");
    EXPECT_NE(GetTsDllName(12, a, b), 0);
    EXPECT_EQ(std::u16string(a) + std::u16string(b), u"");
}

// Only the first field changes, to 1200,E,7,1,0; the second field and the tokens after it stay.
// The expected text ends in a blank because the rewrite adds one.
TEST_F(JknInstrumentList, RewritesTheFirstCommunicationField) {
    SetTsList(25, 3, 0, 0, 0, 0);
    EXPECT_NE(values_of(kTs).find(u"&,Ts005,1,25 ModelB 1200,E,7,1,0 1200,N,7,1,0 7 0 libC libD \n"),
              std::u16string::npos);
    EXPECT_TRUE(change_flag(3));
    SetTsList(12, 0, 0, 0, 0, 0); // no such model: nothing
    EXPECT_EQ(values_of(kTs).find(u"12 "), std::u16string::npos);
}

// Uses the plain fixture because the Ts key must be missing at first: reading the number then
// creates the key with KisyuNo 0.
TEST_F(JknSystemSettings, ModelNumberOfTheInstrument) {
    EXPECT_EQ(GetTsJkn(), 0);
    EXPECT_NE(values_of(kTs).find(u"&,KisyuNo,4,0\n"), std::u16string::npos);
    SetTsJkn(25);
    EXPECT_EQ(GetTsJkn(), 25);
}

// Entries come from backup files that may come from anywhere: long tokens never overflow.
TEST_F(JknInstrumentList, LongTokensStayInBounds) {
    std::u16string huge(60, u'N');
    // The first field has eight pieces, of which the last three are dropped. The "x" stands in the
    // place of the second field, so the number is the 1 after it.
    put_text(kTs, u"Ts001", u"77 " + huge + u" 96000000000000,EEEEEEEEEEEE,777777777,1,0,9,9,9 x 1 2 a b");
    put_text(kTs, u"Ts002", u"78");
    WCHAR name[260];
    GetTsName(77, name);
    EXPECT_EQ(std::u16string(name), huge);
    int bps = -1, len = -1, parity = -1, stop = -1, flag = -1, number = -1;
    EXPECT_EQ(GetTsPara(77, 0, &bps, &len, &parity, &stop, &flag, &number), 0);
    EXPECT_EQ(bps, 0);
    EXPECT_EQ(parity, 2);
    EXPECT_EQ(len, 1);
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(number, 1);
    // An entry with missing tokens gives empty ones.
    WCHAR a[260] = u"x", b[260] = u"x";
    EXPECT_EQ(GetTsDllName(78, a, b), 0);
    EXPECT_EQ(std::u16string(a) + std::u16string(b), u"");
    // A rewrite that would make the entry unreadable keeps the old one.
    put_text(kTs, u"Ts003", u"79 " + std::u16string(108, u'M') + u" x y z w v u t");
    std::u16string before = values_of(kTs);
    // The rewrite would turn 125 characters into 135: the one-letter field becomes the 12
    // characters of 1200,E,7,1,0, the ninth token goes with its blank, and a blank is added at the
    // end.
    SetTsList(79, 3, 0, 0, 0, 0);
    EXPECT_EQ(values_of(kTs), before);
}

TEST_F(JknSystemSettings, CommandNamesFromStandardThenOption) {
    put_text(u"Software\\Morvane\\olza\\Program\\Standard\\00031", u"Cmd_Name", u"planeobs");
    put_text(u"Software\\Morvane\\olza\\Program\\Option\\00031", u"Cmd_Name", u"other");
    put_text(u"Software\\Morvane\\olza\\Program\\Option\\00107", u"Cmd_Name", u"kinobs");
    put_text(u"Software\\Morvane\\olza\\Program\\Standard\\00032", u"Other", u"x");
    // Program 31 is in both places and Standard wins; 107 is found only under Option. Both 32 and
    // 33 return 1, but 32 has a key without Cmd_Name and empties the name, while 33 has no key and
    // leaves the buffer untouched.
    struct Case {
        int program;
        int result;
        const char16_t* name;
    } cases[] = {{31, 0, u"planeobs"}, {107, 0, u"kinobs"}, {32, 1, u""}, {33, 1, u"untouched"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        WCHAR name[260] = u"untouched";
        EXPECT_EQ(GetCommandName(c.program, name), c.result);
        EXPECT_EQ(std::u16string(name), c.name);
    }
}

} // namespace
} // namespace olza::jkn::test
