/*
 * Checks how notices from the instrument become typed records. ImDispatchNotice picks the layout
 * by the message id and passes a code and an untyped record pointer to a callback; the helper
 * `dispatch` casts by that code and keeps copies for the tests. A wrong length gives false and no
 * post, while some notices of the right length are not posted because their bits match no code.
 * The log writer is shared state, so the test that reads warnings installs it and removes it
 * again.
 */
#include "protocols/tswire/link_log.h"
#include "protocols/tswire/link_notices.h"
#include "protocols/tswire/link_units.h"

#include "protocols/tswire/testing/test_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using tslink_test::hex;
using tslink_test::message_of;

namespace {

// One angle report as the instrument sends it, field by field.
const char* const k_angle_report = "64 C0"                    // id 100, notification
                                   " 03 05 34 12"             // value 1, target id 5, value 3
                                   " 01 00 02 56"             // laser on, tilt in range, idle, status 'V'
                                   " 00 00 00 00 00 55"       // no external power, battery 85
                                   " 2F"                      // flag bits 0, 1, 2, 3, 5
                                   " 40 42 0F 00 40 42 0F 00" // HA, VA: 1,000,000 counts each
                                   " 80 84 1E 00 C0 C6 2D 00" // idle HA 2,000,000, idle VA 3,000,000
                                   " 9C FF FF FF 32 00 00 00 00 00 00 00 00 00 00 00" // tilts -100, 50
                                   " 4E 61 BC 00 96 00 00 00"                         // 123.45678 m, 0.0015 m
                                   " D7 00 94 27";                                    // 21.5 and 1013.2

// Has room for each record kind; `code` tells which member was filled, and the others carry no
// result.
struct Posted {
    int code = 0;
    AngleReport angles;
    MeasurementNotice measurement;
    StateNotice state;
    KeyNotice key;
    int text_word = 0;
    int text_code = 0;
    std::string text;
};

// Runs the dispatch and copies out what was posted.
std::vector<Posted> dispatch(const std::string& bytes) {
    std::vector<Posted> out;
    // The record's real type follows from the code alone, so each cast has to match its case.
    // Copying inside the callback means the tests do not depend on how long the record lives.
    ImDispatchNotice(message_of(hex(bytes)), [&](int code, const void* record) {
        Posted p;
        p.code = code;
        switch (code) {
        case kPostAngleReport:
            p.angles = *static_cast<const AngleReport*>(record);
            break;
        case kPostMeasurement:
            p.measurement = *static_cast<const MeasurementNotice*>(record);
            break;
        case kPostState:
            p.state = *static_cast<const StateNotice*>(record);
            break;
        case kPostKey:
            p.key = *static_cast<const KeyNotice*>(record);
            break;
        case kPostText: {
            const auto* t = static_cast<const TextNotice*>(record);
            p.text_word = t->first_word;
            p.text_code = t->code;
            // The copy goes by the given length, so no terminator is needed after the text.
            p.text.assign(t->text, t->text_length);
            break;
        }
        }
        out.push_back(p);
    });
    return out;
}

} // namespace

// The expected values come from three scales. A turn is 4,000,000 counts, so 1,000,000 is a
// quarter turn. Distances are in steps of 0.00001, so 12,345,678 gives 123.45678. The last two
// 16-bit words are tenths: 215 gives 21.5 and 10132 gives 1013.2.
TEST(LinkNotices, AngleReportGoldenBytes) {
    ASSERT_EQ(hex(k_angle_report).size(), 61u);
    auto posted = dispatch(k_angle_report);
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].code, kPostAngleReport);
    const AngleReport& r = posted[0].angles;
    EXPECT_EQ(r.value1, 3);
    EXPECT_EQ(r.value2, 5);
    EXPECT_EQ(r.value3, 0x1234);
    EXPECT_TRUE(r.switch_flag);
    EXPECT_EQ(r.compensator_state, 0);
    EXPECT_EQ(r.instrument_state, 2);
    // The raw status byte 0x56 is translated, not copied.
    EXPECT_EQ(r.status, 0x10000018);
    EXPECT_EQ(r.bytes[4], 0);
    EXPECT_EQ(r.bytes[5], 85);
    EXPECT_EQ(r.raw_flags, 0x2F);
    // The last two flags are crossed: bit 5 fills flags[4] and bit 4 fills flags[5]. 0x2F has bit
    // 5 set and bit 4 clear, hence five true and the last false.
    const bool flags[6] = {true, true, true, true, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.flags[i], flags[i]) << i;
    EXPECT_NEAR(r.ha, M_PI / 2, 1e-12);
    EXPECT_NEAR(r.va, M_PI / 2, 1e-12);
    EXPECT_NEAR(r.idle_ha, M_PI, 1e-12);
    EXPECT_NEAR(r.idle_va, 3 * M_PI / 2, 1e-12);
    EXPECT_NEAR(r.tilt[0], -100 * kAngleUnit, 1e-15);
    EXPECT_NEAR(r.tilt[1], 50 * kAngleUnit, 1e-15);
    EXPECT_NEAR(r.distance[0], 123.45678, 1e-9);
    EXPECT_NEAR(r.distance[1], 0.0015, 1e-12);
    EXPECT_NEAR(r.tenths[0], 21.5, 1e-12);
    EXPECT_NEAR(r.tenths[1], 1013.2, 1e-9);
}

