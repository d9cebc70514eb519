// The object-store databases as the map store uses them: seeks of every kind in each sort
// order, properties back in writing order, handles with their own positions, deletes, counts,
// transactions, and the records found again by the next process.

#include "device_fixture.h"

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"

#include <string>
#include <vector>

namespace olza {
namespace {

using ObjectStoreTest = testing::DeviceRootTest;

constexpr CEPROPID kId = PROPID_MAKE(101, CEVT_I4);
constexpr CEPROPID kNumber = PROPID_MAKE(102, CEVT_I4);
constexpr CEPROPID kName = PROPID_MAKE(103, CEVT_LPWSTR);
constexpr CEPROPID kX = PROPID_MAKE(104, CEVT_R8);

CEPROPVAL int_prop(CEPROPID id, LONG v) {
    CEPROPVAL p{};
    p.propid = id;
    p.val.lVal = v;
    return p;
}

CEPROPVAL text_prop(CEPROPID id, const char16_t* text) {
    CEPROPVAL p{};
    p.propid = id;
    p.val.lpwstr = const_cast<LPWSTR>(text);
    return p;
}

CEPROPVAL real_prop(CEPROPID id, double v) {
    CEPROPVAL p{};
    p.propid = id;
    p.val.dblVal = v;
    return p;
}

CEOID create_points() {
    SORTORDERSPEC sorts[2] = {{kId, 0}, {kNumber, 0}};
    return CeCreateDatabase(u"MJPntDB", 10001, 2, sorts);
}

// The properties of the current record, as (property id, int value or text) pairs.
struct Read {
    CEOID oid = 0;
    std::vector<CEPROPVAL> props;
    std::vector<std::u16string> texts;
};

Read read(HANDLE h) {
    Read r;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    WORD count = 0;
    r.oid = CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size);
    if (r.oid) {
        auto* values = reinterpret_cast<CEPROPVAL*>(buffer);
        r.props.assign(values, values + count);
        for (const CEPROPVAL& p : r.props)
            r.texts.push_back(TypeFromPropID(p.propid) == CEVT_LPWSTR ? std::u16string(p.val.lpwstr) : u"");
    }
    LocalFree(buffer);
    return r;
}

LONG id_at(HANDLE h) {
    Read r = read(h);
    return r.oid && !r.props.empty() ? r.props[0].val.lVal : -999;
}

CEOID add(HANDLE h, LONG id, LONG number) {
    CEPROPVAL props[2] = {int_prop(kId, id), int_prop(kNumber, number)};
    return CeWriteRecordProps(h, 0, 2, props);
}

DWORD count_of(CEOID db) {
    CEOIDINFOEX info{};
    return CeOidGetInfoEx(nullptr, db, &info) ? info.infDatabase.dwNumRecords : 0xFFFFFFFF;
}

// A second process's view: the volume is read again from its file.
void as_next_process(const std::filesystem::path& root) {
    set_device_root(root.parent_path());
    set_device_root(root);
}

TEST_F(ObjectStoreTest, AMissingDatabaseIsErrorTwoAndNamesCompareWithoutCase) {
    CEOID oid = 0;
    EXPECT_EQ(CeOpenDatabase(&oid, u"MJPntDB", 0, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 2u);
    CEOID db = create_points();
    ASSERT_NE(db, 0u);
    EXPECT_EQ(create_points(), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DUP_NAME));
    HANDLE h = CeOpenDatabase(&oid, u"mjpntdb", 0, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(oid, db);
    // A sort order the database does not have, a bad flag, a sort order it cannot keep.
    EXPECT_EQ(CeOpenDatabase(&oid, u"MJPntDB", PROPID_MAKE(105, CEVT_I4), 0, nullptr), INVALID_HANDLE_VALUE);
    SORTORDERSPEC text_sort{kName, 0};
    EXPECT_EQ(CeCreateDatabase(u"Other", 1, 1, &text_sort), 0u);
    EXPECT_EQ(CeCreateDatabase(u"", 1, 0, nullptr), 0u);
    EXPECT_EQ(CeCreateDatabase(u"AnameOfThirtyTwoCharactersLong__", 1, 0, nullptr), 0u);
    // Open: the database cannot go.
    EXPECT_FALSE(CeDeleteDatabase(db));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(h);
    EXPECT_TRUE(CeDeleteDatabase(db));
    EXPECT_EQ(CeOpenDatabase(&oid, u"MJPntDB", 0, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 2u);
}

TEST_F(ObjectStoreTest, EverySeekKindInEachSortOrder) {
    CEOID db = create_points();
    HANDLE w = CeOpenDatabase(nullptr, u"MJPntDB", 0, 0, nullptr);
    // ids 1..5 written out of order; numbers 50, 40, 40, 10, (none).
    add(w, 3, 40);
    add(w, 1, 50);
    add(w, 2, 40);
    add(w, 4, 10);
    CEPROPVAL only_id = int_prop(kId, 5);
    ASSERT_NE(CeWriteRecordProps(w, 0, 1, &only_id), 0u);
    EXPECT_EQ(count_of(db), 5u);
    CloseHandle(w);

    struct Case {
        CEPROPID order;
        DWORD type;
        LONG value;
        LONG expected; // id of the record found, 0 for none
    };
    const Case cases[] = {
        {kId, CEDB_SEEK_BEGINNING, 0, 1},     {kId, CEDB_SEEK_BEGINNING, 2, 3},
        {kId, CEDB_SEEK_BEGINNING, 5, 0},     {kId, CEDB_SEEK_END, 0, 5},
        {kId, CEDB_SEEK_END, -1, 4},          {kId, CEDB_SEEK_END, -4, 1},
        {kId, CEDB_SEEK_END, -5, 0},          {kNumber, CEDB_SEEK_BEGINNING, 0, 4},
        {kNumber, CEDB_SEEK_BEGINNING, 1, 3}, // equal numbers in writing order: 3 before 2
        {kNumber, CEDB_SEEK_BEGINNING, 2, 2}, {kNumber, CEDB_SEEK_END, 0, 5}, // no number: last
        {kNumber, CEDB_SEEK_END, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.order << " " << c.type << " " << c.value);
        HANDLE h = CeOpenDatabase(nullptr, u"MJPntDB", c.order, 0, nullptr);
        CEOID found = CeSeekDatabase(h, c.type, static_cast<DWORD>(c.value), nullptr);
        EXPECT_EQ(found != 0, c.expected != 0);
        EXPECT_EQ(id_at(h), c.expected ? c.expected : -999);
        CloseHandle(h);
    }

    // Equal value in the open order, then stepping on with current 1, current 0 reporting.
    HANDLE h = CeOpenDatabase(nullptr, u"MJPntDB", kNumber, 0, nullptr);
    CEPROPVAL forty = int_prop(kNumber, 40);
    DWORD index = 99;
    CEOID first = CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&forty), &index);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(id_at(h), 3);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 0, nullptr), first);
    EXPECT_NE(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr), 0u);
    EXPECT_EQ(id_at(h), 2);
    // A failed value seek leaves the position.
    CEPROPVAL missing = int_prop(kNumber, 41);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&missing), nullptr),
              0u);
    EXPECT_EQ(id_at(h), 2);
    // Past the last record there is nothing to read, however often one steps.
    CeSeekDatabase(h, CEDB_SEEK_END, 0, nullptr);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr), 0u);
    EXPECT_EQ(read(h).oid, 0u);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 0, nullptr), 0u);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr), 0u);
    EXPECT_EQ(read(h).oid, 0u);
    CloseHandle(h);
}

