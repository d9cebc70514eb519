/*
 * Implements the safety log's C interface over one shared SafetyStore. VigilancyStt comes first:
 * it opens the store, drops old records and remembers the work record number that VigilancyWrite
 * attaches to each block. VigilancyReadInit sets up a selection inside the same store and
 * VigilancyRead steps through it, so a read depends on the call before it. Times cross the
 * interface as separate fields and are turned into Stamp values or minute keys here.
 */
#include "outside/VIGILANC/vigilanc.h"

#include "outside/VIGILANC/safety_store.h"

#include "platform/files/device_root.h"
#include "platform/kernel/time.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string_view>

namespace {

using olza::vigilanc::SafetyStore;
using olza::vigilanc::Stamp;

constexpr std::u16string_view kLogFile = u"\\Disk\\olzadata\\VIGILANC.db";
constexpr int kKeepDays = 90;

struct Log {
    SafetyStore store;
    int program = 0;
    // VigilancyWrite gets no work record number from its caller, so it takes this one, left by the
    // last VigilancyStt.
    int work = 0;
};

Log& TheLog() {
    static Log log;
    return log;
}

Stamp Now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// Going through sys_days lets the calendar handle month, year and leap-day borders: 2024-03-01
// 10:30 less 90 days gives 2023-12-02 10:30. Seconds become 0.
int64_t MinuteKeyDaysBefore(const Stamp& now, int days) {
    using namespace std::chrono;
    sys_days day = year_month_day{year{now.year}, month{static_cast<unsigned>(now.month)},
                                  std::chrono::day{static_cast<unsigned>(now.day)}};
    year_month_day then{day - std::chrono::days{days}};
    Stamp s{static_cast<int>(then.year()),
            static_cast<int>(static_cast<unsigned>(then.month())),
            static_cast<int>(static_cast<unsigned>(then.day())),
            now.hour,
            now.minute,
            0};
    return s.MinuteKey();
}

// The block sizes each known writer uses (README.md); other ids take any size up to the limit.
bool SizeAccepted(int program, uint32_t size) {
    if (size == 0 || size > kVigilancyMaxBlock)
        return false;
    struct Sizes {
        std::initializer_list<int> ids;
        std::initializer_list<uint32_t> sizes;
    };
    static const Sizes table[] = {
        {{30, 31}, {96}}, {{320, 330}, {216}},     {{310}, {250}}, {{350}, {136}}, {{351, 352}, {104}},
        {{360}, {248}},   {{302}, {136, 80, 128}}, {{301}, {120}}, {{32}, {120}},  {{113}, {48}},
    };
    // The first row holding the id decides: 302 takes 136, 80 or 128 bytes and is refused 120,
    // while an id in no row takes 1 to 250.
    for (const Sizes& row : table)
        if (std::ranges::find(row.ids, program) != row.ids.end())
            return std::ranges::find(row.sizes, size) != row.sizes.end();
    return true;
}

void Copy(const char16_t* text, WCHAR* out) {
    size_t i = 0;
    // Stops at 99 units so that the NUL still fits the caller's 100; a longer text is cut.
    for (; text[i] != 0 && i < 99; ++i)
        out[i] = text[i];
    out[i] = 0;
}

// Null outputs are skipped.
void PutStamp(const Stamp& s, uint16_t* y, uint8_t* mo, uint8_t* d, uint8_t* h, uint8_t* mi) {
    if (y)
        *y = static_cast<uint16_t>(s.year);
    if (mo)
        *mo = static_cast<uint8_t>(s.month);
    if (d)
        *d = static_cast<uint8_t>(s.day);
    if (h)
        *h = static_cast<uint8_t>(s.hour);
    if (mi)
        *mi = static_cast<uint8_t>(s.minute);
}

int64_t KeyOf(uint16_t y, uint8_t mo, uint8_t d, uint8_t h, uint8_t mi) {
    return Stamp{y, mo, d, h, mi, 0}.MinuteKey();
}

} // namespace

extern "C" {

int VigilancyStt(HWND, int program, const WCHAR*, int workRecord) {
    Log& log = TheLog();
    log.program = program;
    log.work = workRecord;
    auto file = olza::map_device_path(kLogFile, true);
    if (!file)
        return kVigilancyCannotOpen;
    int rc = log.store.Open(*file);
    // Tests IsOpen rather than rc because a damaged log that was replaced returns
    // kVigilancyDamaged and is open all the same. The caller gets Open's code whatever the removal
    // does.
    if (log.store.IsOpen())
        log.store.RemoveBefore(MinuteKeyDaysBefore(Now(), kKeepDays));
    return rc;
}

int VigilancyErrMsg(int code, WCHAR* text) {
    static constexpr struct {
        int code;
        const char16_t* text;
    } kMessages[] = {
        {kVigilancyOk, u"正常に終了しました。"},
        {kVigilancyCannotOpen, u"セーフティーデータを開けませんでした。"},
        {kVigilancyDiskFull, u"ディスクの空き容量が不足しているため\nセーフティーデータを書き込めません。"},
        {kVigilancyDamaged, u"セーフティーデータが壊れていたため\n新しく作成しました。"},
        {kVigilancySizeRefused, u"セーフティーデータの大きさが不正です。"},
    };
    if (text == nullptr)
        return -1;
    for (const auto& m : kMessages)
        if (m.code == code) {
            Copy(m.text, text);
            return 0;
        }
    Copy(u"セーフティーデータでエラーが発生しました。", text);
    return -1;
}

int VigilancyEnd(void) {
    TheLog().store.Close();
    return 0;
}

int VigilancyWrite(uint16_t program, const void* block, uint32_t size) {
    Log& log = TheLog();
    // Checked before the log's state, so a wrong size is reported as kVigilancySizeRefused even
    // when no log is open.
    if (block == nullptr || !SizeAccepted(program, size))
        return kVigilancySizeRefused;
    if (!log.store.IsOpen())
        return kVigilancyCannotOpen;
    return log.store.Append(program, log.work, Now(), block, size);
}

int VigilancyGetDate(uint16_t* y1, uint8_t* mo1, uint8_t* d1, uint8_t* h1, uint8_t* mi1, uint16_t* y2,
                     uint8_t* mo2, uint8_t* d2, uint8_t* h2, uint8_t* mi2) {
    Stamp first, last;
    // When this fails, the caller's variables are left as they were.
    if (!TheLog().store.Span(&first, &last))
        return 0;
    PutStamp(first, y1, mo1, d1, h1, mi1);
    PutStamp(last, y2, mo2, d2, h2, mi2);
    return 1;
}

int VigilancyReadInit(uint16_t y1, uint8_t mo1, uint8_t d1, uint8_t h1, uint8_t mi1, uint16_t y2, uint8_t mo2,
                      uint8_t d2, uint8_t h2, uint8_t mi2, int program) {
    return TheLog().store.StartRead(program, KeyOf(y1, mo1, d1, h1, mi1), KeyOf(y2, mo2, d2, h2, mi2));
}

int VigilancyRead(uint16_t* y, uint8_t* mo, uint8_t* d, uint8_t* h, uint8_t* mi, void* buf) {
    if (buf == nullptr)
        return 0;
    Stamp s;
    int size = TheLog().store.ReadNext(&s, buf, kVigilancyMaxBlock);
    // At the end the time outputs keep their former values, so callers must look at the size
    // first.
    if (size > 0)
        PutStamp(s, y, mo, d, h, mi);
    return size;
}

} // extern "C"
