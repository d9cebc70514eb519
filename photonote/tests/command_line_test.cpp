// The program's command line as the link library writes it: which lines start the window, and
// which are refused with which message.

#include "photonote/command_line.h"
#include "photonote/resource.h"

#include "platform/core/utf.h"
#include "platform/files/file_system.h"
#include "platform/testkit/device_test.h"

#include <fstream>

namespace {

class CommandLineTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The folder has to exist before the streams open, as they create files but no folders.
        // Nothing makes \Disk\gone, which a case below needs to be missing.
        std::filesystem::create_directories(root() / "Disk" / "images");
        std::ofstream(root() / "Disk" / "images" / "a_1.jpg") << "picture";
        std::ofstream(root() / "Disk" / "images" / "ro.jpg") << "old memo";
        // The attribute goes on after the content is written. A failure stops the test here, since
        // a writable ro.jpg could not show the read-only refusal.
        ASSERT_TRUE(SetFileAttributes(u"\\Disk\\images\\ro.jpg", FILE_ATTRIBUTE_READONLY));
    }
};

TEST_F(CommandLineTest, PathsAcceptedOrRefusedWithTheirMessage) {
    struct Case {
        const char16_t* line;
        bool accepted;
        // 0 goes with accepted lines and also with blank ones or an empty quoted path, which are
        // refused without a message.
        int message;
        // Null leaves both paths uncompared, as in each refusal that has a message; an empty
        // string demands that they come back empty.
        const char16_t* background;
        const char16_t* save;
    };
    // The bad save paths are, in order, a bare file name, one in a missing folder, one that treats
    // a_1.jpg as a folder, and a folder itself. An existing read-only file has its own message.
    const Case cases[] = {
        {u"", false, 0, u"", u""},
        {u"   ", false, 0, u"", u""},
        {u"\"\"", false, 0, u"", u""},
        {u" \"\\Disk\\images\\a_1.jpg\" \"\\Disk\\images\\a(memo)_1.jpg\" ", true, 0,
         u"\\Disk\\images\\a_1.jpg", u"\\Disk\\images\\a(memo)_1.jpg"},
        // One path: annotated in place.
        {u"\"\\Disk\\images\\a_1.jpg\"", true, 0, u"\\Disk\\images\\a_1.jpg", u"\\Disk\\images\\a_1.jpg"},
        {u"\"\\Disk\\images\\none.jpg\" \"\\Disk\\images\\m.jpg\"", false, IDS_NO_BACKGROUND, nullptr,
         nullptr},
        {u"\"\\Disk\\images\" \"\\Disk\\images\\m.jpg\"", false, IDS_NO_BACKGROUND, nullptr, nullptr},
        {u"\"\\Disk\\images\\a_1.jpg\" \"memo.jpg\"", false, IDS_BAD_SAVE_PATH, nullptr, nullptr},
        {u"\"\\Disk\\images\\a_1.jpg\" \"\\Disk\\gone\\m.jpg\"", false, IDS_BAD_SAVE_PATH, nullptr, nullptr},
        {u"\"\\Disk\\images\\a_1.jpg\" \"\\Disk\\images\\a_1.jpg\\m.jpg\"", false, IDS_BAD_SAVE_PATH, nullptr,
         nullptr},
        {u"\"\\Disk\\images\\a_1.jpg\" \"\\Disk\\images\"", false, IDS_BAD_SAVE_PATH, nullptr, nullptr},
        {u"\"\\Disk\\images\\a_1.jpg\" \"\\Disk\\images\\ro.jpg\"", false, IDS_SAVE_READ_ONLY, nullptr,
         nullptr},
        // A new file in the root folder.
        {u"\"\\Disk\\images\\a_1.jpg\" \"\\m.jpg\"", true, 0, u"\\Disk\\images\\a_1.jpg", u"\\m.jpg"},
    };
    for (const Case& c : cases) {
        // One loop runs all the lines, so a failure has to name its own.
        SCOPED_TRACE(olza::to_utf8(c.line));
        const memotool::CommandLine got = memotool::check_command_line(c.line);
        EXPECT_EQ(got.accepted, c.accepted);
        EXPECT_EQ(got.message, c.message);
        if (c.background) {
            EXPECT_EQ(got.background, c.background);
            EXPECT_EQ(got.save, c.save);
        }
    }
}

} // namespace
