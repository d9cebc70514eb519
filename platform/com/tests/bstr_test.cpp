// BSTR layout: the byte length before the text, a null after it.

#include "platform/com/bstr.h"
#include "platform/com/com_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads the four bytes before the text directly, so the layout is checked without relying on
// SysStringLen.
uint32_t prefix_of(BSTR s) {
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const uint8_t*>(s) - 4, 4);
    return bytes;
}

TEST(Bstr, LengthPrefixAndTerminator) {
    struct Case {
        const char* what;
        std::u16string text;
        bool counted; // SysAllocStringLen with the full length, else SysAllocString
        UINT length;
    };
    // The last two rows contrast the functions: the counted one keeps both nulls of its four
    // characters, while the other cuts "ab", null, "cd" to length 2.
    const Case cases[] = {
        {"empty", u"", false, 0},
        {"ascii", u"COM1:", false, 5},
        {"japanese", u"器械高", false, 3},
        {"empty, counted", u"", true, 0},
        {"embedded nulls, counted", std::u16string(u"a\0b\0", 4), true, 4},
        {"stops at the first null", std::u16string(u"ab\0cd", 5), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BSTR s = c.counted ? SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()))
                           : SysAllocString(c.text.c_str());
        // Holds for the empty rows too: empty text gives a real BSTR, not null.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SysStringLen(s), c.length);
        EXPECT_EQ(prefix_of(s), c.length * 2);
        EXPECT_EQ(s[c.length], u'\0');
        // Built with an explicit length, so characters after an embedded null are compared as
        // well.
        EXPECT_EQ(std::u16string(s, c.length), c.text.substr(0, c.length));
        SysFreeString(s);
    }
}

TEST(Bstr, NullsAndUninitialisedText) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    BSTR blank = SysAllocStringLen(nullptr, 6);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 6u);
    // Runs to 6 inclusive, since blank[6] is the terminator after the six zeroed characters.
    for (UINT i = 0; i <= 6; ++i)
        EXPECT_EQ(blank[i], u'\0') << i;
    SysFreeString(blank);

    // A length whose byte count does not fit the prefix is refused rather than wrapped.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
}

TEST(TaskMemory, AllocatesAndFrees) {
    void* p = CoTaskMemAlloc(64);
    ASSERT_NE(p, nullptr);
    // Writes to all 64 bytes, so a block that is too small can show up under a memory checker.
    std::memset(p, 0xAB, 64);
    CoTaskMemFree(p);
    // Freeing null has to be harmless.
    CoTaskMemFree(nullptr);
}

} // namespace
