// A process changing the registry is killed at random moments: every change it acknowledged
// reads back in the next process; a process that ends normally leaves it all in the snapshot.

#include "registry_files.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/child_process.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace olza {
namespace {

using RegistryKillTest = testing::RegistryFilesTest;
using testkit::ChildRun;

ChildRun run_child(const std::filesystem::path& root, int first, long steps,
                   std::optional<std::chrono::milliseconds> kill_after) {
    const std::string program = testkit::test_module_dir() + "/registry_kill_child";
    return testkit::run_child(program.c_str(), {std::to_string(first), std::to_string(steps)}, root,
                              kill_after);
}

DWORD number(const std::u16string& path, const char16_t* name) {
    HKEY key = nullptr;
    DWORD value = 0, size = 4;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return 0;
    RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

std::vector<std::u16string> step_keys() {
    std::vector<std::u16string> out;
    HKEY kill = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Kill", 0, 0, &kill) != ERROR_SUCCESS)
        return out;
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        DWORD size = 256;
        if (RegEnumKeyEx(kill, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (std::u16string_view(name, size).substr(0, 4) == u"Step")
            out.emplace_back(name, size);
    }
    RegCloseKey(kill);
    return out;
}

std::u16string u16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// What a new process finds after the child acknowledged every step up to last (and may have
// made part of step last + 1).
void expect_steps_up_to(int last) {
    registry_reset_for_tests();
    DWORD found = number(u"Kill", u"last");
    ASSERT_TRUE(found == static_cast<DWORD>(last) || found == static_cast<DWORD>(last + 1)) << found;
    for (int slot = 0; slot < 64 && slot <= last; ++slot) {
        int expected = last - ((last - slot) % 64);
        DWORD n = number(u16("Kill\\S" + std::to_string(slot)), u"n");
        EXPECT_TRUE(n == static_cast<DWORD>(expected) || n == static_cast<DWORD>(last + 1))
            << slot << ": " << n;
    }
    std::vector<std::u16string> steps = step_keys();
    std::u16string mine = u16("Step" + std::to_string(last));
    std::u16string next = u16("Step" + std::to_string(last + 1));
    // Step last was created; the next step may have created its key and deleted this one.
    ASSERT_GE(steps.size(), 1u);
    ASSERT_LE(steps.size(), 2u);
    for (const auto& s : steps)
        EXPECT_TRUE(s == mine || s == next) << std::string(s.begin(), s.end());
}

// A journal the next process set aside. A kill can cut even one write() (the kernel copies page
// by page and stops at a fatal signal), so the group being appended may end the journal half
// written: that group was never acknowledged and its dropping is right. Anything else (a whole
// group with a wrong checksum, more than one group or other lines after it) would be damage.
void expect_only_a_cut_group_at_the_end(const std::string& journal) {
    size_t pos = journal.find('\n');
    ASSERT_NE(pos, std::string::npos);
    ++pos;
    size_t group_start = pos;
    size_t groups = 0;
    for (size_t end; (end = journal.find('\n', pos)) != std::string::npos; pos = end + 1) {
        std::string_view line(journal.data() + pos, end - pos);
        if (line.substr(0, 7) != "commit ")
            continue;
        ASSERT_EQ(line.substr(7), testing::crc_hex(journal.substr(group_start, pos - group_start)))
            << "group " << groups << " at byte " << group_start;
        ++groups;
        group_start = end + 1;
    }
    // What follows the last whole group: change lines of one group, the last one perhaps cut.
    std::string cut = journal.substr(group_start);
    EXPECT_FALSE(cut.empty()) << "a journal set aside without a dropped tail";
    EXPECT_LT(cut.size(), 256u) << cut;
    size_t at = 0;
    while (at < cut.size()) {
        size_t end = std::min(cut.find('\n', at), cut.size());
        std::string_view line(cut.data() + at, end - at);
        // A line starts with its tag; a cut one may hold only part of the tag.
        bool known = false;
        for (std::string_view tag : {"create ", "set ", "delete_key ", "delete_value ", "commit "})
            known |= line.substr(0, tag.size()) == tag.substr(0, line.size());
        EXPECT_TRUE(known) << cut;
        at = end + 1;
    }
}

TEST_F(RegistryKillTest, AcknowledgedChangesSurviveAKill) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> wait_ms(0, 80);
    int next = 1;
    int runs_with_steps = 0;
    for (int kill = 0; kill < 25; ++kill) {
        SCOPED_TRACE(kill);
        ChildRun run = run_child(root(), next, -1, std::chrono::milliseconds(wait_ms(random)));
        EXPECT_TRUE(WIFSIGNALED(run.status))
            << "the child stopped by itself with " << WEXITSTATUS(run.status);
        if (run.numbers.empty())
            continue;
        ++runs_with_steps;
        ASSERT_EQ(run.numbers.front(), next);
        expect_steps_up_to(run.numbers.back());
        if (HasFailure())
            return;
        // The next run makes again the step this one may have cut short.
        next = run.numbers.back() + 1;
        registry_reset_for_tests();
    }
    EXPECT_GE(runs_with_steps, 20);
    // The snapshot is only ever replaced whole.
    EXPECT_TRUE(names_from(".olza-registry.broken").empty());
    for (const std::string& name : names_from(".olza-registry-journal.broken")) {
        SCOPED_TRACE(name);
        expect_only_a_cut_group_at_the_end(read_host(root() / name));
    }
}

TEST_F(RegistryKillTest, AProcessThatEndsLeavesEverythingInTheSnapshot) {
    ChildRun run = run_child(root(), 1, 300, std::nullopt);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0);
    ASSERT_EQ(run.numbers.size(), 300u);
    std::string snapshot = read_host(file());
    EXPECT_EQ(read_host(journal()), journal_header(snapshot));
    EXPECT_NE(snapshot.find("key HKEY_LOCAL_MACHINE \"Kill\" \"Step300\"\n"), std::string::npos);
    expect_steps_up_to(300);
}

} // namespace
} // namespace olza
