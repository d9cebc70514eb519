// Mask limits, antenna heights, the caster's mount point and messages, phone-job progress.

#include "libs/gnsslink/face/dialog_rules.h"
#include "libs/gnsslink/face/recv_texts.h"

#include "libs/formkit/message_box_layout.h"

#include "platform/user/beep.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::gnss {
namespace {

// Checks the rule functions behind the dialogs as plain calls, without opening a window, largely
// through tables of input and expected result. The receiver texts turn raw answers and option
// bytes into display rows, while the dialog rules hold typed values to their ranges and choose
// mount points, messages and progress. Heights pass through a chain: ReadHeight parses and rounds,
// LimitPhaseHeight holds the sum with the offset to its range, and HeightText or BottomHeightText
// formats the result.
TEST(ReceiverTexts, VersionPowerMemory) {
    EXPECT_EQ(VersionText(u"312"), u"3.12");
    EXPECT_EQ(VersionText(u"1000"), u"10.00");
    EXPECT_EQ(VersionText(u"abc"), u"0.00");
    EXPECT_EQ(PowerText(u"87"), u"87%");
    EXPECT_EQ(PowerText(u""), u"0%");
    EXPECT_EQ(MemoryText(4096, 25), u"3072 / 4096 KB");
    EXPECT_EQ(MemoryText(4096, 100), u"0 / 4096 KB");
    EXPECT_EQ(MemoryText(0, 25), u"なし");
    // A total near the 32-bit limit does not overflow; a percentage out of range is held.
    EXPECT_EQ(MemoryText(2000000000, 50), u"1000000000 / 2000000000 KB");
    EXPECT_EQ(MemoryText(4096, 150), u"0 / 4096 KB");
    EXPECT_EQ(MemoryText(4096, -20), u"4096 / 4096 KB");
}

TEST(ReceiverTexts, OptionRows) {
    // The highest bytes set below are 52 and 19, so 53 and 20 bytes are just enough for the test's
    // own writes.
    std::vector<uint8_t> options(53, 0), extended(20, 0);
    options[46] = 0x20; // CMR not fitted
    auto rows = OptionRows(options, extended);
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[1], (OptionRow{u"RTK観測", u"[未搭載]"}));
    EXPECT_EQ(rows[2].second, u"[無し]");
    EXPECT_EQ(rows[7].second, u"[無し]");
    EXPECT_EQ(rows[4].second, u"[無し]");
    EXPECT_EQ(rows[15].second, u"[未搭載]");

    options[25] = 1; // [1.0] output only: byte 25 equal to 1 is neither bit 1 nor bit 2
    rows = OptionRows(options, extended);
    EXPECT_EQ(rows[8], (OptionRow{u"RTCM出力Version", u"[1.0]"}));
    EXPECT_EQ(rows[4].second, u"[無し]");

    options = std::vector<uint8_t>(53, 0);
    options[46] = 0x88; // OTF, GLONASS
    options[50] = 0x44; // CMR+, 2.2
    options[52] = 0x10; // VRS
    options[25] = 0x06; // 3.0 and 2.3
    options[47] = 0x06; // 2.1 in and out
    options[22] = 1;
    options[23] = 1;
    options[12] = 2;
    options[49] = 0x10;
    // Byte 12 holds bits 31 to 24 of the word and byte 13 bits 23 to 16, so 0x20, bit 5 of byte
    // 13, is bit 16 + 5 = 21.
    extended[12 + 1] = 0x20; // bit 21 of the big-endian word at 12
    extended[16 + 3] = 0x01;
    rows = OptionRows(options, extended);
    EXPECT_EQ(rows[1], (OptionRow{u"RTK初期化方法", u"[RTK-OTF]"}));
    EXPECT_EQ(rows[2].second, u"[CMR+][CMR][VRS]");
    EXPECT_EQ(rows[3].second, u"有り");
    EXPECT_EQ(rows[4].second, u"[3.0][2.3][2.2][2.1][1.0]");
    EXPECT_EQ(rows[8].second, u"[3.0][2.3][2.2][2.1]");
    EXPECT_EQ(rows[11].second, u"[搭載]");
    EXPECT_EQ(rows[14].second, u"[搭載]");
    EXPECT_EQ(rows[15].second, u"[搭載]");
    EXPECT_EQ(rows[16].second, u"[搭載]");
    // A short answer reads as zeros past its end.
    rows = OptionRows(std::span<const uint8_t>(options.data(), 20), {});
    // The options are cut to 20 bytes and the extended bytes are left out altogether. Row 16 was
    // fitted in the full answer just before, so the change comes from the missing bytes.
    EXPECT_EQ(rows[16].second, u"[未搭載]");
}

