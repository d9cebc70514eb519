// The object store's volume (the map store's tables) after a power cut at any point of its
// writes (platform/testkit/power_cut_sqlite.h): each transaction whole or not at all, in order,
// and everything a flush of the volume made durable kept.

#include "device_fixture.h"

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"
#include "platform/testkit/power_cut_sqlite.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::object_store_power_cut {
namespace {

using ObjectStorePowerCut = testing::DeviceRootTest;
using testkit::PowerCut;

constexpr CEPROPID kId = PROPID_MAKE(101, CEVT_I4);

bool add(HANDLE h, LONG id) {
    CEPROPVAL p{};
    p.propid = kId;
    p.val.lVal = id;
    return CeWriteRecordProps(h, 0, 1, &p) != 0;
}

// The device root is root from now on, and the volume of the one before is closed (a volume
// closes when the next call finds the root changed).
void switch_to(const std::filesystem::path& root) {
    set_device_root(root);
    CEOID none = 0;
    CeOpenDatabase(&none, u"none", 0, 0, nullptr);
}

// The ids of the database's records in their sort order.
std::string ids(HANDLE h) {
    std::string out;
    for (CEOID r = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); r;
         r = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr)) {
        LPBYTE buffer = nullptr;
        DWORD size = 0;
        WORD count = 0;
        if (CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size) && count > 0)
            out += std::to_string(reinterpret_cast<CEPROPVAL*>(buffer)->val.lVal) + " ";
        LocalFree(buffer);
    }
    return out;
}

TEST_F(ObjectStorePowerCut, ACutKeepsWholeTransactionsInOrderAndEverythingFlushed) {
    PowerCut cut(root());
    testkit::SqliteChanges sqlite(cut);
    switch_to(root().parent_path()); // the volume opens afresh, through the recording
    switch_to(root());
    SORTORDERSPEC sort{kId, 0};
    ASSERT_NE(CeCreateDatabase(u"CutDB", 1, 1, &sort), 0u);
    HANDLE h = CeOpenDatabase(nullptr, u"CutDB", 0, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(add(h, 1));
    ASSERT_TRUE(CeFlushDBVol(nullptr));
    struct Call {
        std::function<bool()> call;
        bool flushes = false;
    };
    const std::vector<Call> calls = {
        {[&] { return add(h, 2); }},
        {[&] {
            ObjectStoreTransaction both; // a polyline's rows, say
            return add(h, 3) && add(h, 4) && both.commit();
        }},
        {[] { return CeFlushDBVol(nullptr) != FALSE; }, true},
        {[&] { return add(h, 5); }},
    };
    std::vector<std::string> views{ids(h)};
    std::vector<size_t> flushed_by{0};
    for (const Call& c : calls) {
        cut.call([&] { EXPECT_TRUE(c.call()); });
        views.push_back(ids(h));
        flushed_by.push_back(c.flushes ? views.size() - 1 : flushed_by.back());
    }
    // The process ends: its volume closes, folding the log into the file.
    cut.call([&] {
        CloseHandle(h);
        switch_to(root().parent_path());
    });
    views.push_back(views.back());
    flushed_by.push_back(flushed_by.back());
    size_t bad = 0;
    const size_t states = cut.each_state(
        [&](const PowerCut::Cut& at) {
            switch_to(root());
            HANDLE r = CeOpenDatabase(nullptr, u"CutDB", 0, 0, nullptr);
            const std::string now = r == INVALID_HANDLE_VALUE ? "no database" : ids(r);
            if (r != INVALID_HANDLE_VALUE)
                CloseHandle(r);
            switch_to(root().parent_path());
            const size_t returned = static_cast<size_t>(at.returned);
            for (size_t i = flushed_by[returned]; i <= returned + (at.inside ? 1 : 0); ++i)
                if (views[i] == now)
                    return;
            if (++bad <= 3)
                ADD_FAILURE() << "cut after " << at.changes << " changes (kept " << at.kept << ") reads "
                              << now;
        },
        8);
    EXPECT_EQ(bad, 0u) << "of " << states << " states";
    switch_to(root());
}

} // namespace
} // namespace olza::object_store_power_cut