TEST(LinkNotices, AngleReportFlagBitsAndBadVerticalAngles) {
    std::vector<uint8_t> b = hex(k_angle_report);
    // Offset 16 is the flag byte, after 2 header bytes and fields of 4, 4 and 6 bytes.
    b[16] = 0x10; // bit 4: only the last of the six
    AngleReport r;
    ASSERT_TRUE(ImDecodeAngleReport(message_of(b), r));
    EXPECT_EQ(std::vector<bool>(r.flags, r.flags + 6), std::vector<bool>({0, 0, 0, 0, 0, 1}));
    b[16] = 0x20; // bit 5: the fifth
    ASSERT_TRUE(ImDecodeAngleReport(message_of(b), r));
    EXPECT_EQ(std::vector<bool>(r.flags, r.flags + 6), std::vector<bool>({0, 0, 0, 0, 1, 0}));

    // VA and idle VA 4,000,001 counts (just over a turn) become 0 with a warning; HA is reduced.
    const std::vector<uint8_t> over = hex("01 09 3D 00");
    // The angle words follow the flag byte: HA at 17, VA at 21, idle HA at 25, idle VA at 29. Idle
    // HA keeps its good value.
    std::copy(over.begin(), over.end(), b.begin() + 17);
    std::copy(over.begin(), over.end(), b.begin() + 21);
    std::copy(over.begin(), over.end(), b.begin() + 29);
    std::vector<std::string> log;
    // The writer holds a reference to the local `log`, so it must be removed before the test ends.
    // It is installed after the two decodes above, so the list holds just the warnings of the
    // third.
    SetLinkLogWriter([&](std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(ImDecodeAngleReport(message_of(b), r));
    SetLinkLogWriter({});
    EXPECT_EQ(r.va, 0.0);
    EXPECT_EQ(r.idle_va, 0.0);
    // HA wraps from 4,000,001 counts to 1, whereas a vertical angle over a turn is dropped to 0.
    // Neither makes the decode fail.
    EXPECT_NEAR(r.ha, kAngleUnit, 1e-15);
    EXPECT_EQ(log, std::vector<std::string>(
                       {"KLP IM: WARNING: Bad VA Angle", "KLP IM: WARNING: Bad VA Idle Angle"}));
}

TEST(LinkNotices, MalformedLengthsPostNothing) {
    std::vector<uint8_t> b = hex(k_angle_report);
    // Fixed layouts must match to the byte, 61 for the angle report. A text notice carries its own
    // count in the byte before the characters, and the bytes that follow have to agree with it in
    // both directions.
    const struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"angle report one byte short", std::vector<uint8_t>(b.begin(), b.end() - 1)},
        {"angle report one byte long",
         [&] {
             // Works on a copy, since `b` is also the source of the shortened row.
             auto l = b;
             l.push_back(0);
             return l;
         }()},
        {"distance notice short", hex("7B C0 00 00 4E 61 BC")},
        {"state notice long", hex("8C C0 01 60 00")},
        {"key notice short", hex("63 C0 00")},
        {"text longer than announced", hex("62 C0 03 00 00 8C 02 41 42 43")},
        {"text shorter than announced", hex("62 C0 03 00 00 8C 05 41")},
        {"header only", hex("64 C0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The return value and the callback are checked separately, because a caller may rely on
        // either one to know that nothing was delivered.
        bool posted = false;
        EXPECT_FALSE(ImDispatchNotice(message_of(c.bytes), [&](int, const void*) { posted = true; }));
        EXPECT_FALSE(posted);
    }
}

TEST(LinkNotices, MeasurementNotices) {
    // C0 BD F0 FF is -1,000,000 as a signed word and gives -π/2. The angles here keep their sign
    // and are not brought into 0 to one turn.
    auto angles = dispatch("78 C0 00 40 42 0F 00 C0 BD F0 FF 00 00 00 00");
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0].code, kPostMeasurement);
    EXPECT_EQ(angles[0].measurement.kind, 1);
    EXPECT_EQ(angles[0].measurement.result, 0);
    EXPECT_NEAR(angles[0].measurement.angles[0], M_PI / 2, 1e-12);
    EXPECT_NEAR(angles[0].measurement.angles[1], -M_PI / 2, 1e-12);

    // The byte after the status selects the distance mode: 0 gives 1, and 3 in the notice below
    // gives 2.
    auto distance = dispatch("7B C0 00 00 4E 61 BC 00");
    ASSERT_EQ(distance.size(), 1u);
    EXPECT_EQ(distance[0].measurement.kind, 2);
    EXPECT_EQ(distance[0].measurement.distance_mode, 1);
    EXPECT_NEAR(distance[0].measurement.distance, 123.45678, 1e-9);
    EXPECT_EQ(dispatch("7B C0 00 03 4E 61 BC 00")[0].measurement.distance_mode, 2);

    // A failing status does not stop the post: 0x57 arrives translated in `result`, so a receiver
    // has to look there before using the angles.
    auto extra = dispatch("80 C0 57 07 40 42 0F 00 00 00 00 00 00 00 00 00");
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].measurement.kind, 3);
    EXPECT_EQ(extra[0].measurement.extra, 7);
    EXPECT_EQ(extra[0].measurement.result, 0x20000017);
}

