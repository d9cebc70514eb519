// A power cut at any point of registry calls (platform/testkit/power_cut.h): the registry then
// reads as it stood after some call since its last flush to the disk, never as half a call, and
// never as less than that flush.

#include "registry_files.h"

#include "platform/core/utf.h"
#include "platform/testkit/power_cut.h"

#include <functional>
#include <string>
#include <vector>

namespace olza {
namespace {

using testkit::PowerCut;

class RegistryPowerCutTest : public testing::RegistryFilesTest {
protected:
    // Makes up to two registry changes, the key with its missing parents and then the value, so a
    // cut can fall between them. The byte count includes the terminator: "first" is stored as (5 +
    // 1) * 2 = 12 bytes.
    static LONG set(const char16_t* path, const char16_t* name, std::u16string_view text) {
        HKEY key = nullptr;
        LONG r = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, 0, nullptr, &key, nullptr);
        if (r != ERROR_SUCCESS)
            return r;
        std::u16string s(text);
        r = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                          static_cast<DWORD>((s.size() + 1) * 2));
        RegCloseKey(key);
        return r;
    }

    // Every key and value under HKEY_LOCAL_MACHINE\S, as the registry in memory has it.
    static std::string tree(HKEY key = nullptr, const std::string& at = "S", int depth = 0) {
        HKEY own = nullptr;
        // Only the outermost call opens S and closes it through own; a nested call gets its key
        // from the caller, which closes it. "no S" keeps a missing S apart from an S without
        // values.
        if (!key && RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"S", 0, 0, &own) != ERROR_SUCCESS)
            return "no S";
        if (!key)
            key = own;
        std::string out;
        for (DWORD i = 0;; ++i) {
            char16_t name[64];
            BYTE data[256];
            DWORD name_size = 64, data_size = sizeof data, type = 0;
            if (RegEnumValue(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS)
                break;
            // Only values add lines. A key just created and still empty leaves the text unchanged,
            // so a cut between the two changes of set(S\B\C) reads like the view before that call.
            out +=
                at + "." + to_utf8(name) + "=" + std::string(reinterpret_cast<char*>(data), data_size) + "\n";
        }
        for (DWORD i = 0; depth < 4; ++i) {
            char16_t name[64];
            DWORD size = 64;
            if (RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            HKEY sub = nullptr;
            if (RegOpenKeyEx(key, name, 0, 0, &sub) == ERROR_SUCCESS) {
                out += tree(sub, at + "\\" + to_utf8(name), depth + 1);
                RegCloseKey(sub);
            }
        }
        if (own)
            RegCloseKey(own);
        return out;
    }
};

TEST_F(RegistryPowerCutTest, ACutLeavesTheRegistryAsAfterSomeCallSinceItsLastFlush) {
    // The first value is flushed before PowerCut is set up, so even a cut before the first
    // recorded call must still read it.
    ASSERT_EQ(set(u"S\\A", u"v", u"first"), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    struct Call {
        std::function<LONG()> call;
        bool flushes = false;
    };
    const std::vector<Call> calls = {
        {[] { return set(u"S\\A", u"v", u"second"); }},
        {[] { return set(u"S\\B\\C", u"w", u"new key"); }},
        {[] {
            // No view holds v = "third" without x, so a state with half of this batch matches
            // nothing and counts as bad.
            RegistryBatch batch; // a settings restore: one group
            set(u"S\\A", u"v", u"third");
            set(u"S\\A", u"x", u"with it");
            return batch.commit() ? ERROR_SUCCESS : ERROR_CANTWRITE;
        }},
        {[] { return RegFlushKey(HKEY_LOCAL_MACHINE); }, true},
        {[] {
            HKEY key = nullptr;
            RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"S\\A", 0, 0, &key);
            const LONG r = RegDeleteValue(key, u"x");
            RegCloseKey(key);
            return r;
        }},
        {[] { return RegDeleteKey(HKEY_LOCAL_MACHINE, u"S\\B"); }},
    };
    // views[k] is the tree after k calls. The flush is the fourth call, so flushed_by ends as 0,
    // 0, 0, 0, 4, 4, 4.
    std::vector<std::string> views{tree()};
    std::vector<size_t> flushed_by{0}; // for each call count: the last call whose flush holds
    PowerCut cut(root());
    for (const Call& c : calls) {
        cut.call([&] { EXPECT_EQ(c.call(), ERROR_SUCCESS); });
        views.push_back(tree());
        flushed_by.push_back(c.flushes ? views.size() - 1 : flushed_by.back());
    }
    size_t bad = 0;
    const size_t states = cut.each_state([&](const PowerCut::Cut& at) {
        // Drops what is in memory, so that tree reads what the cut left on the disk.
        registry_reset_for_tests();
        const std::string now = tree();
        const size_t returned = static_cast<size_t>(at.returned);
        // A call that was under way may already have taken full effect. With five calls returned
        // and the sixth cut, views 4 to 6 are accepted; view 3 or older would mean that flushed
        // data was lost.
        const size_t newest = returned + (at.inside ? 1 : 0);
        for (size_t i = flushed_by[returned]; i <= newest; ++i)
            if (views[i] == now)
                return;
        // Every bad state is counted, but only the first three are printed.
        if (++bad <= 3)
            ADD_FAILURE() << "cut after " << at.changes << " changes (" << returned
                          << " calls returned, kept " << at.kept << ") reads\n"
                          << now;
    });
    EXPECT_EQ(bad, 0u) << "of " << states << " states";
    // After all the states the root must read as the outcome of the full list of calls.
    registry_reset_for_tests();
    EXPECT_EQ(tree(), views.back());
}

} // namespace
} // namespace olza
