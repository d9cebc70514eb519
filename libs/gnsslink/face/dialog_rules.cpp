/*
 * Holds the decisions and texts of the dialogs apart from their windows, with no state kept
 * between calls. Typed heights pass through ReadHeight, and HeightText turns them back into text.
 * The caster functions choose a mount point and word the client's results, with WithCode placing
 * the result code so that it stays on one line. The phone job functions map a kind of job and its
 * step to a title, a step range, a bar position and a closing message.
 */
#include "libs/gnsslink/face/dialog_rules.h"

#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/user/beep.h"

#include <algorithm>

namespace olza::gnss {

// An index outside 0 to 3 takes the nearest range instead of reading past the table: 7 gives {0,
// 99} and -1 gives {0, 90}.
MaskRange MaskRangeOf(int which) {
    static constexpr MaskRange kRanges[4] = {{0, 90}, {0, 99}, {4, 32}, {0, 99}};
    return kRanges[std::clamp(which, 0, 3)];
}

// The view is copied because _wtoi needs a terminated string. Text without a number reads as 0 and
// is then limited: for index 2 an empty text gives 4 and "40" gives 32.
int LimitMask(int which, std::u16string_view text) {
    const std::u16string z(text);
    const MaskRange r = MaskRangeOf(which);
    return std::clamp(_wtoi(z.c_str()), r.low, r.high);
}

// Dashes, as OffsetText writes them, hold no number, so _wtof reads them as 0. Calc_marrtn then
// works on the value in place.
double ReadHeight(std::u16string_view text) {
    const std::u16string z(text);
    double value = _wtof(z.c_str());
    Calc_marrtn(3, 1, &value);
    return value;
}

double LimitPhaseHeight(double h) {
    return std::clamp(h, 0.0, 8.0);
}

std::u16string HeightText(double h) {
    return olza::format(u"%.3f", h);
}

// With phase 1.5 and offset 0.1 the text is "1.400". Without an offset there is no separate bottom
// height to show, hence the dashes.
std::u16string BottomHeightText(double phase, double offset) {
    return offset > 0 ? HeightText(phase - offset) : u"--- ";
}

std::u16string OffsetText(double offset) {
    return offset > 0 ? HeightText(offset) : u"--- ";
}

// The tests go from strongest to weakest: a fixed mount point wins, then provider 0, then a
// service other than 0. Those two treat every format except 0 alike, so provider 0 with format 3
// gives JVR30. Only the last switch can return no value.
std::optional<std::u16string> ChooseMountPoint(int provider, int service, int format, int fixed,
                                               std::u16string_view stored) {
    if (fixed != 0)
        return std::u16string(stored);
    if (provider == 0)
        return format == 0 ? u"JVR23" : u"JVR30";
    if (service != 0)
        return format == 0 ? u"RRS_RTCM23" : u"RRS_RTCM30";
    switch (format) {
    case 0:
        return u"VRS_RTCM23";
    case 1:
        return u"VRS_RTCM30";
    case 2:
        return u"VRS_CMR";
    case 3:
        return u"VRS_CMR_PLUS";
    default:
        return std::nullopt;
    }
}

namespace {

// The message box breaks its lines at 33 columns (a half-width character one, any other two;
// "、" and "。" one where two would pass the 32nd): the columns the text's last line takes there.
int LastLineColumns(std::u16string_view text) {
    constexpr int kLine = 33;
    int column = 0;
    for (char16_t c : text) {
        const bool half = c <= 0x7F || (c >= 0xFF61 && c <= 0xFF9F);
        // A "、" at column 31 would reach 33, past the 32nd, so it counts one and ends at 32.
        // Another full-width character there counts two and just fills the line.
        const int width = half ? 1 : (c == u'、' || c == u'。') && column + 2 > kLine - 1 ? 1 : 2;
        // A character that does not fit starts the next line, so the count restarts and ends up
        // describing the last line only.
        if (column + width > kLine)
            column = 0;
        column += width;
    }
    return column;
}

// The message and its result code "[n]": the code on a line of its own where the message's last
// line cannot hold it whole, so the box never breaks the line inside the brackets.
std::u16string WithCode(std::u16string_view message, int r) {
    const std::u16string code = olza::format(u"[%d]", r);
    // The parameter error text takes 32 columns, and "[-1]" would make 36, so the code goes on a
    // new line. "現在接続中です。" takes 16, and with "[-3]" it stays on one line at 20.
    const bool fits = LastLineColumns(message) + static_cast<int>(code.size()) <= 33;
    return std::u16string(message) + (fits ? u"" : u"\n") + code;
}

} // namespace

std::u16string CasterMessage(CasterCall call, int r) {
    switch (call) {
    case CasterCall::SetParam:
        return WithCode(u"パラメータエラーが発生しました。", r);
    case CasterCall::Connect:
        switch (r) {
        case -1:
            return WithCode(u"カード端末が存在しません。", r);
        case -2:
            return WithCode(u"電話番号が登録されていません。", r);
        case -3:
            return WithCode(u"現在接続中です。", r);
        case -4:
            return WithCode(u"接続設定が登録されていません。", r);
        case -29:
            return WithCode(u"通信規制中です。", r);
        default:
            return WithCode(u"接続エラーが発生しました。", r);
        }
    case CasterCall::MountPoint:
        return WithCode(
            r == -1 ? u"マウントポイントが存在しません。" : u"マウントポイントエラーが発生しました。", r);
    case CasterCall::Login:
        return WithCode(
            r == -1 ? u"ユーザーIDまたはパスワードが違います。" : u"ログインエラーが発生しました。", r);
    case CasterCall::Disconnect:
        // Success is the one outcome worded without a code. A result not listed here still shows
        // its number through the default text.
        switch (r) {
        case 0:
            return u"正常に切断完了しました。";
        case -1:
            return WithCode(u"切断に失敗しました。", r);
        case -2:
            return WithCode(u"現在切断されています。", r);
        default:
            return WithCode(u"切断エラーが発生しました。", r);
        }
    }
    return u"";
}

const char16_t* PhoneJobTitle(int kind) {
    switch (kind) {
    case 1:
        return u"基準局データ転送中";
    case 2:
        return u"接続中";
    case 3:
        return u"切断中";
    default:
        return nullptr;
    }
}

// Connecting and disconnecting both start at 145 and differ only in their last step. An unknown
// kind gives 0 here and in PhoneJobLastStep.
int PhoneJobFirstStep(int kind) {
    return kind == 1 ? 193 : kind == 2 || kind == 3 ? 145 : 0;
}

int PhoneJobLastStep(int kind) {
    return kind == 1 ? 211 : kind == 2 ? 166 : kind == 3 ? 178 : 0;
}

// The step must match a mark exactly, because step numbers do not rise with progress: for kind 1,
// step 212 stands at 20 while step 211 stands at 100. Kinds 2 and 3 share a table that reaches 100
// at the last step of each, 166 and 178. A step without a mark, or an unknown kind, gives -1.
int PhoneJobBar(int kind, int step) {
    struct Mark {
        int step, bar;
    };
    static constexpr Mark kModem[] = {{146, 10}, {148, 20}, {152, 30}, {167, 30},  {150, 40},
                                      {160, 50}, {168, 50}, {172, 50}, {153, 60},  {162, 60},
                                      {155, 70}, {164, 70}, {170, 70}, {174, 70},  {157, 80},
                                      {158, 80}, {159, 90}, {176, 90}, {166, 100}, {178, 100}};
    static constexpr Mark kBase[] = {{194, 10}, {212, 20}, {214, 30}, {221, 30}, {216, 40}, {223, 40},
                                     {218, 50}, {219, 50}, {220, 50}, {225, 50}, {197, 60}, {199, 60},
                                     {201, 70}, {203, 80}, {205, 80}, {207, 90}, {209, 90}, {211, 100}};
    const auto find = [step](const auto& table) {
        for (const Mark& m : table)
            if (m.step == step)
                return m.bar;
        return -1;
    };
    if (kind == 1)
        return find(kBase);
    if (kind == 2 || kind == 3)
        return find(kModem);
    return -1;
}

// Any kind other than 1 and 2 gets the hang-up texts, whereas PhoneJobTitle returns null for an
// unknown kind. The closing number is different for each of the six outcomes.
PhoneJobOutcome PhoneJobEnd(int kind, bool ok) {
    switch (kind) {
    case 1:
        return ok ? PhoneJobOutcome{u"転送を完了しました。\n[OK]ボタンを押して、移動局の観測に移って下さい。",
                                    u"転送完了", MB_ICONINFORMATION, 201}
                  : PhoneJobOutcome{u"転送を中止しました。", u"転送中止", MB_ICONSTOP, 202};
    case 2:
        return ok ? PhoneJobOutcome{u"電話が繋がりました。", u"完了", 0, 101}
                  : PhoneJobOutcome{u"電話が繋がりませんでした。\n通信状況を確認ください。", u"エラー",
                                    MB_ICONSTOP, 102};
    default:
        return ok ? PhoneJobOutcome{u"通話を切断しました。", u"完了", 0, 103}
                  : PhoneJobOutcome{u"通話を切断できませんでした。\n通信状況を確認ください。", u"エラー",
                                    MB_ICONSTOP, 104};
    }
}

} // namespace olza::gnss
