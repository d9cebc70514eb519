#include "programs/alignstake/align_settings.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace olza::align {

namespace {

// The stored text as a number the way the C library reads it ("abc" is 0); `missing` when the
// key is not there.
long ReadLong(const char16_t* key, long missing) {
    WCHAR text[261] = {};
    if (GetAppJkn(kAlignProgram, key, text) != 0)
        return missing;
    std::string narrow;
    for (const WCHAR* c = text; *c != 0; ++c)
        narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
    return std::atol(narrow.c_str());
}

void WriteLong(const char16_t* key, long v) {
    SetAppJkn(kAlignProgram, key, format(u"%ld", v).c_str());
}

} // namespace

int AlignLoadInstrumentPoint() {
    return static_cast<int>(ReadLong(u"defKikai", kAlignNoPoint));
}

int AlignLoadBacksightPoint() {
    return static_cast<int>(ReadLong(u"defKousi", kAlignNoPoint));
}

void AlignSavePoints(int instrument, int backsight) {
    WriteLong(u"defKikai", instrument);
    WriteLong(u"defKousi", backsight);
}

int AlignScreenPage() {
    return static_cast<int>(std::clamp(ReadLong(u"Screen", 0), 0L, 5L));
}

void AlignSaveScreenPage(int page) {
    WriteLong(u"Screen", page);
}

} // namespace olza::align
