// The package installer stand-in: what it writes, what it refuses, and that a power cut at any
// point of an install leaves, once the device has started again, the old version or the new one.
#include "platform/device/package_install.h"

#include "platform/device/tests/stored_cabinet.h"
#include "platform/files/device_root.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/debug.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/power_cut.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace olza {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>; // path under the program folder, bytes

constexpr char16_t kCommand[] = u"/noaskdest \"\\Windows\\AppMgr\\Install\\olza+ for QRV.CAB\"";

const Files kOld = {
    {"olza.ver", "Version 1.3.10.0\r\n"},
    {"olza", "old main program"},
    {"libtslink.so", "old link library"},
    {"cadcmd/libmapplug.so", "old plug-in"},
};

const Files kNew = {
    {"olza.ver", "Version 1.3.11.0\r\n"},
    {"olza", "new main program, longer than the old one"},
    {"libtslink.so", "new"},
    {"cadcmd/libmapplug.so", "new plug-in"},
    {"libnumboard.so", "a file the old version did not have"},
};

// A package may bring a folder of its own beside the program folder, with a file in it.
constexpr char kOwnFolder[] = "\\Disk\\Program Files\\olzaplug";
const std::pair<std::string, std::string> kOwnFile = {"libplug.so", "a plug-in in a folder of its own"};

std::string setup_description(bool own_folder = false) {
    std::string text = "[Application]\r\nName=olza+ for QRV Ver.1.3.11.0\r\n"
                       "[Folders]\r\n\\Disk\\Program Files\\olza\r\n\\Disk\\Program Files\\olza\\cadcmd\r\n";
    if (own_folder)
        text += std::string(kOwnFolder) + "\r\n";
    text += "[Files]\r\n";
    for (const auto& [path, bytes] : kNew) {
        auto slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "" : "\\" + path.substr(0, slash);
        text += path.substr(slash + 1) + "=\\Disk\\Program Files\\olza" + folder + "\r\n";
    }
    if (own_folder)
        text += kOwnFile.first + "=" + kOwnFolder + "\r\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> package_members(bool own_folder = false) {
    std::vector<std::pair<std::string, std::string>> members = {
        {"olza.setup", setup_description(own_folder)}};
    for (const auto& [path, bytes] : kNew)
        members.emplace_back(path.substr(path.rfind('/') + 1), bytes);
    if (own_folder)
        members.push_back(kOwnFile);
    return members;
}

class PackageInstall : public testkit::DeviceTest {
protected:
    testkit::DeviceOptions device_options() const override { return {.private_program_folder = true}; }

    void SetUp() override {
        DeviceTest::SetUp();
        // Writable, as on the collector the desktop installer reaches.
        fs::create_directories(program());
        mount(program_folder_device_path(), program(), false);
        for (const auto& [path, bytes] : kOld)
            write_host(program() / path, bytes);
        put_package(test::stored_cabinet(package_members()));
    }

    void TearDown() override {
        set_debug_sink({});
        DeviceTest::TearDown();
    }

    fs::path program() const { return root() / "Disk" / "Program Files" / "olza"; }

    void put_package(const std::vector<uint8_t>& cab) {
        write_host(root() / "Windows" / "AppMgr" / "Install" / "olza+ for QRV.CAB",
                   std::string(cab.begin(), cab.end()));
    }

    // Every file of the program folder, the platform's hidden ones too.
    Files program_files() const {
        Files files;
        for (const auto& e : fs::recursive_directory_iterator(program()))
            if (e.is_regular_file())
                files[e.path().lexically_relative(program()).generic_string()] = read_host(e.path());
        return files;
    }

    bool marked() const { return fs::exists(root() / ".olza-install"); }

