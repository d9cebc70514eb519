// Form files against bytes written out by hand: import of the first 256 bytes with trailing
// blanks and line ends removed, export cut at 255 bytes on a whole character.

#include "programs/handover/form_file.h"
#include "programs/handover/output_items.h"

#include "platform/files/file_ops.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace olza::handover {
namespace {

namespace fs = std::filesystem;

class FormFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("handover-frm-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& bytes) {
        const fs::path p = dir_ / "form.frm";
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(FormFile, ImportsCodesWithCrLf) {
    const auto text = ImportFormFile(Write("3,2,1\r\n"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, u"3,2,1");
    EXPECT_EQ(ReadForm(*text).codes, (std::vector<int>{3, 2, 1}));
}

TEST_F(FormFile, MissingFileChangesNothing) {
    EXPECT_FALSE(ImportFormFile(dir_ / "none.frm"));
}

TEST(FormFileBytes, Import) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"0,1,2,3,4,", u"0,1,2,3,4,"},
        {"7,8,\t \r\n\r\n", u"7,8,"},
        {"1,\x81\x40", u"1,"},              // a trailing ideographic blank
        {"\x8d\x80,5,", u"項,5,"},          // double-byte text reads as a character
        {std::string("2,\0,9,", 6), u"2,"}, // a zero byte ends the text
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormFromFileBytes(c.bytes), c.text);

    // Only the first 256 bytes count: a 300-byte file gives 255 characters at most.
    EXPECT_EQ(FormFromFileBytes(std::string(300, '9')), std::u16string(255, u'9'));
}

TEST_F(FormFile, ExportCutsAt255BytesOnAWholeCharacter) {
    const fs::path p = dir_ / "out.frm";
    ASSERT_TRUE(ExportFormFile(p, u"0,1,2,3,4,"));
    EXPECT_EQ(Read(p), "0,1,2,3,4,");

    ASSERT_TRUE(ExportFormFile(p, std::u16string(300, u'1')));
    EXPECT_EQ(Read(p), std::string(255, '1'));

    // 254 bytes, then a double-byte character that would end at 256: it is left out.
    ASSERT_TRUE(ExportFormFile(p, std::u16string(254, u'1') + u"項"));
    EXPECT_EQ(Read(p), std::string(254, '1'));
    ASSERT_TRUE(ExportFormFile(p, std::u16string(253, u'1') + u"項"));
    EXPECT_EQ(Read(p), std::string(253, '1') + "\x8d\x80");

    // An existing file is truncated.
    ASSERT_TRUE(ExportFormFile(p, u"5,"));
    EXPECT_EQ(Read(p), "5,");
    EXPECT_FALSE(ExportFormFile(dir_ / "no-such-dir" / "x.frm", u"5,"));
}

TEST_F(FormFile, AFailedExportLeavesTheOldFileAndAFifoIsNotRead) {
    const fs::path p = dir_ / "out.frm";
    ASSERT_TRUE(ExportFormFile(p, u"1,2,"));
    file_ops::inject({FileOp::write, 1, ENOSPC, 1});
    EXPECT_FALSE(ExportFormFile(p, u"3,4,5,"));
    file_ops::reset();
    EXPECT_EQ(Read(p), "1,2,");
    file_ops::inject({FileOp::write, 1, ENOSPC, 0});
    EXPECT_FALSE(ExportFormFile(dir_ / "full.frm", u"3,"));
    file_ops::reset();
    EXPECT_FALSE(fs::exists(dir_ / "full.frm")) << "no empty file is left";
    const fs::path fifo = dir_ / "fifo.frm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ImportFormFile(fifo));
}

} // namespace
} // namespace olza::handover
