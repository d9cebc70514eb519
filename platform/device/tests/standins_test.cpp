// The soft-reset program and the control-panel stand-ins record requests and answer as a device
// without those features.

#include "platform/device/standins.h"

#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <string>

namespace olza::test {
namespace {

// The request log and the soft-reset mark are shared by the whole process, so both are reset
// around each test.
class StandinTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device_requests_reset_for_tests();
    }
    void TearDown() override {
        device_requests_reset_for_tests();
        DeviceTest::TearDown();
    }

    // Starts a program as the suite does and returns its exit code.
    static DWORD start(const char16_t* image, const char16_t* arguments) {
        // CreateProcess takes a writable command line, so the constant text is copied first.
        std::u16string command_line = arguments;
        PROCESS_INFORMATION pi{};
        EXPECT_TRUE(CreateProcess(image, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  nullptr, &pi));
        // A timeout of 0 only asks: the program must already have ended when CreateProcess
        // returns. The exit code read below is then final.
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0) << "a stand-in has ended at once";
        // A value no test expects, so a failed GetExitCodeProcess shows up as a wrong code.
        DWORD code = 1234;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return code;
    }
};

TEST_F(StandinTest, ProgramsRecordWhatWasAsked) {
    using Kind = DeviceRequest::Kind;
    struct Case {
        const char16_t* image;
        const char16_t* arguments;
        Kind kind;
    };
    // The first two cases start the same program in different letter case; only the arguments
    // decide between a soft reset and a plain utility request.
    const Case cases[] = {
        {u"\\Windows\\unittool.exe", u"-softreset -noprompt", Kind::SoftReset},
        {u"\\windows\\UNITTOOL.EXE", u"-version", Kind::DeviceUtility},
        {u"\\windows\\control.exe", u"", Kind::ControlPanel},
        {u"\\Windows\\ctlpnl.exe", u" \\Windows\\bthpnl.cpl,0", Kind::BluetoothManager},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments, c.arguments + std::char_traits<char16_t>::length(c.arguments)));
        // Also takes back the soft-reset mark; otherwise the first case would leave it set and the
        // check at the end of the second would fail.
        device_requests_reset_for_tests();
        EXPECT_EQ(start(c.image, c.arguments), 0u);
        auto log = device_request_log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].kind, c.kind);
        EXPECT_EQ(log[0].detail, c.arguments);
        EXPECT_EQ(soft_reset_requested(), c.kind == Kind::SoftReset);
    }
}