TEST_F(ObjectStoreTest, PropertiesComeBackInWritingOrderAndARewriteKeepsTheirPlaces) {
    create_points();
    HANDLE h = CeOpenDatabase(nullptr, u"MJPntDB", 0, 0, nullptr);
    CEPROPVAL props[4] = {int_prop(kId, 7), text_prop(kName, u"A-12 杭"), int_prop(kNumber, 12),
                          real_prop(kX, -1.25)};
    CEOID oid = CeWriteRecordProps(h, 0, 4, props);
    ASSERT_NE(oid, 0u);
    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr), oid);
    Read r = read(h);
    ASSERT_EQ(r.props.size(), 4u);
    EXPECT_EQ(r.props[0].propid, kId);
    EXPECT_EQ(r.props[1].propid, kName);
    EXPECT_EQ(r.texts[1], u"A-12 杭");
    EXPECT_EQ(r.props[2].val.lVal, 12);
    EXPECT_EQ(r.props[3].val.dblVal, -1.25);
    // The name turns into a number: same place; a new property goes last.
    CEPROPVAL change[2] = {int_prop(PROPID_MAKE(103, CEVT_I4), 5), int_prop(PROPID_MAKE(109, CEVT_I4), 9)};
    EXPECT_EQ(CeWriteRecordProps(h, oid, 2, change), oid);
    r = read(h);
    ASSERT_EQ(r.props.size(), 5u);
    EXPECT_EQ(r.props[1].propid, PROPID_MAKE(103, CEVT_I4));
    EXPECT_EQ(r.props[1].val.lVal, 5);
    EXPECT_EQ(r.props[4].val.lVal, 9);
    // A short buffer without reallocation is refused with the size it needs.
    BYTE small[8];
    LPBYTE buffer = small;
    DWORD size = sizeof small;
    WORD count = 0;
    EXPECT_EQ(CeReadRecordProps(h, 0, &count, nullptr, &buffer, &size), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_GE(size, 5 * sizeof(CEPROPVAL));
    // A record of another database, or a type the store does not keep.
    EXPECT_EQ(CeWriteRecordProps(h, oid + 1000, 1, change), 0u);
    CEPROPVAL odd = int_prop(PROPID_MAKE(110, 99), 1);
    EXPECT_EQ(CeWriteRecordProps(h, 0, 1, &odd), 0u);
    CloseHandle(h);
}

