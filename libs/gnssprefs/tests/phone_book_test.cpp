// The phone book screen's rows against the settings store, and the natural sort order.

#include "libs/formkit/numbered_name.h"
#include "libs/gnssprefs/phone_book_rows.h"
#include "libs/gnssprefs/tests/gnssprefs_test_env.h"

namespace olza::gnssprefs::test {
namespace {

class PhoneBookRows : public GnssPrefsTest {
protected:
    std::filesystem::path store_file() const { return root() / "Disk" / "olzadata" / "TELPHONE.DAT"; }
    static std::u16string default_entry(int* index) {
        WCHAR name[260], number[260];
        int flag = 0;
        *index = JtelGetDefDat(name, number, &flag);
        return std::u16string(name) + u"," + number + u"," + static_cast<char16_t>(u'0' + flag);
    }
};

TEST_F(PhoneBookRows, WhatTheScreenTakesReadsBackAsStored) {
    const std::u16string longest_name(kMaxFieldUnits, u'N');
    const std::u16string longest_number(kMaxFieldUnits, u'9');
    std::vector<PhoneRow> rows = {
        {{longest_name, longest_number}, true}, {{u"a;b", u"0,1,2"}, false}, {{u"", u"1"}, false}};
    for (const PhoneRow& row : rows)
        EXPECT_TRUE(storable(row.entry));
    store_phone_book(rows);
    EXPECT_EQ(load_phone_book(), rows);
    // Longer than the fields take, as a file may bring them: kept while the stored line "2,a,..."
    // stays within 200 characters. The others would not come back whole.
    EXPECT_TRUE(storable({u"a", std::u16string(196, u'9')}));
    EXPECT_FALSE(storable({u"a", std::u16string(197, u'9')}));
    for (TelEntry entry : {TelEntry{std::u16string(150, u'N'), std::u16string(49, u'9')},
                           TelEntry{u"a,b", u"1"}, TelEntry{u"a\nb", u"1"}}) {
        EXPECT_FALSE(storable(entry));
        store_phone_book({{entry, false}});
        EXPECT_NE(load_phone_book(), (std::vector<PhoneRow>{{entry, false}}));
    }
}

TEST_F(PhoneBookRows, LoadsEntriesWithTheStoresDefaultTicked) {
    struct Case {
        const char* what;
        std::u16string file;
        std::vector<PhoneRow> rows;
    } cases[] = {
        {"one default",
         u"1,Office,0312\n2,Base,0456\n1,Car,789\n",
         {{{u"Office", u"0312"}, false}, {{u"Base", u"0456"}, true}, {{u"Car", u"789"}, false}}},
        {"the last of two defaults counts", u"2,A,1\n2,B,2\n", {{{u"A", u"1"}, false}, {{u"B", u"2"}, true}}},
        {"a line without a mark stays unticked",
         u"x,A,1\n0312\n",
         {{{u"A", u"1"}, false}, {{u"", u"0312"}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_host(store_file(), le(c.file));
        EXPECT_EQ(load_phone_book(), c.rows);
    }
}

TEST_F(PhoneBookRows, StoringKeepsTheDefaultEntryConsistent) {
    write_host(store_file(), le(u"1,A,1\n1,B,2\n1,C,3\n2,D,4\n"));
    load_phone_book();
    ASSERT_EQ(JtelGetDefIdx(), 3);

    struct Case {
        const char* what;
        std::vector<PhoneRow> rows;
        int index;
        std::u16string entry;
    } cases[] = {
        {"ticked row moved to the front", {{{u"D", u"4"}, true}, {{u"A", u"1"}, false}}, 0, u"D,4,2"},
        {"book shorter than the old default index",
         {{{u"A", u"1"}, false}, {{u"X", u"9"}, true}},
         1,
         u"X,9,2"},
        {"empty book", {}, -1, u",,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_phone_book(c.rows);
        int index = -2;
        EXPECT_EQ(default_entry(&index), c.entry);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(JtelGetDefIdx(), c.index);
        EXPECT_EQ(JtelGetCnt(), static_cast<int>(c.rows.size()));
    }
    store_phone_book({{{u"A", u"1"}, false}, {{u"B", u"2"}, true}});
    EXPECT_EQ(read_host(store_file()), le(u"1,A,1\n2,B,2\n"));
}

// The store holds 200 entries: a longer book, its tick past them, is not taken as stored, and the
// book on the disk and in the store stays as it was.
TEST_F(PhoneBookRows, ABookLongerThanTheStoreHoldsIsRefused) {
    write_host(store_file(), le(u"2,Old,9\n"));
    load_phone_book();
    for (size_t count : {size_t{201}, size_t{250}}) {
        SCOPED_TRACE(count);
        std::vector<PhoneRow> rows;
        for (size_t i = 0; i < count; ++i)
            rows.push_back({{u"N", u"1"}, i == count - 1});
        EXPECT_FALSE(store_phone_book(rows));
        EXPECT_EQ(read_host(store_file()), le(u"2,Old,9\n"));
        EXPECT_EQ(load_phone_book(), (std::vector<PhoneRow>{{{u"Old", u"9"}, true}}));
    }
    std::vector<PhoneRow> rows(200, PhoneRow{{u"N", u"1"}, false});
    rows.back().normally_used = true;
    EXPECT_TRUE(store_phone_book(rows));
    EXPECT_EQ(load_phone_book(), rows);
}

TEST(NaturalOrder, Pairs) {
    struct Case {
        std::u16string a;
        std::u16string b;
        int result;
    } cases[] = {
        // clang-format off
        {u"2", u"10", -1},
        {u"1-9", u"1-10", -1},
        {u"A-2", u"A-10", -1},
        {u"03-123-4567", u"3-1234-567", -1}, // 03 = 03, then 0123 < 1234
        {u"", u"○", -1},
        {u"  ", u"0", -1},                    // blank counts as empty
        {u" 12 ", u"12", 0},
        {u"A-", u"A", 0},                     // an empty last piece is dropped
        {u"A", u"A-1", -1},                   // fewer pieces first
        {u"A -1", u"A-1", 0},                 // trailing blanks of pieces are dropped
        {u"AB", u"A", 1},
        {u"A1", u"A", 1},                     // other pieces are padded with blanks
        {u"10", u"9", 1},
        {u"b", u"B", 1},                      // by character code
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
        EXPECT_EQ(olza::formkit::CompareNumberedName(c.a, c.b), c.result);
        EXPECT_EQ(olza::formkit::CompareNumberedName(c.b, c.a), -c.result);
    }
}

} // namespace
} // namespace olza::gnssprefs::test