TEST(DialogRules, MaskLimits) {
    // Elevation (0) is capped at 90 and the satellite count (2) is held to 4 to 32, with
    // unreadable text giving the lower limit. The other two read an empty text as 0, and 99 passes
    // for the last.
    const struct {
        int which;
        std::u16string text;
        int value;
    } cases[] = {{0, u"95", 90}, {0, u"15", 15}, {1, u"", 0}, {2, u"3", 4},
                 {2, u"33", 32}, {2, u"x", 4},   {3, u"", 0}, {3, u"99", 99}};
    for (const auto& c : cases)
        EXPECT_EQ(LimitMask(c.which, c.text), c.value) << c.which;
}

TEST(DialogRules, AntennaHeights) {
    EXPECT_DOUBLE_EQ(ReadHeight(u"1.5"), 1.5);
    // The dashes that OffsetText and BottomHeightText show for a missing value read back as zero.
    EXPECT_DOUBLE_EQ(ReadHeight(u"--- "), 0.0);
    EXPECT_DOUBLE_EQ(ReadHeight(u"1.23456"), 1.235);
    // 1.5 + 0.0649 = 1.5649, which three decimals show as 1.565.
    EXPECT_EQ(HeightText(LimitPhaseHeight(ReadHeight(u"1.5") + 0.0649)), u"1.565");
    // 9 + 0.065 = 9.065 is cut to 8. The bottom height is then derived from the limited value, 8 -
    // 0.065 = 7.935, not from the 9 typed, so the two stay consistent.
    const double limited = LimitPhaseHeight(ReadHeight(u"9") + 0.065);
    EXPECT_EQ(HeightText(limited), u"8.000");
    EXPECT_EQ(BottomHeightText(limited, 0.065), u"7.935");
    EXPECT_EQ(HeightText(LimitPhaseHeight(12)), u"8.000");
    EXPECT_EQ(HeightText(LimitPhaseHeight(-1)), u"0.000");
    // An offset of zero gives dashes even though 2.345 is a usable phase height.
    EXPECT_EQ(BottomHeightText(2.345, 0), u"--- ");
    EXPECT_EQ(OffsetText(0), u"--- ");
    EXPECT_EQ(OffsetText(0.0649), u"0.065");
}