// The installer takes the package it is named, a cabinet made with gcab, and puts its members
// where the package's setup description says; a missing or damaged package installs nothing.
TEST_F(StandinTest, PackageInstallerInstallsWhatTheDescriptionLists) {
    // The shell's "command -v" fails when the tool is absent, and the test is then skipped instead
    // of failing.
    if (std::system("command -v gcab >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gcab (Debian package gcab) is not installed";
    std::filesystem::path work = outside() / "pkg";
    std::filesystem::create_directories(work);
    // Each ofstream is a temporary, closed at the end of its statement, so the contents are on
    // disk before gcab reads them.
    std::ofstream(work / "olza.setup", std::ios::binary)
        << "[Application]\r\nName=x\r\n[Folders]\r\n\\Apps\r\n\\Apps\\sub\r\n[Files]\r\n"
           "a.ver=\\Apps\r\nb.dat=\\Apps\\sub\r\n";
    std::ofstream(work / "a.ver", std::ios::binary) << "Version 9\r\n";
    std::ofstream(work / "b.dat", std::ios::binary) << "bytes";
    std::filesystem::create_directories(root() / "Windows");
    // -n stores the members without their folders, so the names in the cabinet match "a.ver" and
    // "b.dat" in the description. The quotes keep paths with spaces whole.
    std::string cmd = "gcab -c -n '" + (root() / "Windows" / "p.CAB").string() + "' '" +
                      (work / "olza.setup").string() + "' '" + (work / "a.ver").string() + "' '" +
                      (work / "b.dat").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    device_requests_reset_for_tests();
    // Started by bare name here and by full path further down; both must reach the installer.
    EXPECT_EQ(start(u"wceload", u"/noaskdest \"\\Windows\\p.CAB\""), 0u);
    EXPECT_EQ(read_host(root() / "Apps" / "a.ver"), "Version 9\r\n");
    EXPECT_EQ(read_host(root() / "Apps" / "sub" / "b.dat"), "bytes");
    auto log = device_request_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, DeviceRequest::Kind::PackageInstaller);
    EXPECT_EQ(log[0].detail, u"/noaskdest \"\\Windows\\p.CAB\"");

    // No such package, no path, a package that is no cabinet: nothing installed, exit code 1.
    std::filesystem::remove_all(root() / "Apps");
    // Begins with the four letters of a cabinet's signature, so a check of the signature alone
    // would not turn it away.
    write_host(root() / "Windows" / "bad.CAB", "MSCF but not really");
    for (const char16_t* args :
         {u"/noaskdest \"\\Windows\\none.CAB\"", u"/noaskdest", u"/noaskdest \"\\Windows\\bad.CAB\""})
        EXPECT_EQ(start(u"\\Windows\\wceload.exe", args), 1u);
    // The folder was removed before the loop, so finding it now would mean a refused package had
    // installed something.
    EXPECT_FALSE(std::filesystem::exists(root() / "Apps"));
}

TEST_F(StandinTest, ControlPanelAppletsAreFoundByNameAndOpeningIsRecorded) {
    HMODULE cpl = LoadLibrary(u"cplmain.cpl");
    ASSERT_NE(cpl, nullptr);
    using Applet = LONG (*)(HWND, UINT, LPARAM, LPARAM);
    auto applet = reinterpret_cast<Applet>(GetProcAddress(cpl, "CPlApplet"));
    ASSERT_NE(applet, nullptr);
    // CPL_INIT comes before the other messages and answers nonzero for success, whereas
    // CPL_NEWINQUIRE and CPL_DBLCLK answer 0.
    EXPECT_NE(applet(nullptr, CPL_INIT, 0, 0), 0);
    LONG count = applet(nullptr, CPL_GETCOUNT, 0, 0);
    ASSERT_EQ(count, 3);

    // As callers do: find "volume & sounds" without regard to case, then open it.
    const std::u16string wanted = u"volume & sounds";
    LONG found = -1;
    std::u16string names;
    for (LONG i = 0; i < count; ++i) {
        NEWCPLINFO info{};
        // The size is filled in before the call, as the structure's first field tells the applet
        // which layout it gets.
        info.dwSize = sizeof(info);
        ASSERT_EQ(applet(nullptr, CPL_NEWINQUIRE, i, reinterpret_cast<LPARAM>(&info)), 0);
        std::u16string name = info.szName;
        names += name + u";";
        std::u16string lower;
        // Lowers only A to Z, so "Volume & Sounds" becomes "volume & sounds" with the space and
        // the ampersand unchanged.
        for (char16_t ch : name)
            lower += (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch + 32) : ch;
        if (lower == wanted)
            found = i;
    }
    EXPECT_EQ(names, u"Power;Volume & Sounds;Keyboard;");
    ASSERT_EQ(found, 1);
    // With 3 applets the valid indexes are 0 to 2, so 3 is the first one that must be refused.
    NEWCPLINFO none{};
    EXPECT_NE(applet(nullptr, CPL_NEWINQUIRE, 3, reinterpret_cast<LPARAM>(&none)), 0);

    EXPECT_EQ(applet(nullptr, CPL_DBLCLK, found, 0), 0);
    auto log = device_request_log();
    // One entry in all: loading, counting and inquiring record nothing, only the opening does.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, DeviceRequest::Kind::Applet);
    EXPECT_EQ(log[0].detail, u"Volume & Sounds");
    EXPECT_FALSE(soft_reset_requested());
    FreeLibrary(cpl);
}

} // namespace
} // namespace olza::test
