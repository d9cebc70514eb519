// A process appending object-store records is killed at random moments: every record whose
// write had returned reads back in the next process, whole.

#include "device_fixture.h"

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/child_process.h"

#include <random>

namespace olza {
namespace {

using ObjectStoreKillTest = testing::DeviceRootTest;

// The (n, text) of every record, in the order of property 1.
std::vector<std::pair<LONG, std::u16string>> records() {
    std::vector<std::pair<LONG, std::u16string>> out;
    HANDLE h = CeOpenDatabase(nullptr, u"KillDB", 0, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    for (CEOID r = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); r;
         r = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr)) {
        WORD count = 0;
        if (!CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size) || count != 2) {
            out.emplace_back(-1, u"unreadable");
            continue;
        }
        auto* props = reinterpret_cast<CEPROPVAL*>(buffer);
        out.emplace_back(props[0].val.lVal, props[1].val.lpwstr);
    }
    LocalFree(buffer);
    CloseHandle(h);
    return out;
}

TEST_F(ObjectStoreKillTest, EveryAcknowledgedRecordReadsBack) {
    const std::string program = testkit::test_module_dir() + "/object_store_kill_child";
    std::mt19937 random(3838);
    std::uniform_int_distribution<int> wait_ms(0, 60);
    int next = 1;
    int runs_with_records = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(kill);
        auto run = testkit::run_child(program.c_str(), {std::to_string(next)}, root(),
                                      std::chrono::milliseconds(wait_ms(random)));
        EXPECT_TRUE(WIFSIGNALED(run.status))
            << "the child stopped by itself with " << WEXITSTATUS(run.status);
        // This process reads what the file holds now.
        set_device_root(root().parent_path());
        set_device_root(root());
        auto found = records();
        int last = run.numbers.empty() ? next - 1 : run.numbers.back();
        if (!run.numbers.empty()) {
            ++runs_with_records;
            ASSERT_EQ(run.numbers.front(), next);
        }
        // Records 1..last, and perhaps the one whose write the kill cut short.
        ASSERT_TRUE(found.size() == static_cast<size_t>(last) ||
                    found.size() == static_cast<size_t>(last + 1))
            << found.size() << " records after " << last;
        for (size_t i = 0; i < found.size(); ++i) {
            std::string text = "point " + std::to_string(i + 1);
            ASSERT_EQ(found[i].first, static_cast<LONG>(i + 1));
            ASSERT_EQ(found[i].second, std::u16string(text.begin(), text.end()));
        }
        next = static_cast<int>(found.size()) + 1;
    }
    EXPECT_GE(runs_with_records, 15);
    EXPECT_FALSE(std::filesystem::exists(root() / ".olza-objectstore.broken"));
}

} // namespace
} // namespace olza
