// Snapshot files on the device: "Snapshot.cfg" written by the INI rules, the image folder with a
// stale "Dir" cleared, the direct save's name and "Inp" stepped, a copy never overwriting.

#include "libs/tslinkT/screens/snapshot_files.h"
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include <string>

namespace tscore_test {
namespace {

std::string file_bytes(const char16_t* path) {
    HANDLE h = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string out(4096, '\0');
    DWORD got = 0;
    ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &got, nullptr);
    CloseHandle(h);
    out.resize(got);
    return out;
}

void touch(const char16_t* path) {
    HANDLE h = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(h, "x", 1, &put, nullptr);
    CloseHandle(h);
}

using SnapshotFiles = CoreTest;

TEST_F(SnapshotFiles, ChoicesAreKeptByTheIniRules) {
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    EXPECT_EQ(ReadSnapshotChoice().sel, 0); // defaults without a file
    WriteSnapshotSel(1);
    WriteSnapshotInp(u"A010");
    WriteSnapshotSel(0);
    EXPECT_EQ(file_bytes(u"\\Disk\\olzadata\\Snapshot.cfg"), "[File]\r\nSel=0\r\nInp=A010\r\n");
    const SnapshotChoice c = ReadSnapshotChoice();
    EXPECT_EQ(c.sel, 0);
    EXPECT_EQ(c.inp, u"A010");
    EXPECT_EQ(c.dir, u"");
}

// A line without any character (one that begins with a zero byte) ends the section for a write,
// as a blank line does: the entry goes in before it.
TEST_F(SnapshotFiles, ALineWithoutCharactersEndsTheSection) {
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    const std::string before = std::string("[File]\r\nSel=1\r\n\0\r\nInp=A\r\n", 25);
    HANDLE h = CreateFile(kSnapshotCfg.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(h, before.data(), static_cast<DWORD>(before.size()), &put, nullptr);
    CloseHandle(h);
    WriteSnapshotDir(u"\\Disk\\card");
    EXPECT_EQ(file_bytes(u"\\Disk\\olzadata\\Snapshot.cfg"),
              std::string("[File]\r\nSel=1\r\nDir=\\Disk\\card\r\n\0\r\nInp=A\r\n", 41));
}

TEST_F(SnapshotFiles, ImageFolderAndAStaleChoice) {
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    bool failed = true;
    EXPECT_EQ(ImageFolder(u"Genba1", &failed), u"\\Disk\\olzadata\\images\\Genba1");
    EXPECT_FALSE(failed);
    EXPECT_NE(GetFileAttributes(u"\\Disk\\olzadata\\images\\Genba1"), INVALID_FILE_ATTRIBUTES);
    // A site name cannot lead out of the images folder.
    EXPECT_EQ(ImageFolder(u"..", &failed), u"\\Disk\\olzadata\\images\\__");
    // A chosen folder that was removed (a card taken out) is cleared and the default used.
    CreateDirectory(u"\\Disk\\card", nullptr);
    WriteSnapshotDir(u"\\Disk\\card");
    EXPECT_EQ(ImageFolder(u"Genba1", &failed), u"\\Disk\\card");
    RemoveDirectory(u"\\Disk\\card");
    EXPECT_EQ(ImageFolder(u"Genba1", &failed), u"\\Disk\\olzadata\\images\\Genba1");
    EXPECT_EQ(ReadSnapshotChoice().dir, u"");
}

TEST_F(SnapshotFiles, DirectSaveNamesAndFreePaths) {
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    const SYSTEMTIME t{2024, 1, 2, 2, 3, 4, 5, 0};
    EXPECT_EQ(DirectSaveFileName(u"Genba1", AppNaming{}, t), u"Genba1_20240102030405.jpg");
    WriteSnapshotSel(1);
    WriteSnapshotInp(u"A009");
    EXPECT_EQ(DirectSaveFileName(u"Genba1", AppNaming{}, t), u"Genba1_A009.jpg");
    EXPECT_EQ(ReadSnapshotChoice().inp, u"A010");

    CreateDirectory(u"\\Disk\\pics", nullptr);
    EXPECT_EQ(FreeImagePath(u"\\Disk\\pics\\a.jpg"), u"\\Disk\\pics\\a.jpg");
    touch(u"\\Disk\\pics\\a.jpg");
    EXPECT_EQ(FreeImagePath(u"\\Disk\\pics\\a.jpg"), u"\\Disk\\pics\\a (2).jpg");
    touch(u"\\Disk\\pics\\a (2).jpg");
    EXPECT_EQ(FreeImagePath(u"\\Disk\\pics\\a.jpg"), u"\\Disk\\pics\\a (3).jpg");
}

} // namespace
} // namespace tscore_test
