/*
 * Checks how reply status bytes become result codes, how result codes, link errors and version
 * words become texts, and how messages become trace lines. Most tests run a table of cases through
 * one free function, with SCOPED_TRACE naming the failing row. The link log has one process-wide
 * writer, so tests that look at the log hold a LogCapture for just the span they measure.
 */
#include "protocols/tswire/link_log.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_trace.h"

#include "protocols/tswire/testing/test_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tslink_test::hex;
using tslink_test::message_of;

namespace {

// Collects the link log while a test runs.
class LogCapture {
public:
    LogCapture() {
        // The writer captures this, so the capture must stay at one address for as long as it is
        // installed.
        SetLinkLogWriter([this](std::string_view line) { lines.emplace_back(line); });
    }
    // An empty writer turns logging off again, so no later line is written into a destroyed
    // vector.
    ~LogCapture() { SetLinkLogWriter({}); }
    std::vector<std::string> lines;
};

} // namespace

// Expected values are full 32-bit results. Bytes with no meaning of their own, such as ']' and
// 0xFF, share 0x20000016 and are logged.
TEST(LinkStatus, StatusBytesMapToResults) {
    struct Case {
        uint8_t status;
        uint32_t result;
        bool logged;
    } cases[] = {
        {0, 0, false},
        {'O', 0x10000020, false},
        {'R', 0x2000001E, false},
        {'S', 0x10000004, false},
        {'T', 0x2000001C, false},
        {'V', 0x10000018, false},
        {'W', 0x20000017, false},
        {'X', 0x20000019, true},
        {'Y', 0x20000015, true},
        {'Z', 0x20000014, false},
        {'[', 19, false},
        {'\\', 0x20000012, false},
        {'^', 0x20000011, false},
        {'_', 0x20000010, false},
        {'`', 0x2000000F, false},
        {'a', 0x2000000E, false},
        {'b', 0x2000000D, false},
        {'c', 0x2000000C, false},
        {']', 0x20000016, true},
        {0xFF, 0x20000016, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // A fresh capture for each row keeps the lines of one status from being counted against
        // the next.
        LogCapture log;
        EXPECT_EQ(static_cast<uint32_t>(StatusToResult(c.status)), c.result);
        if (c.logged) {
            // ASSERT rather than EXPECT, because lines[0] must not be read when nothing was
            // logged.
            ASSERT_EQ(log.lines.size(), 2u);
            EXPECT_EQ(log.lines[0], "SERIOUS COMMAND FAILURE DETECTED:");
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
    EXPECT_FALSE(ImIsError(StatusToResult('['))); // 19 is a success
    EXPECT_FALSE(ImIsError(0x10000020));
    EXPECT_TRUE(ImIsError(0x2000001E));
    // The tested codes starting with hex digit 2 are errors; 0x10000020, 0x30000000 and the small
    // value 19 are not.
    EXPECT_FALSE(ImIsError(0x30000000));
}

TEST(LinkStatus, UnknownStatusTextsOfBothTables) {
    EXPECT_STREQ(ImStatusText(0x20000016).Chars(), "INST: Unknown Status");
    EXPECT_STREQ(ImStatusText(0x10000021).Chars(), "Unknown Error");
    EXPECT_STREQ(ImStatusText(19).Chars(), "INST: TS_EVENT_FOLLOWS");
    EXPECT_STREQ(ImStatusText(0x20000001).Chars(), "DRV:  Nimbra disconnected");
    // HRESULT is signed, so codes with the top bit set are written as unsigned literals and cast.
    // The next code has that bit clear, a success, and still has a text.
    EXPECT_STREQ(LinkErrorText(static_cast<HRESULT>(0x80040309u)).Chars(), "E_FI_NOT_REGISTERED");
    EXPECT_STREQ(LinkErrorText(static_cast<HRESULT>(0x00040601)).Chars(), "S_MESSAGE_COULD_NOT_BE_DELIVERED");
    EXPECT_STREQ(LinkErrorText(static_cast<HRESULT>(0x80040999u)).Chars(), "Unrecognised error code");
}

TEST(LinkStatus, VersionWordsBecomeTexts) {
    // The top byte is a character and the other three are decimal numbers: 0x52 is 'R', then 01,
    // 02, 03 give "R1.2.3".
    EXPECT_STREQ(VersionText(0x52010203u).Chars(), "R1.2.3");
    EXPECT_STREQ(VersionText(0x56FF000Au).Chars(), "V255.0.10");
    EXPECT_STREQ(VersionText(0x00010203u).Chars(), "1.2.3"); // a zero character adds nothing
    // All bits set yields the empty text, not 255.255.255 behind a character.
    EXPECT_EQ(VersionText(0xFFFFFFFFu).Length(), 0);
}

// Masking depends on both code and direction. The A0 reply is hidden from its fourth byte and the
// A1 request from its third, while the opposite directions are shown whole. The number of bytes
// stays visible.
TEST(LinkTrace, HexOfEveryByteWithTheAuthenticationMasked) {
    struct Case {
        const char* name;
        const char* bytes;
        bool received;
        const char* line;
    } cases[] = {
        {"request", "99 40 01 03 02 01", false, "KLP Tx [ 99 40 01 03 02 01 ]"},
        {"reply", "AD 80 00", true, "KLP Rx [ AD 80 00 ]"},
        {"empty", "", false, "KLP Tx [ ]"},
        {"challenge read request", "A0 40 64 00", false, "KLP Tx [ A0 40 64 00 ]"},
        {"challenge in the reply", "A0 80 00 78 56 34 12", true, "KLP Rx [ A0 80 00 ** ** ** ** ]"},
        {"answer", "A1 40 EF BE AD DE", false, "KLP Tx [ A1 40 ** ** ** ** ]"},
        {"answer's reply", "A1 80 00", true, "KLP Rx [ A1 80 00 ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImTraceLine(message_of(hex(c.bytes)), c.received), c.line);
    }
}

TEST(LinkTrace, WrittenOnlyWhileLoggingIsOn) {
    const LinkMessage m = message_of(hex("5B 40"));
    ImTraceMessage(m, false); // no writer: nothing happens
    LogCapture log;
    ImTraceMessage(m, false);
    // A single line proves that the earlier call, made without a writer, was dropped rather than
    // kept for later.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "KLP Tx [ 5B 40 ]");
}