    // Installs under a power cut, then starts the device again in every state a cut can leave:
    // the start settles it without a mark left, and files() finds the old files or the new ones
    // (each in some state); the new ones once the install has returned, as the desktop then says
    // the transfer is done.
    void after_each_cut_state(const Files& old_files, const Files& new_files,
                              const std::function<Files()>& files) {
        testkit::PowerCut cut(root());
        cut.call([] { EXPECT_TRUE(install_package(kCommand)); });
        size_t old_states = 0, new_states = 0;
        cut.each_state([&](const testkit::PowerCut::Cut& at) {
            SCOPED_TRACE(testing::Message() << "cut after " << at.changes << " changes, keeping " << at.kept);
            EXPECT_TRUE(finish_package_install());
            const Files now = files();
            old_states += now == old_files;
            new_states += now == new_files;
            EXPECT_TRUE(now == old_files || now == new_files);
            if (at.returned == 1) {
                EXPECT_TRUE(now == new_files) << "the install returned before its files were on the disk";
            }
            EXPECT_FALSE(marked());
        });
        EXPECT_GT(old_states, 0u);
        EXPECT_GT(new_states, 0u);
    }

    // Every file beside and in the program folder, by path under "\Disk\Program Files".
    Files program_files_folder() const {
        const fs::path all = program().parent_path();
        Files files;
        for (const auto& e : fs::recursive_directory_iterator(all))
            if (e.is_regular_file())
                files[e.path().lexically_relative(all).generic_string()] = read_host(e.path());
        return files;
    }
};

// The program folder's files as program_files_folder() lists them, with those given.
Files in_program_folder(const Files& program, std::initializer_list<Files::value_type> beside = {}) {
    Files files(beside);
    for (const auto& [path, bytes] : program)
        files["olza/" + path] = bytes;
    return files;
}

TEST_F(PackageInstall, InstallsEveryFileTheDescriptionNames) {
    ASSERT_TRUE(install_package(kCommand));
    EXPECT_EQ(program_files(), kNew);
    EXPECT_FALSE(marked());
}

