// What changed since a reader last looked: the records changed through another handle, by
// another process or by a writer that knows nothing of the change log, each told once with
// where it stands now; and where the store cannot tell (too far behind, the log lost or
// overrun, a change undone), it says so and what it holds is still the file's.

#include "change_records.h"
#include "device_fixture.h"

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/child_process.h"

#include <sqlite3.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace olza::store_changes {
namespace {

using ObjectStoreChangesTest = testing::DeviceRootTest;

using namespace change_records;

CEOID add(HANDLE h, LONG id, double x) {
    CEPROPVAL props[3]{};
    props[0].propid = kId;
    props[0].val.lVal = id;
    props[1].propid = kNumber;
    props[1].val.lVal = 10 * id;
    props[2].propid = kX;
    props[2].val.dblVal = x;
    return CeWriteRecordProps(h, 0, 3, props);
}

// Every record through the handle in its order: (object id, id, number, x).
using Row = std::tuple<CEOID, LONG, LONG, double>;
std::vector<Row> rows(HANDLE h) {
    std::vector<Row> out;
    each_record(h, [&](CEOID r, const CEPROPVAL* p, WORD count) {
        if (count < 3)
            out.emplace_back(r, -1, -1, -1.0);
        else
            out.emplace_back(r, p[0].val.lVal, p[1].val.lVal, p[2].val.dblVal);
    });
    return out;
}

// Asks about the database, which picks up what other processes committed.
void look(CEOID db) {
    CEOIDINFOEX info{};
    ASSERT_TRUE(CeOidGetInfoEx(nullptr, db, &info));
}

std::vector<ObjectStoreChange> changes_since(HANDLE h, uint64_t stamp, bool* known) {
    std::vector<ObjectStoreChange> out;
    *known = object_store_changes_since(h, stamp, out);
    return out;
}

// The next process's view: the volume read again from its file, in both sort orders.
std::pair<std::vector<Row>, std::vector<Row>> as_next_process_sees(const std::filesystem::path& root) {
    set_device_root(root.parent_path());
    set_device_root(root);
    HANDLE by_id = CeOpenDatabase(nullptr, u"ChangeDB", kId, 0, nullptr);
    HANDLE by_number = CeOpenDatabase(nullptr, u"ChangeDB", kNumber, 0, nullptr);
    auto seen = std::make_pair(rows(by_id), rows(by_number));
    CloseHandle(by_id);
    CloseHandle(by_number);
    return seen;
}

class ChangeDb {
public:
    explicit ChangeDb(int records) {
        SORTORDERSPEC sorts[2] = {{kId, 0}, {kNumber, 0}};
        oid = CeCreateDatabase(u"ChangeDB", 7, 2, sorts);
        open();
        for (LONG id = 1; id <= records; ++id)
            add(by_id, id, id * 0.5);
    }
    ~ChangeDb() { close(); }
    void open() {
        by_id = CeOpenDatabase(nullptr, u"ChangeDB", kId, 0, nullptr);
        by_number = CeOpenDatabase(nullptr, u"ChangeDB", kNumber, 0, nullptr);
    }
    void close() {
        CloseHandle(by_id);
        CloseHandle(by_number);
    }
    CEOID oid = 0;
    HANDLE by_id = INVALID_HANDLE_VALUE, by_number = INVALID_HANDLE_VALUE;
};

// Runs the change program on ChangeDB to its end.
bool child_changes(const std::filesystem::path& root, std::vector<std::string> args) {
    args.insert(args.begin(), "ChangeDB");
    const std::string program = testkit::test_module_dir() + "/object_store_change_child";
    auto run = testkit::run_child(program.c_str(), args, root, std::nullopt);
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

TEST_F(ObjectStoreChangesTest, ChangesThroughAnotherHandleAreToldOnceWithWhereTheyStandNow) {
    ChangeDb db(5);
    const CEOID second = seek(db.by_id, 2), fourth = seek(db.by_id, 4);
    const uint64_t by_id = object_store_change_stamp(db.by_id);
    const uint64_t by_number = object_store_change_stamp(db.by_number);
    HANDLE other = CeOpenDatabase(nullptr, u"ChangeDB", 0, 0, nullptr);
    ASSERT_TRUE(set_x(other, 2, 7.5));
    ASSERT_TRUE(set_x(other, 2, 8.5)); // the same record twice: told once
    const CEOID added = add(other, 6, 3);
    ASSERT_TRUE(CeDeleteRecord(other, fourth));
    CloseHandle(other);
    bool known = false;
    auto told = changes_since(db.by_id, by_id, &known);
    ASSERT_TRUE(known);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(std::make_tuple(told[0].oid, told[0].gone, told[0].keyed, told[0].key),
              std::make_tuple(second, false, true, int64_t{2}));
    EXPECT_EQ(std::make_tuple(told[1].oid, told[1].gone), std::make_tuple(fourth, true));
    EXPECT_EQ(std::make_tuple(told[2].oid, told[2].gone, told[2].keyed, told[2].key),
              std::make_tuple(added, false, true, int64_t{6}));
    // In the other handle's sort order: the number.
    told = changes_since(db.by_number, by_number, &known);
    ASSERT_TRUE(known);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2].key, 60);
    // Nothing since now; a stamp no handle gave is not known.
    EXPECT_TRUE(changes_since(db.by_id, object_store_change_stamp(db.by_id), &known).empty());
    EXPECT_TRUE(known);
    changes_since(db.by_id, 0, &known);
    EXPECT_FALSE(known);
}

