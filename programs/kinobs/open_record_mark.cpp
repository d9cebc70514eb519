#include "programs/kinobs/open_record_mark.h"

#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

namespace olza::kinobs {

namespace {

constexpr const char16_t* kOpenPart = u"OpenWork";
constexpr const char16_t* kOpenDate = u"OpenDate";

bool IsWorkRecordOf(int programNo, int part) {
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    return JDbPart0inf(part, name, &program, title, &value) == 0 && program == programNo &&
           value == kWorkFormat;
}

} // namespace

int KilledRunRecord(int programNo) {
    const int part = AppInt(programNo, kOpenPart, 0);
    if (part <= 0)
        return 0;
    if (AppInt(programNo, kOpenDate, 0) == gnsscommon::TodayYmd() && IsWorkRecordOf(programNo, part))
        return part;
    MarkOpenRecord(programNo, 0);
    return 0;
}

void MarkOpenRecord(int programNo, int part) {
    if (AppInt(programNo, kOpenPart, 0) == part &&
        (part == 0 || AppInt(programNo, kOpenDate, 0) == gnsscommon::TodayYmd()))
        return;
    PutAppInt(programNo, kOpenPart, part);
    PutAppInt(programNo, kOpenDate, part == 0 ? 0 : gnsscommon::TodayYmd());
    // olza restores the settings from the site's backup as it starts: a mark not kept there now
    // would be gone after the very kill it is for.
    BackupJkn(2);
}

} // namespace olza::kinobs
