/*
 * Checks how device-style module names, handles and exports map onto shared libraries on the host.
 * A typical test loads a library, fetches exports by name or ordinal, calls them through the
 * function pointer types declared here, and gives its reference back with FreeLibrary. Lookups
 * depend on SetUp having pointed the program folder at the build's bin folder. Failure cases first
 * set the last error to 0xdeadbeef, so that a code left by an earlier call cannot pass for the
 * expected one.
 */
#include "kernel_test.h"

#include "platform/kernel/module.h"

#include <filesystem>
#include <string>

namespace olza::test {
namespace {

using ModuleTest = KernelTest;

using AddFn = int (*)(int, int);
using TicksFn = DWORD (*)();
using SelfFn = HMODULE (*)();
using EntryFn = int (*)();

const char16_t kProgramFolder[] = u"\\Disk\\Program Files\\olza";

// The string is built from the returned length, so a failed call, which returns 0, gives an empty
// string and buf is not read.
std::u16string file_name_of(HMODULE m) {
    char16_t buf[MAX_PATH];
    DWORD n = GetModuleFileName(m, buf, MAX_PATH);
    return std::u16string(buf, n);
}

// Every spelling of the name finds libkerneltestmod.so in the program folder: the directory and
// the extension are dropped and the case does not matter.
TEST_F(ModuleTest, NamesMapToTheLibraryInTheProgramFolder) {
    const char16_t* names[] = {
        u"kerneltestmod",
        u"KernelTestMod.dll",
        u"KERNELTESTMOD.DLL",
        u"kerneltestmod.Dll",
        u"kerneltestmod.cpl",
        u"kerneltestmod.exe",
        u"\\Windows\\kerneltestmod.dll",
        u"\\Disk\\Program Files\\olza\\KernelTestMod.dll",
        u"/usr/lib/kerneltestmod.dll",
        u"..\\..\\kerneltestmod.dll",
    };
    HMODULE first = LoadLibrary(names[0]);
    ASSERT_NE(first, nullptr);
    for (const char16_t* name : names) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
        EXPECT_EQ(LoadLibrary(name), first);
    }
    // There is one load more than there are names, hence <=: ten names give i from 0 to 10, eleven
    // frees. With < one reference would remain and GetModuleHandle below would still find the
    // module.
    for (size_t i = 0; i <= std::size(names); ++i)
        EXPECT_TRUE(FreeLibrary(first));
    // The last reference is gone: the module is no longer loaded.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetModuleHandle(u"kerneltestmod"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleTest, MissingLibrariesFailWith126) {
    // The second and third entries leave no name once directory and extension are dropped. The
    // last must fail although a library of that file name lives in another subfolder.
    const char16_t* names[] = {
        u"nosuchmodule.dll",
        u"",
        u"\\Windows\\.dll",
        u"kerneltestplug.dll", // lives in a subfolder only
        u"libkerneltestmod",   // the "lib" belongs to the file, not to the name
        u"\\Disk\\Program Files\\olza\\nosuchfolder\\kerneltestplug.dll",
    };
    for (const char16_t* name : names) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(LoadLibrary(name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleTest, ExportsByNameAndByOrdinal) {
    HMODULE m = LoadLibrary(u"kerneltestmod.dll");
    ASSERT_NE(m, nullptr);
    auto add = reinterpret_cast<AddFn>(GetProcAddress(m, "kerneltestmod_add"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(reinterpret_cast<AddFn>(GetProcAddress(m, u"kerneltestmod_add")), add);
    // An ordinal is a small integer carried in the pointer argument, so it has to be recognised by
    // its value before the pointer is read as text, in the wide and the narrow overload alike.
    EXPECT_EQ(reinterpret_cast<AddFn>(GetProcAddress(m, reinterpret_cast<LPCWSTR>(1))), add);
    EXPECT_EQ(reinterpret_cast<AddFn>(GetProcAddress(m, reinterpret_cast<LPCSTR>(1))), add);
    EXPECT_EQ(GetProcAddress(m, reinterpret_cast<LPCWSTR>(2)), GetProcAddress(m, "kerneltestmod_ticks"));

    // The rows fail at different steps but must give the same error. For malloc, dlsym on a
    // library handle also searches the dependencies, so its bare result would hand out the C
    // library's function as if the module exported it. Ordinal 0 is a null pointer and must not be
    // read as a name.
    struct Missing {
        const char* why;
        LPCWSTR name;
    } missing[] = {
        {"no such export", u"kerneltestmod_nothing"},
        {"an export of a dependency, not of the module", u"malloc"},
        {"ordinal naming a missing export", reinterpret_cast<LPCWSTR>(7)},
        {"ordinal not in the table", reinterpret_cast<LPCWSTR>(99)},
        {"ordinal 0", reinterpret_cast<LPCWSTR>(0)},
    };
    for (const auto& c : missing) {
        SCOPED_TRACE(c.why);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetProcAddress(m, c.name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x1234), "kerneltestmod_add"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    FreeLibrary(m);
}

// The library binds to the test's own copy of the platform: one clock, one module table.
TEST_F(ModuleTest, LoadedLibrariesShareThePlatformsState) {
    HMODULE m = LoadLibrary(u"kerneltestmod");
    ASSERT_NE(m, nullptr);
    auto ticks = reinterpret_cast<TicksFn>(GetProcAddress(m, "kerneltestmod_ticks"));
    auto self = reinterpret_cast<SelfFn>(GetProcAddress(m, "kerneltestmod_self"));
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(self, nullptr);
    // The manual clock stands still between the two reads, so they can be compared exactly; a
    // running clock could tick in between. The offset gives a value that a private copy of the
    // clock in the library would not show.
    clock_set_manual(true);
    clock_set_tick_offset(123'456);
    EXPECT_EQ(ticks(), GetTickCount());
    EXPECT_EQ(self(), m);
    FreeLibrary(m);
}

// A plug-in in a subfolder of the program folder is loaded from there; plug-ins exporting the
// same names each keep calling their own.
TEST_F(ModuleTest, SubfolderOfTheProgramFolderAndSameNamedExports) {
    HMODULE mod = LoadLibrary(u"kerneltestmod");
    HMODULE plug = LoadLibrary(u"\\Disk\\Program Files\\olza\\KernelTests\\KernelTestPlug.dll");
    ASSERT_NE(mod, nullptr);
    ASSERT_NE(plug, nullptr);
    EXPECT_NE(mod, plug);
    auto mod_call = reinterpret_cast<EntryFn>(GetProcAddress(mod, "kerneltest_call_entry"));
    auto plug_call = reinterpret_cast<EntryFn>(GetProcAddress(plug, "kerneltest_call_entry"));
    ASSERT_NE(mod_call, nullptr);
    ASSERT_NE(plug_call, nullptr);
    // Both libraries export the same name, and what it calls must be bound inside its own library.
    // With one symbol scope for the whole process the first one loaded would win and both calls
    // would return 1.
    EXPECT_EQ(mod_call(), 1);
    EXPECT_EQ(plug_call(), 2);
    // No ordinal table in the plug-in: its dependency's table must not be taken for its own.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetProcAddress(plug, reinterpret_cast<LPCWSTR>(1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    EXPECT_EQ(file_name_of(plug), u"\\Disk\\Program Files\\olza\\kerneltests\\kerneltestplug.dll");
    FreeLibrary(plug);
    FreeLibrary(mod);
}

TEST_F(ModuleTest, ModuleFileNamesAreDevicePaths) {
    std::u16string program = file_name_of(nullptr);
    EXPECT_EQ(program, std::u16string(kProgramFolder) + u"\\olza_kernel_tests.exe");
    EXPECT_EQ(file_name_of(GetModuleHandle(nullptr)), program);
    EXPECT_EQ(module_from_address(reinterpret_cast<const void*>(&file_name_of)), GetModuleHandle(nullptr));

    HMODULE m = LoadLibrary(u"KERNELTESTMOD.DLL");
    ASSERT_NE(m, nullptr);
    std::u16string lib = file_name_of(m);
    EXPECT_EQ(lib, std::u16string(kProgramFolder) + u"\\kerneltestmod.dll");
    // Callers cut at the last '\' to find their folder.
    EXPECT_EQ(lib.substr(0, lib.rfind(u'\\')), kProgramFolder);
    EXPECT_EQ(GetModuleHandle(u"\\Windows\\KernelTestMod.dll"), m);

    // A short buffer gets a terminated, truncated path.
    char16_t small[10];
    SetLastError(0xdeadbeef);
    // Ten units hold nine characters and the terminator, so small becomes \Disk\Pro. The result is
    // the buffer size, 10, not the nine characters copied: a result equal to the size marks a cut.
    EXPECT_EQ(GetModuleFileName(m, small, 10), 10u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(small), lib.substr(0, 9));
    FreeLibrary(m);

    SetLastError(0xdeadbeef);
    // The same unknown handle gives ERROR_MOD_NOT_FOUND here but ERROR_INVALID_HANDLE from
    // FreeLibrary below.
    EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(0x1234), small, 10), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

int builtin_draw() {
    return 77;
}

// The fixtures above come from the test module folder, which only test programs search: none of
// them is in the program folder, where a program would find it.
TEST_F(ModuleTest, FixturesStayOutOfTheProgramFolder) {
    namespace fs = std::filesystem;
    const fs::path fixtures(olza::testkit::test_module_dir());
    const fs::path program(olza::testkit::bin_dir());
    int seen = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(fixtures)) {
        if (!e.is_regular_file())
            continue;
        ++seen;
        EXPECT_FALSE(fs::exists(program / fs::relative(e.path(), fixtures))) << e.path();
    }
    // With an empty fixture folder the loop would check nothing and the test would pass without
    // meaning.
    EXPECT_GT(seen, 0);
}

TEST_F(ModuleTest, BuiltinModulesResolveToThePlatform) {
    // An entry is a name, an ordinal and an address. The function is entered once by name and once
    // by ordinal 5 without a name, so each lookup below has just one entry that can answer it.
    HMODULE registered =
        register_builtin_module(u"coredll", {{"ImageList_Draw", 0, reinterpret_cast<void*>(&builtin_draw)},
                                             {nullptr, 5, reinterpret_cast<void*>(&builtin_draw)}});
    ASSERT_NE(registered, nullptr);
    HMODULE m = LoadLibrary(u"coredll.dll");
    EXPECT_EQ(m, registered);
    auto draw = reinterpret_cast<EntryFn>(GetProcAddress(m, u"ImageList_Draw"));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw(), 77);
    EXPECT_EQ(reinterpret_cast<EntryFn>(GetProcAddress(m, reinterpret_cast<LPCWSTR>(5))), draw);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetProcAddress(m, u"ImageList_Add"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(file_name_of(m), u"\\Windows\\coredll.dll");
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_EQ(GetModuleHandle(u"COREDLL"), registered); // built-ins stay
    // Registering a known name again, in another case and without exports, returns the existing
    // handle.
    EXPECT_EQ(register_builtin_module(u"CoreDll", {}), registered);
}

} // namespace
} // namespace olza::test
