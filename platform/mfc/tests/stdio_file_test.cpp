/*
 * Checks how CStdioFile turns UTF-16 text into code page 932 bytes and back, and how it treats
 * line ends in text and binary mode. The tests work on one file, lines.txt, from two sides:
 * CStdioFile opens it by its device path, while read_host and write_host reach the same file under
 * root(). A test that writes through CStdioFile closes it by leaving a scope before it looks at
 * the bytes.
 */
#include "platform/mfc/stdio_file.h"

#include "platform/mfc/tests/print.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using olza::testkit::DeviceTest;

class CStdioFileTest : public DeviceTest {
protected:
    std::vector<std::u16string> read_lines(UINT flags) {
        CStdioFile f(u"\\lines.txt", CFile::modeRead | flags);
        std::vector<std::u16string> lines;
        // Starts non-empty so that even an empty file shows ReadString clearing the text when it
        // fails.
        CString line(u"stale");
        while (f.ReadString(line))
            lines.emplace_back(line.GetString());
        EXPECT_TRUE(line.IsEmpty()); // the end empties the text
        return lines;
    }
};

TEST_F(CStdioFileTest, TextModeWritesCodePage932WithCrLf) {
    {
        CStdioFile f(u"\\lines.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(u"点1\n");
        f.WriteString(u"[Ntrip]\nPort=2101");
        f.WriteString(u"\n");
    }
    // 点 is 0x93 0x5F in code page 932.
    EXPECT_EQ(read_host(root() / "lines.txt"), "\x93\x5F"
                                               "1\r\n[Ntrip]\r\nPort=2101\r\n");
}

TEST_F(CStdioFileTest, BinaryModeWritesBytesAsTheyAre) {
    {
        CStdioFile f(u"\\lines.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        f.WriteString(u"a\nｱ\r\n");
    }
    // The half-width ｱ is the one byte 0xB1 in code page 932: binary mode still converts
    // characters and leaves only the line ends alone.
    EXPECT_EQ(read_host(root() / "lines.txt"), "a\n\xB1\r\n");
}

TEST_F(CStdioFileTest, ReadStringSplitsLines) {
    struct Row {
        const char* what;
        const char* bytes;
        UINT flags;
        std::vector<std::u16string> lines;
    } rows[] = {
        {"text mode", "abc\r\n\x83\x65\r\n\r\nlast", CFile::typeText, {u"abc", u"テ", u"", u"last"}},
        {"text mode is the default", "a\r\nb\n", 0, {u"a", u"b"}},
        {"lone CR stays", "a\rb\r\n", 0, {u"a\rb"}},
        {"binary mode keeps CR", "a\r\nb\n", CFile::typeBinary, {u"a\r", u"b"}},
        {"empty file", "", 0, {}},
        {"line across the read-ahead block", nullptr, 0, {}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::string bytes;
        if (r.bytes) {
            bytes = r.bytes;
        } else {
            // The CR is at offset 4094 and the LF at 4095, so the second line begins exactly at
            // offset 4096.
            bytes = std::string(4094, 'x') + "\r\nyz\r\n";
            r.lines = {std::u16string(4094, u'x'), u"yz"};
        }
        write_host(root() / "lines.txt", bytes);
        EXPECT_EQ(read_lines(r.flags), r.lines);
    }
}

TEST_F(CStdioFileTest, ReadStringIntoABufferKeepsTheLineEndAndSplitsLongLines) {
    // The last line holds a lead byte without its second byte: it must not swallow the line end.
    write_host(root() / "lines.txt", "abcdef\r\n\x83\x65\x83\x58\x83\x67\n\x83\nz");
    CStdioFile f(u"\\lines.txt", CFile::modeRead);
    char16_t buf[4];
    std::vector<std::u16string> parts;
    // Four units hold three characters and the terminator, so "abcdef" and its line end come as
    // "abc", "def" and "\n". The limit counts characters, not bytes: テスト takes six bytes and still
    // fits in one part.
    while (f.ReadString(buf, 4) != nullptr)
        parts.emplace_back(buf);
    std::vector<std::u16string> expected = {u"abc", u"def", u"\n", u"テスト", u"\n", u"\uFFFD\n", u"z"};
    EXPECT_EQ(parts, expected);
}

TEST_F(CStdioFileTest, ReadsWritesAndSeeksMix) {
    write_host(root() / "lines.txt", "one\r\ntwo\r\nthree\r\n");
    CStdioFile f(u"\\lines.txt", CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, u"one");
    EXPECT_EQ(f.GetPosition(), 5u); // the read-ahead is not counted
    char raw[3];
    // The raw read goes on at offset 5, where the line ended, not where the read-ahead stopped.
    EXPECT_EQ(f.Read(raw, 3), 3u);
    EXPECT_EQ(std::string(raw, 3), "two");
    f.Seek(0, CFile::begin);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, u"one");
    // In text mode this becomes the five bytes "TWO\r\n", which exactly cover "two\r\n" at offsets
    // 5 to 9 and leave "three" whole.
    f.WriteString(u"TWO\n"); // lands right after the line read
    f.SeekToBegin();
    std::vector<std::u16string> lines;
    while (f.ReadString(line))
        lines.emplace_back(line.GetString());
    std::vector<std::u16string> expected = {u"one", u"TWO", u"three"};
    EXPECT_EQ(lines, expected);
}

} // namespace
