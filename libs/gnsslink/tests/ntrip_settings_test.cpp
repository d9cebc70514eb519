/*
 * Checks the NTRIP settings file, both through the load and save of the whole settings and through
 * the single-key INI functions beneath them. The tests write or read the file's raw bytes on the
 * host and call the code under test with the device path, so line ends, order and untouched lines
 * are compared exactly. In the results seen here, a read gives 1 when it found the key and 0 when
 * it used the default, and a write that is refused gives -1.
 */
#include "libs/gnsslink/settings/ini_access.h"
#include "libs/gnsslink/settings/ntrip_settings.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace olza::gnss {
namespace {

class NtripSettingsTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        std::filesystem::create_directories(file().parent_path());
    }
    // The host's view of the file that kPath names on the device; the two must go on pointing at
    // the same file.
    std::filesystem::path file() const { return root() / "Disk" / "olzadata" / "Castlink.cfg"; }
    static constexpr std::u16string_view kPath = kNtripSettingsFile;
};

TEST_F(NtripSettingsTest, MissingFileGivesDefaults) {
    int port = 0;
    EXPECT_EQ(IniGetInt(u"Ntrip", u"Port", 2101, port, kPath), 0);
    EXPECT_EQ(port, 2101);
    NtripSettings s = LoadNtripSettings();
    EXPECT_EQ(s.password, u"");
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.mount_check, 0);
}

TEST_F(NtripSettingsTest, FirstSaveMakesAMissingFolderAndAnyFileIsPrivate) {
    // No folder yet; or a file there before that others could read: the password goes into a
    // private file either way.
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        // Clears what the round before left, so the first save really starts without a folder.
        std::filesystem::remove_all(file().parent_path());
        if (existing) {
            write_host(file(), "[Ntrip]\r\nAddr=caster\r\n");
            // chmod is not subject to the umask, so the file is certain to be readable by others
            // before the save.
            ASSERT_EQ(::chmod(file().c_str(), 0644), 0);
        }
        NtripSettings s;
        s.password = u"secret";
        ASSERT_EQ(SaveNtripSettings(s), 0);
        struct stat st {};
        ASSERT_EQ(::stat(file().c_str(), &st), 0);
        // The mask leaves out the file type bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(LoadNtripSettings().password, u"secret");
    }
}

