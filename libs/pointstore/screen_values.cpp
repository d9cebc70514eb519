/*
 * Reads and writes the settings the store's screens share, and words the error boxes for entries
 * the store did not take. Flags of the common program travel as decimal text: common_flag parses
 * what set_common_flag formats. The explain functions show only what has not been told already, so
 * a user gets one box per failure.
 */
#include "libs/pointstore/screen_values.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "platform/mfc/wnd.h"

#include <string>

namespace olza::pointstore {
namespace {

constexpr int kCommonProgram = 99999;
constexpr const WCHAR* kPointWriteFailed = u"座標データを保存できませんでした。";
constexpr const WCHAR* kSetWriteFailed = u"野帳データを保存できませんでした。";

bool valid_number(int number) {
    return number >= 1 && number <= 99999;
}

void error_box(CWnd& screen, const WCHAR* text) {
    ::TMessageBox(screen.GetSafeHwnd(), text, u"エラー", MB_ICONSTOP);
}

} // namespace

int setting(const WCHAR* name) {
    return GetIntJkn(name);
}

// Parsing stops at the first character that is no digit, so "-12a" gives -12, while "a12", "-" and
// an empty text give the fallback.
int common_flag(const WCHAR* name, int fallback) {
    WCHAR text[260] = {};
    if (GetAppJkn(kCommonProgram, name, text) != 0 || text[0] == 0)
        return fallback;
    int value = 0;
    bool negative = false;
    const WCHAR* p = text;
    if (*p == u'-') {
        negative = true;
        ++p;
    }
    if (*p < u'0' || *p > u'9')
        return fallback;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (*p - u'0');
        // Keeps the next step inside int: from 99999999 it reaches 999999999 at most.
        if (value > 99999999)
            return fallback;
    }
    return negative ? -value : value;
}

void set_common_flag(const WCHAR* name, int value) {
    std::string digits = std::to_string(value);
    std::u16string text(digits.begin(), digits.end());
    SetAppJkn(kCommonProgram, name, text.c_str());
}

void explain_refused_set(CWnd& screen, int station, int backsight, int sighted) {
    // Stays silent when a number is out of range or the book is at its limit.
    if (valid_number(station) && valid_number(backsight) && valid_number(sighted) &&
        JYaGetCnt() < JYaGetLimit())
        error_box(screen, kSetWriteFailed);
}

void explain_failed_point_write(CWnd& screen) {
    error_box(screen, kPointWriteFailed);
}

void explain_unstored_point(CWnd& screen, int number, int result) {
    if (result == JZA_REFUSED_OVERWRITE)
        tell_point_not_stored(screen.GetSafeHwnd(), number, result);
    else if (result != -1)
        explain_failed_point_write(screen);
}

void explain_failed_set_write(CWnd& screen) {
    error_box(screen, kSetWriteFailed);
}

} // namespace olza::pointstore