TEST_F(ObjectStoreChangesTest, WhereTheStoreCannotTellItSaysSo) {
    ChangeDb db(5);
    bool known = true;
    // More changes than are kept.
    uint64_t stamp = object_store_change_stamp(db.by_id);
    for (int k = 0; k < 300; ++k)
        ASSERT_TRUE(set_x(db.by_id, 1 + k % 5, k));
    changes_since(db.by_id, stamp, &known);
    EXPECT_FALSE(known);
    // A change undone: memory is read again from the file.
    stamp = object_store_change_stamp(db.by_id);
    {
        ObjectStoreTransaction undone;
        ASSERT_TRUE(set_x(db.by_id, 3, 99));
    }
    changes_since(db.by_id, stamp, &known);
    EXPECT_FALSE(known);
    EXPECT_EQ(std::get<3>(rows(db.by_id)[2]), 297.0);
}

TEST_F(ObjectStoreChangesTest, AnotherProcessesChangesAreTakenRecordByRecord) {
    ChangeDb db(5);
    const CEOID second = seek(db.by_id, 2), fourth = seek(db.by_id, 4);
    const uint64_t stamp = object_store_change_stamp(db.by_id);
    ASSERT_TRUE(child_changes(root(), {"set", "2", "7.5", "copy", "3", "6", "delete", "4"}));
    look(db.oid);
    bool known = false;
    auto told = changes_since(db.by_id, stamp, &known);
    ASSERT_TRUE(known) << "the change log was not followed";
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(std::make_tuple(told[0].oid, told[0].gone, told[0].key),
              std::make_tuple(second, false, int64_t{2}));
    EXPECT_EQ(std::make_tuple(told[1].oid, told[1].gone), std::make_tuple(fourth, true));
    EXPECT_EQ(std::make_tuple(told[2].gone, told[2].key), std::make_tuple(false, int64_t{6}));
    const auto mine = std::make_pair(rows(db.by_id), rows(db.by_number));
    EXPECT_EQ(std::get<3>(mine.first[1]), 7.5);
    EXPECT_EQ(std::get<2>(mine.first.back()), 60);
    db.close();
    EXPECT_EQ(mine, as_next_process_sees(root()));
}

