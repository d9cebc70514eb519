// Class ids as text, both ways.

#include "platform/com/com_api.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// StringFromGUID2 counts the terminator in its result: 38 characters of braces, digits and dashes
// plus one zero make the 39 expected here. That terminator also ends the conversion from buffer to
// the returned string.
std::u16string text_of(const GUID& g) {
    char16_t buffer[39];
    EXPECT_EQ(StringFromGUID2(g, buffer, 39), 39);
    return buffer;
}

// Each row is checked in both directions. Data1 to Data3 are numbers, while the eight Data4 bytes
// appear in text order, split 2 and 6 over the last two groups.
TEST(GuidText, KnownIdsAndFieldOrder) {
    struct Case {
        const char16_t* text;
        GUID guid;
    };
    static const Case cases[] = {
        {u"{D3894AC5-0B63-49AA-AE8F-8D06863944BC}",
         {0xD3894AC5, 0x0B63, 0x49AA, {0xAE, 0x8F, 0x8D, 0x06, 0x86, 0x39, 0x44, 0xBC}}},
        {u"{00000000-0000-0000-C000-000000000046}", IID_IUnknown},
        {u"{00000001-0000-0000-C000-000000000046}", IID_IClassFactory},
        {u"{00000000-0000-0000-0000-000000000000}", GUID_NULL},
        {u"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
         {0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + 38));
        EXPECT_EQ(text_of(c.guid), c.text);
        GUID parsed{};
        // ASSERT rather than EXPECT, because comparing parsed after a failed call would only add a
        // second, misleading failure.
        ASSERT_EQ(CLSIDFromString(c.text, &parsed), NOERROR);
        EXPECT_TRUE(parsed == c.guid);
    }
}

TEST(GuidText, LowerCaseDigitsReadAndWriteUpper) {
    // Class ids in registry keys are often written with lower-case digits.
    GUID g{};
    ASSERT_EQ(CLSIDFromString(u"{965b0b85-c998-11d4-8266-00a024f092af}", &g), NOERROR);
    EXPECT_EQ(g.Data1, 0x965B0B85u);
    EXPECT_EQ(g.Data2, 0xC998);
    EXPECT_EQ(g.Data3, 0x11D4);
    EXPECT_EQ(g.Data4[0], 0x82);
    EXPECT_EQ(g.Data4[7], 0xAF);
    EXPECT_EQ(text_of(g), u"{965B0B85-C998-11D4-8266-00A024F092AF}");
}

TEST(GuidText, MalformedTextIsRefused) {
    // Most rows break one rule each. The misplaced dash, the G and the blank keep the full 38
    // characters, so a length check alone would not refuse them.
    static const char16_t* const cases[] = {
        u"",
        u"D3894AC5-0B63-49AA-AE8F-8D06863944BC",    // no braces
        u"{D3894AC5-0B63-49AA-AE8F-8D06863944BC",   // no closing brace
        u"{D3894AC5-0B63-49AA-AE8F-8D06863944BC}x", // trailing text
        u"{D3894AC5-0B63-49AA-AE8F-8D06863944B}",   // a digit short
        u"{D3894AC50B63-49AA-AE8F-8D06863944BC-}",  // dash misplaced
        u"{D3894AC5-0B63-49AA-AE8F-8D06863944BG}",  // not hex
        u"{D3894AC5 0B63-49AA-AE8F-8D06863944BC}",  // blank for a dash
    };
    for (const char16_t* text : cases) {
        SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
        // Starts from a non-zero id, so a parser that cleared or partly filled the output before
        // failing would be noticed.
        GUID g = IID_IUnknown;
        EXPECT_EQ(CLSIDFromString(text, &g), CO_E_CLASSSTRING);
        EXPECT_TRUE(g == IID_IUnknown); // untouched
    }
    GUID g{};
    EXPECT_EQ(CLSIDFromString(nullptr, &g), E_INVALIDARG);

    // One unit short: the text would fit but its terminator would not, and the call reports 0
    // instead of cutting.
    char16_t small[38];
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, small, 38), 0);
}

} // namespace