// The codes come from bits of 16-bit words sent low byte first. 01 60 is 0x6001: bit 0 gives a =
// 1, and bits 13 and 14 together give b = 4, while bit 14 alone gives 2 and bit 12 gives 1. With
// bit 0 and none of the upper bits, nothing is posted.
TEST(LinkNotices, StateKeyAndTextCodes) {
    struct Case {
        const char* name;
        const char* bytes;
        int code; // 0: nothing posted
        int a;
        int b;
    } cases[] = {
        {"state bits 0, 13, 14", "8C C0 01 60", kPostState, 1, 4},
        {"state bit 1, bit 12", "8C C0 02 10", kPostState, 2, 1},
        {"state bit 3, bit 14", "8C C0 08 40", kPostState, 4, 2},
        {"state bit 0 only", "8C C0 01 00", 0, 0, 0},
        {"key 0x8800", "63 C0 00 88", kPostKey, 1, 0},
        {"key 0x0800", "63 C0 00 08", kPostKey, 2, 0},
        {"key 0x1000", "63 C0 00 10", kPostKey, 4, 0},
        {"key 0", "63 C0 00 00", 0, 0, 0},
        {"text 0x8C00", "62 C0 03 00 00 8C 05 48 65 6C 6C 6F", kPostText, 1, 0},
        {"text 0x0800", "62 C0 03 00 00 08 00", kPostText, 2, 0},
        {"text word 0", "62 C0 03 00 00 00 00", 0, 0, 0},
        {"camera id on the instrument", "65 C0 00 00", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto posted = dispatch(c.bytes);
        // These notices have the right length but carry no code to report, so the expected outcome
        // is silence.
        if (c.code == 0) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].code, c.code);
        if (c.code == kPostState) {
            EXPECT_EQ(posted[0].state.code_a, c.a);
            EXPECT_EQ(posted[0].state.code_b, c.b);
        } else if (c.code == kPostKey) {
            EXPECT_EQ(posted[0].key.code, c.a);
        } else {
            EXPECT_EQ(posted[0].text_code, c.a);
            EXPECT_EQ(posted[0].text_word, 3);
        }
    }
    // After the first word 03 00 and the code word 00 8C, the byte 05 announces five characters,
    // 48 65 6C 6C 6F.
    EXPECT_EQ(dispatch("62 C0 03 00 00 8C 05 48 65 6C 6C 6F")[0].text, "Hello");
}