TEST_F(NtripSettingsTest, FirstSaveWritesTheDocumentedLines) {
    NtripSettings s;
    s.entry = u"LAN";
    s.address = u"127.0.0.1";
    s.port = 2101;
    s.user = u"rover";
    s.password = u"secret";
    s.format = 1;
    s.mount_check = 1;
    s.mount = u"GMSD7";
    ASSERT_EQ(SaveNtripSettings(s), 0);
    // The whole file is compared, so the order of sections and keys and the CRLF line ends are
    // part of the format.
    EXPECT_EQ(read_host(file()),
              "[Modem]\r\nEntry=LAN\r\n[Ntrip]\r\nAddr=127.0.0.1\r\nPort=2101\r\nUser=rover\r\n"
              "Pass=secret\r\nForm=1\r\nMpchk=1\r\nMp=GMSD7\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    NtripSettings back = LoadNtripSettings();
    EXPECT_EQ(back.password, u"secret");
    EXPECT_EQ(back.mount, u"GMSD7");
    EXPECT_EQ(back.mount_check, 1);
    // A second save replaces every line in place and keeps the mode.
    s.password = u"other";
    ASSERT_EQ(SaveNtripSettings(s), 0);
    // Form=1 right behind the new password shows that the line was replaced where it stood, not
    // added at the end.
    EXPECT_NE(read_host(file()).find("Pass=other\r\nForm=1"), std::string::npos);
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(NtripSettingsTest, WritePlacesAndResults) {
    EXPECT_EQ(IniSetString(u"Modem", u"Entry", u"LAN", kPath), 0);
    EXPECT_EQ(read_host(file()), "[Modem]\r\nEntry=LAN\r\n");
    // A missing section is added at the end of the file, after the sections already there.
    EXPECT_EQ(IniSetString(u"Ntrip", u"Addr", u"a", kPath), 0);
    EXPECT_EQ(read_host(file()), "[Modem]\r\nEntry=LAN\r\n[Ntrip]\r\nAddr=a\r\n");
    // Missing in a section followed by another: inserted before the next header; a key of the
    // same name in the later section stays.
    write_host(file(), "[Modem]\r\nEntry=LAN\r\n[Ntrip]\r\nUser=x\r\n");
    EXPECT_EQ(IniSetString(u"Modem", u"User", u"m", kPath), 0);
    EXPECT_EQ(read_host(file()), "[Modem]\r\nEntry=LAN\r\nUser=m\r\n[Ntrip]\r\nUser=x\r\n");
    // The key is there now, so the line is replaced and the result is 1; the lines added above
    // gave 0.
    EXPECT_EQ(IniSetString(u"Ntrip", u"User", u"y", kPath), 1);
    EXPECT_EQ(read_host(file()), "[Modem]\r\nEntry=LAN\r\nUser=m\r\n[Ntrip]\r\nUser=y\r\n");
    // Before a blank line of the section.
    write_host(file(), "[Ntrip]\r\n\n[Modem]\r\n");
    // The added line goes before the blank line, which keeps its bare newline. The result is 1
    // here although the key was missing, so 1 does not by itself mean that a line was replaced.
    EXPECT_EQ(IniSetInt(u"Ntrip", u"Port", 2102, kPath), 1);
    EXPECT_EQ(read_host(file()), "[Ntrip]\r\nPort=2102\r\n\n[Modem]\r\n");
}

TEST_F(NtripSettingsTest, ReadingIsExactAndScoped) {
    // Key names are matched by case, so PORT does not answer for Port, and Pass counts only in its
    // own section. A value begins after the first `=`, so `a=b` stays whole.
    write_host(file(), "[Modem]\r\nPORT=1\r\nPass=modem\r\n[Ntrip]\r\nPORT=7\r\nMp=a=b\r\nForm=x\r\n");
    int port = 0;
    EXPECT_EQ(IniGetInt(u"Ntrip", u"Port", 2101, port, kPath), 0);
    EXPECT_EQ(port, 2101);
    std::u16string text;
    EXPECT_EQ(IniGetString(u"Ntrip", u"Pass", u"", text, kPath), 0);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(IniGetString(u"Ntrip", u"Mp", u"", text, kPath), 1);
    EXPECT_EQ(text, u"a=b");
    int form = 5;
    // A key that is found but holds no number gives 0 with result 1, not the default of 1; the 5
    // set beforehand shows that the output is written.
    EXPECT_EQ(IniGetInt(u"Ntrip", u"Form", 1, form, kPath), 1);
    EXPECT_EQ(form, 0);
}

// The 300-character line has no `=` and must go through a rewrite unsplit, with the keys after it
// still found.
TEST_F(NtripSettingsTest, LongLinesAndLinesAfterThemSurviveARewrite) {
    std::string long_line = std::string(300, 'x') + "\r\n";
    write_host(file(), "[Ntrip]\r\n" + long_line + "Mp=keep\r\nUser=u\r\n");
    std::u16string text;
    EXPECT_EQ(IniGetString(u"Ntrip", u"Mp", u"", text, kPath), 1);
    EXPECT_EQ(text, u"keep");
    EXPECT_EQ(IniSetString(u"Ntrip", u"User", u"v", kPath), 1);
    EXPECT_EQ(read_host(file()), "[Ntrip]\r\n" + long_line + "Mp=keep\r\nUser=v\r\n");
}

TEST_F(NtripSettingsTest, UnsafeValuesAndFailedWritesAreRefused) {
    write_host(file(), "[Ntrip]\r\nUser=u\r\n");
    // A line break in a value would put a second key line into the file, so the write is refused
    // and the file stays as it was. An overlong value is refused too.
    EXPECT_EQ(IniSetString(u"Ntrip", u"User", u"a\r\nPass=evil", kPath), -1);
    EXPECT_EQ(IniSetString(u"Ntrip", u"Mp", std::u16string(300, u'm'), kPath), -1);
    EXPECT_EQ(read_host(file()), "[Ntrip]\r\nUser=u\r\n");
    // With the rename failing, the old content is still whole: the new text reaches the file only
    // through that last step.
    file_ops::inject({FileOp::rename, 1, EIO, 0});
    EXPECT_EQ(IniSetString(u"Ntrip", u"User", u"w", kPath), -1);
    EXPECT_EQ(read_host(file()), "[Ntrip]\r\nUser=u\r\n");
    // Lifted before the next save, so that its -1 comes from the line break in the user name and
    // not from the injected error.
    file_ops::reset();
    NtripSettings s;
    s.user = u"a\nb";
    EXPECT_EQ(SaveNtripSettings(s), -1);
    // No temporary file is left beside it.
    size_t files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(file().parent_path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

// The file holds Shift-JIS while the program uses UTF-16: the two characters become four bytes and
// read back the same.
TEST_F(NtripSettingsTest, ShiftJisValues) {
    EXPECT_EQ(IniSetString(u"Ntrip", u"User", u"測量", kPath), 0);
    EXPECT_EQ(read_host(file()), "[Ntrip]\r\nUser=\x91\xaa\x97\xca\r\n");
    std::u16string text;
    EXPECT_EQ(IniGetString(u"Ntrip", u"User", u"", text, kPath), 1);
    EXPECT_EQ(text, u"測量");
}

} // namespace
} // namespace olza::gnss
