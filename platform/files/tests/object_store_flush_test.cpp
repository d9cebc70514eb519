// The object store's flush, with every sync of the process recorded: a change the store took
// only reaches the disk with CeFlushDBVol, and a sync the disk refuses makes the flush fail with
// the store's error, while a later flush gets the change through.

#include "device_fixture.h"

#include "platform/files/object_store.h"
#include "platform/testkit/sync_recorder.h"

#include <string>
#include <vector>

namespace olza {
namespace {

using ObjectStoreFlush = testing::DeviceRootTest;
using testkit::SyncRecorder;

constexpr CEPROPID kFlushId = PROPID_MAKE(101, CEVT_I4);

CEOID add(HANDLE h, LONG id) {
    CEPROPVAL p{};
    p.propid = kFlushId;
    p.val.lVal = id;
    return CeWriteRecordProps(h, 0, 1, &p);
}

TEST_F(ObjectStoreFlush, WritesEveryChangeThroughAndReportsARefusedSync) {
    SORTORDERSPEC sort{kFlushId, 0};
    ASSERT_NE(CeCreateDatabase(u"FlushDB", 10001, 1, &sort), 0u);
    HANDLE h = CeOpenDatabase(nullptr, u"FlushDB", 0, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SyncRecorder& recorder = SyncRecorder::get();
    recorder.start(root());
    ASSERT_NE(add(h, 1), 0u);
    EXPECT_FALSE(recorder.not_durable(root()).empty()) << "a commit alone waits for no disk";
    ASSERT_TRUE(CeFlushDBVol(nullptr));
    EXPECT_EQ(recorder.not_durable(root()), std::vector<std::string>{});
    EXPECT_TRUE(recorder.synced_file_with(".olza-objectstore"));

    // The disk refuses the store's syncs: the flush says so; nothing else is lost.
    EXPECT_NE(add(h, 2), 0u);
    recorder.fail_syncs_of(".olza-objectstore");
    SetLastError(NO_ERROR);
    EXPECT_FALSE(CeFlushDBVol(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
    EXPECT_FALSE(recorder.not_durable(root()).empty());
    recorder.fail_syncs_of("");
    EXPECT_TRUE(CeFlushDBVol(nullptr));
    EXPECT_EQ(recorder.not_durable(root()), std::vector<std::string>{});
    recorder.stop();

    // Only the device's own volume can be flushed.
    CEGUID other{};
    SetLastError(NO_ERROR);
    EXPECT_FALSE(CeFlushDBVol(&other));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(h);
}

} // namespace
} // namespace olza
