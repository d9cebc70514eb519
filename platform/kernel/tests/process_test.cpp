#include "kernel_test.h"

#include "platform/kernel/process.h"
#include "platform/kernel/thread.h"

#include <fstream>
#include <string>
#include <vector>

namespace olza::test {
namespace {

using ProcessTest = KernelTest;

std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST_F(ProcessTest, StandinRunsInProcessAndIsRecorded) {
    std::vector<std::u16string> seen;
    register_process_standin(u"\\Windows\\unittool.exe", [&](std::u16string cmdline) {
        seen.push_back(cmdline);
        return DWORD{3};
    });
    struct Case {
        const char16_t* image;
        const char16_t* arguments;
    } cases[] = {
        {u"\\Windows\\unittool.exe", u"-softreset -noprompt"},
        {u"\\windows\\UNITTOOL.EXE", u""},
        {u"unittool.exe", u"-x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.image)));
        std::u16string args = c.arguments;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(
            CreateProcess(c.image, args.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        EXPECT_EQ(code, 3u);
        EXPECT_TRUE(GetExitCodeThread(pi.hThread, &code));
        EXPECT_EQ(code, 3u);
        EXPECT_NE(pi.dwProcessId, 0u);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.arguments);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    auto log = process_standin_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].image, u"\\Windows\\unittool.exe");
    EXPECT_EQ(log[0].command_line, u"-softreset -noprompt");
    EXPECT_EQ(log[1].image, u"\\windows\\UNITTOOL.EXE");

    // Without process information the call works the same and leaves no handles behind.
    EXPECT_TRUE(CreateProcess(u"\\Windows\\unittool.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, nullptr, nullptr));
    register_process_standin(u"\\Windows\\unittool.exe", nullptr);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(CreateProcess(u"\\Windows\\unittool.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProcessTest, UnknownImagesFail) {
    const char16_t* images[] = {u"\\Windows\\control.exe", u"nosuchprogram.exe", u"",
                                u"\\Disk\\Program Files\\olza\\libkerneltestmod.so"};
    for (const char16_t* image : images) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(image)));
        PROCESS_INFORMATION pi{};
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(
            CreateProcess(image, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
        DWORD error = GetLastError();
        EXPECT_TRUE(error == ERROR_FILE_NOT_FOUND || (image[0] == 0 && error == ERROR_INVALID_PARAMETER))
            << error;
        EXPECT_EQ(pi.hProcess, nullptr);
    }
}

// A real program from the program folder: device paths in its arguments arrive as host paths,
// and the program's own GetCommandLine shows them as device paths again.
TEST_F(ProcessTest, ProgramGetsDevicePathsMapped) {
    std::filesystem::create_directories(root() / "Temp");
    std::u16string args = u"args \\Temp\\out.txt \"\\My Documents\\a b.txt\" plain -x \"\"";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcess(u"\\Disk\\Program Files\\olza\\KernelTestHelper.exe", args.data(), nullptr,
                              nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_GT(pi.dwProcessId, 0u);
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);

    auto lines = lines_of(root() / "Temp" / "out.txt");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (root() / "My Documents" / "a b.txt").string());
    EXPECT_EQ(lines[1], "plain");
    EXPECT_EQ(lines[2], "-x");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], R"(args \Temp\out.txt "\My Documents\a b.txt" plain -x "")");
    EXPECT_EQ(lines[5], root().string()); // the child works on our device
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

TEST_F(ProcessTest, RunningProgramIsStillActiveUntilItEnds) {
    std::u16string args = u"wait \\go";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcess(u"kerneltesthelper.exe", args.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, nullptr, &pi));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
    std::ofstream(root() / "go") << "go\n";
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 5u);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

TEST_F(ProcessTest, ImageFromTheCommandLineWhenNoImageIsGiven) {
    std::filesystem::create_directories(root() / "Temp");
    std::u16string line = u"\"\\Disk\\Program Files\\olza\\kerneltesthelper.exe\" args \\Temp\\o.txt x";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    auto lines = lines_of(root() / "Temp" / "o.txt");
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "x");
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

// ".." stops at the device's "\": an argument cannot point the program outside the device.
TEST_F(ProcessTest, ArgumentsStayInsideTheDevice) {
    std::filesystem::create_directories(root() / "Temp");
    std::u16string args = u"args \\Temp\\out.txt \\..\\..\\..\\etc\\passwd";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcess(u"kerneltesthelper", args.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    auto lines = lines_of(root() / "Temp" / "out.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (root() / "etc" / "passwd").string());
}

// An argument that looks like a device path but names nothing the device can hold stops the
// start, rather than reaching the program unmapped.
TEST_F(ProcessTest, UnmappableDevicePathArgumentFailsTheStart) {
    std::u16string args = u"args \\Temp\\out.txt \\a*b";
    PROCESS_INFORMATION pi{};
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(CreateProcess(u"kerneltesthelper", args.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(pi.hProcess, nullptr);
}

TEST_F(ProcessTest, ShellExecuteExRecordsTheRequest) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = u"\\Disk\\olzadata\\Snapshot";
    ASSERT_TRUE(ShellExecuteEx(&info));
    EXPECT_GT(reinterpret_cast<intptr_t>(info.hInstApp), 32);
    EXPECT_EQ(info.hProcess, nullptr);

    info.lpVerb = u"open";
    info.lpFile = u"\\Disk\\manual.htm";
    info.lpParameters = u"-page 3";
    ASSERT_TRUE(ShellExecuteEx(&info));

    auto log = shell_execute_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].verb, u"open");
    EXPECT_EQ(log[0].file, u"\\Disk\\olzadata\\Snapshot");
    EXPECT_EQ(log[1].file, u"\\Disk\\manual.htm");
    EXPECT_EQ(log[1].parameters, u"-page 3");

    info.cbSize = 3;
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ShellExecuteEx(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(shell_execute_log().size(), 2u);
}

// A program ending with threads still running, tried a few times: the helper's mode and the
// code it returns from main.
void expect_ends_with_its_own_code(const char16_t* mode, DWORD own_code) {
    for (int run = 0; run < 5; ++run) {
        std::u16string args = mode;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcess(u"kerneltesthelper.exe", args.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, nullptr, &pi));
        ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        EXPECT_EQ(code, own_code) << "run " << run;
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
}

// A program ends with threads still inside a library loaded by name, each with its own block of
// that library's thread-locals, and the main thread with one too. In the sanitizer build the leak
// check at exit scans them all; a runtime that misreads such a block dies there ("Tracer caught
// signal 11") and the program ends by a signal instead of with its code.
TEST_F(ProcessTest, EndingWithThreadsInALibraryLoadedByNameIsClean) {
    expect_ends_with_its_own_code(u"tls-exit 8", 3);
}

// A program returns from main while its threads are still calling into the kernel. The static
// destructors run beside them, so the handle table and the rest of the kernel's process-wide state
// must outlive them: the program ends with its own code, not with a use-after-free.
TEST_F(ProcessTest, EndingWhileThreadsStillUseHandlesIsClean) {
    expect_ends_with_its_own_code(u"busy-exit 4", 4);
}

} // namespace
} // namespace olza::test