TEST(DialogRules, MountPoints) {
    // Provider 0 goes by the format alone: 0 gives JVR23, and the others tried give JVR30. For the
    // other providers service 1 selects the RRS names and service 0 the VRS names, with the format
    // picking the ending. A non-zero fixed flag takes the stored name instead.
    const struct {
        int provider, service, format, fixed;
        std::u16string want;
    } cases[] = {{0, 1, 0, 0, u"JVR23"},      {0, 0, 2, 0, u"JVR30"},      {0, 1, 3, 0, u"JVR30"},
                 {1, 1, 0, 0, u"RRS_RTCM23"}, {2, 1, 2, 0, u"RRS_RTCM30"}, {1, 0, 0, 0, u"VRS_RTCM23"},
                 {1, 0, 1, 0, u"VRS_RTCM30"}, {1, 0, 2, 0, u"VRS_CMR"},    {1, 0, 3, 0, u"VRS_CMR_PLUS"},
                 {1, 0, 3, 1, u"MINE"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMountPoint(c.provider, c.service, c.format, c.fixed, u"MINE"), c.want);
    // A fixed but empty name comes back as it is, while an unknown format gives no value at all.
    // Callers have to tell these two results apart.
    EXPECT_EQ(ChooseMountPoint(0, 0, 0, 1, u""), u"");
    EXPECT_EQ(ChooseMountPoint(1, 0, 7, 0, u"MINE"), std::nullopt);
}

// The box breaks its lines at 33 columns: a code the message's last line cannot hold whole goes
// on a line of its own, never split at its brackets.
TEST(DialogRules, CasterMessages) {
    // With a full-width character counted as two columns, 13 of them and [-1] take 26 + 4 = 30 and
    // stay on one line, while 15 take 30 + 4 = 34 and push the code down. A message of 19 wraps by
    // itself, and its short last line has room for the code.
    const struct {
        CasterCall call;
        int r;
        std::u16string text;
    } cases[] = {{CasterCall::SetParam, -5, u"パラメータエラーが発生しました。\n[-5]"},
                 {CasterCall::Connect, -1, u"カード端末が存在しません。[-1]"},
                 {CasterCall::Connect, -2, u"電話番号が登録されていません。\n[-2]"},
                 {CasterCall::Connect, -29, u"通信規制中です。[-29]"},
                 {CasterCall::Connect, 7, u"接続エラーが発生しました。[7]"},
                 {CasterCall::MountPoint, -1, u"マウントポイントが存在しません。\n[-1]"},
                 {CasterCall::MountPoint, -9, u"マウントポイントエラーが発生しました。[-9]"},
                 {CasterCall::Login, -1, u"ユーザーIDまたはパスワードが違います。[-1]"},
                 {CasterCall::Login, -2, u"ログインエラーが発生しました。\n[-2]"},
                 {CasterCall::Login, -10, u"ログインエラーが発生しました。\n[-10]"},
                 {CasterCall::Disconnect, 0, u"正常に切断完了しました。"},
                 {CasterCall::Disconnect, -2, u"現在切断されています。[-2]"},
                 {CasterCall::Disconnect, -8, u"切断エラーが発生しました。[-8]"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CasterMessage(c.call, c.r), c.text) << c.r;
        // As the box breaks it: the code whole on one line.
        const std::u16string broken = formkit::break_message_lines(c.text);
        const auto open = broken.find(u'[');
        // The successful disconnect carries no code, so there is no bracket to check.
        if (open != std::u16string::npos) {
            EXPECT_EQ(broken.find(u'\n', open), std::u16string::npos) << c.r;
        }
    }
}

TEST(DialogRules, PhoneJobProgress) {
    // A result of -1 means the step does not move the bar for that kind: 146 gives 10 for kind 2
    // but nothing for kinds 0 and 1. Step numbers do not follow progress either, as kind 1 stands
    // at 50 for 218 to 220 and at 100 for 211.
    const struct {
        int kind, step, bar;
    } cases[] = {{2, 146, 10}, {2, 152, 30}, {3, 167, 30}, {2, 147, -1},  {3, 178, 100}, {2, 166, 100},
                 {1, 218, 50}, {1, 219, 50}, {1, 220, 50}, {1, 211, 100}, {1, 146, -1},  {0, 146, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PhoneJobBar(c.kind, c.step), c.bar) << c.kind << "/" << c.step;
    EXPECT_EQ(PhoneJobFirstStep(1), 193);
    EXPECT_EQ(PhoneJobFirstStep(3), 145);
    EXPECT_EQ(PhoneJobLastStep(3), 178);
    EXPECT_EQ(std::u16string(PhoneJobTitle(2)), u"接続中");
}

TEST(DialogRules, PhoneJobOutcomes) {
    // Each failure's notification is one above its kind's success, and an icon of 0 means the box
    // gets no icon style.
    const struct {
        int kind;
        bool ok;
        std::u16string title;
        unsigned icon;
        int notification;
    } cases[] = {{1, true, u"転送完了", MB_ICONINFORMATION, 201},
                 {1, false, u"転送中止", MB_ICONSTOP, 202},
                 {2, true, u"完了", 0, 101},
                 {2, false, u"エラー", MB_ICONSTOP, 102},
                 {3, true, u"完了", 0, 103},
                 {3, false, u"エラー", MB_ICONSTOP, 104}};
    for (const auto& c : cases) {
        const PhoneJobOutcome o = PhoneJobEnd(c.kind, c.ok);
        EXPECT_EQ(o.title, c.title);
        EXPECT_EQ(o.icon, c.icon);
        EXPECT_EQ(o.notification, c.notification);
    }
    EXPECT_EQ(std::u16string(PhoneJobEnd(2, true).text), u"電話が繋がりました。");
}

} // namespace
} // namespace olza::gnss
