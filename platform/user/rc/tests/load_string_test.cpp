// LoadString's buffer rules on the survey library's string table: the count copied, truncation
// with a terminator, 0 for a missing or empty string, and the read-only pointer for size 0.

#include "resource_test.h"

#include "platform/user/resource.h"

#include <string>

namespace olza::test {
namespace {

using LoadStringTest = ResourceTest;

struct Case {
    UINT id;
    int size;
    int result;
    const char16_t* text; // what the buffer holds afterwards
};

const Case k_cases[] = {
    {1, 16, 2, u"観測"},
    {1, 3, 2, u"観測"},
    {1, 2, 1, u"観"}, // truncated and terminated
    {1, 1, 0, u""},
    {2, 64, 10, u"一行目\n二行目\tタブ"},
    {3, 64, 20, u"He said \"yes\" \\ \"ok\""},
    {4, 64, 0, u""},                    // an empty string reads as a missing one
    {31, 64, 17, u"last of the block"}, // the last of block 2
    {1000, 64, 2, u"遠い"},
    {5, 64, 0, u""},   // missing from a block that exists
    {17, 64, 0, u""},  // missing from the second block
    {500, 64, 0, u""}, // no such block
    {0x10001, 64, 0, u""},
};

TEST_F(LoadStringTest, CopiesTruncatesAndTerminates) {
    Library survey(u"rctest_survey");
    ASSERT_NE(survey.get(), nullptr);
    for (const Case& c : k_cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << ", size " << c.size);
        char16_t buffer[80];
        std::fill(std::begin(buffer), std::end(buffer), u'x');
        EXPECT_EQ(LoadString(survey.get(), c.id, buffer, c.size), c.result);
        EXPECT_EQ(std::u16string(buffer), c.text);
        // Nothing is written past the size given.
        EXPECT_EQ(buffer[c.size], u'x');
    }
}

TEST_F(LoadStringTest, MissingStringsSetTheLastError) {
    Library survey(u"rctest_survey");
    char16_t buffer[8];
    for (UINT id : {5u, 500u}) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(LoadString(survey.get(), id, buffer, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadString(survey.get(), 1, nullptr, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// With size 0 the buffer receives a pointer to the string in the library, which is not
// terminated: the next string of the block follows it.
TEST_F(LoadStringTest, SizeZeroGivesAReadOnlyPointer) {
    Library survey(u"rctest_survey");
    const struct {
        UINT id;
        const char16_t* text;
    } cases[] = {{1, u"観測"}, {2, u"一行目\n二行目\tタブ"}, {31, u"last of the block"}, {1000, u"遠い"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LPCWSTR text = nullptr;
        int length = LoadString(survey.get(), c.id, reinterpret_cast<LPWSTR>(&text), 0);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text, length), c.text);
    }
    LPCWSTR text = nullptr;
    EXPECT_EQ(LoadString(survey.get(), 5, reinterpret_cast<LPWSTR>(&text), 0), 0);
}

} // namespace
} // namespace olza::test