// A write that failed half-way left the files before it new and the rest old.
TEST_F(PackageInstall, AFailedInstallLeavesTheOldVersionWhole) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& program)> arrange;
    } cases[] = {
        {"a file marked read-only",
         [](const fs::path& p) { fs::permissions(p / "olza", fs::perms::owner_read); }},
        {"a folder in a file's place",
         [](const fs::path& p) {
             fs::remove(p / "libtslink.so");
             fs::create_directories(p / "libtslink.so");
         }},
        {"a full disk at the fourth write",
         [](const fs::path&) {
             file_ops::inject({FileOp::write, 4, ENOSPC});
         }},
        {"a short write",
         [](const fs::path&) {
             file_ops::inject({FileOp::write, 3, EIO, 2});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(program());
        for (const auto& [path, bytes] : kOld)
            write_host(program() / path, bytes);
        c.arrange(program());
        Files before = program_files();
        EXPECT_FALSE(install_package(kCommand));
        file_ops::reset();
        EXPECT_EQ(program_files(), before);
        EXPECT_FALSE(marked());
        fs::permissions(program() / "olza", fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(PackageInstall, APowerCutLeavesTheOldVersionOrTheNewOneAfterTheNextStart) {
    after_each_cut_state(kOld, kNew, [this] { return program_files(); });
}

// A package with a folder of its own: every state a cut leaves holds, after the next start, the
// old version or the new one with its folder.
TEST_F(PackageInstall, APowerCutKeepsTheFolderAPackageMadeWithItsFiles) {
    put_package(test::stored_cabinet(package_members(true)));
    after_each_cut_state(in_program_folder(kOld),
                         in_program_folder(kNew, {{"olzaplug/" + kOwnFile.first, kOwnFile.second}}),
                         [this] { return program_files_folder(); });
}

// A mark naming a file whose folder is gone (left by an earlier version, or the folder removed
// since): the start moves every other file, says which one it could not, and leaves no mark, so
// the next install goes through.
TEST_F(PackageInstall, AStartFinishesAMarkedInstallWhoseFolderIsGone) {
    write_host(root() / ".olza-install", "olza-install 1\nswitching\n"
                                         "\\Disk\\Program Files\\olza\\olza.ver\n"
                                         "\\Disk\\Program Files\\olzaplug\\libplug.so\n"
                                         "\\Disk\\Program Files\\olza\\cadcmd\\libmapplug.so\n");
    write_host(program() / ".olza-aside-install-0", "Version 1.3.11.0\r\n");
    write_host(program() / "cadcmd" / ".olza-aside-install-2", "new plug-in");
    std::u16string said;
    set_debug_sink([&](std::u16string_view text) { said += text; });
    std::vector<std::u16string> left_out;
    EXPECT_TRUE(finish_package_install(&left_out));
    EXPECT_EQ(left_out, std::vector<std::u16string>{u"\\Disk\\Program Files\\olzaplug\\libplug.so"});
    EXPECT_EQ(said,
              u"wceload: \\Disk\\Program Files\\olzaplug\\libplug.so: not installed: its folder is gone\n");
    Files moved = kOld;
    moved["olza.ver"] = "Version 1.3.11.0\r\n";
    moved["cadcmd/libmapplug.so"] = "new plug-in";
    EXPECT_EQ(program_files(), moved);
    EXPECT_FALSE(marked());
    EXPECT_TRUE(install_package(kCommand));
    EXPECT_EQ(program_files(), kNew);
}

// The mark and the files aside as a cut install leaves them, written out by hand.
TEST_F(PackageInstall, TheNextStartSettlesAMarkedInstall) {
    struct Case {
        const char* state;
        Files after;
    } cases[] = {
        {"staging", kOld},
        {"switching",
         {{"olza.ver", "Version 1.3.11.0\r\n"},
          {"olza", "new"},
          {"libtslink.so", "old link library"},
          {"cadcmd/libmapplug.so", "new plug-in"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        fs::remove_all(program());
        for (const auto& [path, bytes] : kOld)
            write_host(program() / path, bytes);
        write_host(root() / ".olza-install", std::string("olza-install 1\n") + c.state +
                                                 "\n\\Disk\\Program Files\\olza\\olza.ver\n"
                                                 "\\Disk\\Program Files\\olza\\OLZA\n"
                                                 "\\Disk\\Program Files\\olza\\cadcmd\\libmapplug.so\n");
        // Staging: all three wait aside. Switching: the first was moved already.
        if (c.after == kOld)
            write_host(program() / ".olza-aside-install-0", "Version 1.3.11.0\r\n");
        else
            write_host(program() / "olza.ver", "Version 1.3.11.0\r\n");
        write_host(program() / ".olza-aside-install-1", "new");
        write_host(program() / "cadcmd" / ".olza-aside-install-2", "new plug-in");
        EXPECT_TRUE(finish_package_install());
        EXPECT_EQ(program_files(), c.after);
        EXPECT_FALSE(marked());
    }
}

// A package whose member entries named the same bytes over and over asked for gigabytes.
TEST_F(PackageInstall, ARefusedPackageSaysWhyAndWritesNothing) {
    auto members = package_members();
    auto cab = test::stored_cabinet(members);
    // The second entry (after the description's, 16 bytes and "olza.setup") names all the data.
    size_t all = 0;
    for (const auto& m : members)
        all += m.second.size();
    const size_t entry = 44 + 16 + members[0].first.size() + 1;
    ASSERT_LT(all, 65536u);
    cab[entry] = static_cast<uint8_t>(all), cab[entry + 1] = static_cast<uint8_t>(all >> 8);
    cab[entry + 4] = cab[entry + 5] = 0;
    put_package(cab);
    std::u16string said;
    set_debug_sink([&](std::u16string_view text) { said += text; });
    EXPECT_FALSE(install_package(kCommand));
    EXPECT_EQ(said, u"wceload: \\Windows\\AppMgr\\Install\\olza+ for QRV.CAB: the package is refused: "
                    u"the members add up to more than the cabinet holds\n");
    EXPECT_EQ(program_files(), kOld);
}

} // namespace
} // namespace olza