// A change log overrun by another process, emptied, or written by a writer that knows nothing
// of it (an older program, a repair by hand), and a file made before the log.
TEST_F(ObjectStoreChangesTest, TheLogFollowedWhereItCoversTheChangesAndTheFileReadWholeWhereNot) {
    const std::filesystem::path file = root() / ".olza-objectstore";
    auto by_hand = [&](const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 5000);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(raw);
    };
    auto log_entries = [&] {
        sqlite3* raw = nullptr;
        sqlite3_stmt* q = nullptr;
        int64_t n = -1;
        if (sqlite3_open(file.c_str(), &raw) == SQLITE_OK &&
            sqlite3_prepare_v2(raw, "SELECT count(*) FROM changes", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            n = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
        sqlite3_close(raw);
        return n;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool followed;
    };
    ChangeDb db(8);
    const std::vector<Case> cases = {
        {"a record written by a writer without the log",
         [&] {
             by_hand("UPDATE records SET props = (SELECT props FROM records WHERE oid = 1) WHERE oid = 2");
         },
         true},
        {"a record removed by a writer without the log",
         [&] { by_hand("DELETE FROM records WHERE oid = 3"); }, true},
        {"the log emptied",
         [&] {
             by_hand("UPDATE records SET props = props WHERE oid = 4; DELETE FROM changes;"
                     "UPDATE records SET props = props WHERE oid = 5");
         },
         false},
        {"an overrun log",
         [&] {
             ASSERT_TRUE(child_changes(root(), {"churn", "7", "1500"}));
             // Kept short: only the last entries.
             const int64_t kept = log_entries();
             EXPECT_GE(kept, 1024);
             EXPECT_LE(kept, 1280);
         },
         false},
        {"a file made before the log, then changed by another process",
         [&] {
             by_hand("DROP TABLE changes; DROP TRIGGER record_added; DROP TRIGGER record_changed;"
                     "DROP TRIGGER record_moved; DROP TRIGGER record_removed; DROP TRIGGER database_added;"
                     "DROP TRIGGER database_changed; DROP TRIGGER database_removed;");
             const LONG first = std::get<1>(rows(db.by_id).at(0));
             ASSERT_TRUE(child_changes(root(), {"copy", std::to_string(first), "900"}));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t stamp = object_store_change_stamp(db.by_id);
        c.change();
        look(db.oid);
        bool known = false;
        changes_since(db.by_id, stamp, &known);
        EXPECT_EQ(known, c.followed);
        const auto mine = std::make_pair(rows(db.by_id), rows(db.by_number));
        db.close();
        EXPECT_EQ(mine, as_next_process_sees(root()));
        db.open();
    }
    // The new process made the log again, and follows it.
    const uint64_t stamp = object_store_change_stamp(db.by_id);
    ASSERT_TRUE(child_changes(root(), {"set", "900", "4.25"}));
    look(db.oid);
    bool known = false;
    EXPECT_EQ(changes_since(db.by_id, stamp, &known).size(), 1u);
    EXPECT_TRUE(known);
}

// Another process changing records, alone and in transactions, is killed at random moments:
// what this process takes from the log is what the next process reads from the file.
TEST_F(ObjectStoreChangesTest, AKillInTheMiddleOfAChangeLeavesNothingTakenWrongly) {
    const std::string program = testkit::test_module_dir() + "/object_store_change_child";
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> wait_ms(0, 15);
    ChangeDb db(20);
    int followed = 0;
    for (int kill = 0; kill < 10; ++kill) {
        SCOPED_TRACE(kill);
        const uint64_t stamp = object_store_change_stamp(db.by_id);
        testkit::run_child(program.c_str(), {"ChangeDB", "churn", std::to_string(kill), "200"}, root(),
                           std::chrono::milliseconds(wait_ms(random)));
        look(db.oid);
        bool known = false;
        changes_since(db.by_id, stamp, &known);
        followed += known;
        const auto mine = std::make_pair(rows(db.by_id), rows(db.by_number));
        db.close();
        ASSERT_EQ(mine, as_next_process_sees(root()));
        db.open();
    }
    EXPECT_GE(followed, 8);
}

} // namespace
} // namespace olza::store_changes