TEST_F(ObjectStoreTest, TwoHandlesKeepTheirOwnPositionsThroughDeletes) {
    CEOID db = create_points();
    HANDLE a = CeOpenDatabase(nullptr, u"MJPntDB", 0, 0, nullptr);
    HANDLE b = CeOpenDatabase(nullptr, u"MJPntDB", kNumber, 0, nullptr);
    std::vector<CEOID> oids;
    for (LONG i = 1; i <= 4; ++i)
        oids.push_back(add(a, i, 100 - i));
    CeSeekDatabase(a, CEDB_SEEK_BEGINNING, 1, nullptr); // id 2
    CeSeekDatabase(b, CEDB_SEEK_BEGINNING, 0, nullptr); // number 96: id 4
    EXPECT_EQ(id_at(a), 2);
    EXPECT_EQ(id_at(b), 4);
    // b deletes a's record: a has none, and its next step goes to the one after it.
    EXPECT_TRUE(CeDeleteRecord(b, oids[1]));
    EXPECT_EQ(read(a).oid, 0u);
    EXPECT_EQ(id_at(b), 4);
    EXPECT_NE(CeSeekDatabase(a, CEDB_SEEK_CURRENT, 1, nullptr), 0u);
    EXPECT_EQ(id_at(a), 3);
    EXPECT_FALSE(CeDeleteRecord(a, oids[1]));
    EXPECT_EQ(count_of(db), 3u);
    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfo(db, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_DATABASE);
    EXPECT_EQ(info.infDatabase.wNumRecords, 3u);
    EXPECT_EQ(info.infDatabase.dwDbaseType, 10001u);
    EXPECT_EQ(std::u16string(info.infDatabase.szDbaseName), u"MJPntDB");
    EXPECT_EQ(info.infDatabase.wNumSortOrder, 2u);
    CloseHandle(a);
    CloseHandle(b);
}

TEST_F(ObjectStoreTest, RecordsAndTransactionsAsTheNextProcessFindsThem) {
    CEOID db = create_points();
    HANDLE h = CeOpenDatabase(nullptr, u"MJPntDB", 0, 0, nullptr);
    add(h, 1, 10);
    {
        ObjectStoreTransaction kept;
        add(h, 2, 20);
        add(h, 3, 30);
        EXPECT_TRUE(kept.commit());
    }
    {
        ObjectStoreTransaction dropped;
        add(h, 4, 40);
        CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr);
        CeDeleteRecord(h, CeSeekDatabase(h, CEDB_SEEK_CURRENT, 0, nullptr));
        EXPECT_EQ(count_of(db), 3u);
    }
    // Nothing of the dropped one, in memory either.
    EXPECT_EQ(count_of(db), 3u);
    EXPECT_NE(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_EQ(id_at(h), 1);
    {
        ObjectStoreTransaction outer;
        {
            ObjectStoreTransaction inner; // ends without commit: the whole change fails
            add(h, 5, 50);
        }
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(count_of(db), 3u);
    CloseHandle(h);

    as_next_process(root());
    h = CeOpenDatabase(nullptr, u"MJPntDB", kNumber, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<LONG> ids;
    for (CEOID r = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); r;
         r = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr))
        ids.push_back(id_at(h));
    EXPECT_EQ(ids, (std::vector<LONG>{1, 2, 3}));
    CloseHandle(h);
}

TEST_F(ObjectStoreTest, TheRecordCountOfTheExCallDoesNotWrap) {
    CEOID db = CeCreateDatabase(u"Many", 1, 0, nullptr);
    HANDLE h = CeOpenDatabase(nullptr, u"Many", 0, 0, nullptr);
    CEPROPVAL p = int_prop(kId, 1);
    {
        ObjectStoreTransaction t;
        for (int i = 0; i < 65537; ++i)
            ASSERT_NE(CeWriteRecordProps(h, 0, 1, &p), 0u);
        ASSERT_TRUE(t.commit());
    }
    CloseHandle(h);
    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfo(db, &info));
    EXPECT_EQ(info.infDatabase.wNumRecords, 1u); // the 16-bit count, as the device reports it
    EXPECT_EQ(count_of(db), 65537u);
}

TEST_F(ObjectStoreTest, AFileThatCannotBeReadIsSetAsideAndTheStoreStartsAnew) {
    std::ofstream(root() / ".olza-objectstore") << "not a database at all, not at all";
    as_next_process(root());
    EXPECT_NE(create_points(), 0u);
    EXPECT_TRUE(std::filesystem::exists(root() / ".olza-objectstore.broken"));
}

} // namespace
} // namespace olza
