/*
 * Builds and reads the number fields of the link's texts, turning arc-seconds into dddmmss digits
 * and digits at a given position back into numbers. The last two helpers talk to the instrument
 * instead, for the laser pointer and the information record. Nothing here keeps state between
 * calls.
 */
#include "shell/tstab/extlink/link_text.h"

#include "shell/tstab/ts_text.h"

#include "libs/tslink/tslink.h"
#include "outside/charmap/charmap.h"
#include "outside/mathkit/mathkit.h"

#include <cstdarg>
#include <cstdio>

namespace olza::tstab::extlink {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it runs on a copy and args stays whole for
    // the write.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

double DmsField(double arcsec) {
    Calc_secdms(&arcsec);
    return arcsec * 10000.0;
}

const char* CompensatorMark() {
    return TSLINKGetCompensatorSw() != 0 ? ":" : "#";
}

long IntAt(std::string_view text, size_t pos, int n) {
    // substr throws when pos lies past the end, hence the test.
    return pos <= text.size() ? TextToInt(text.substr(pos), n) : 0;
}

long LongAt(std::string_view text, size_t pos, int n) {
    return pos <= text.size() ? TextToLong(text.substr(pos), n) : 0;
}

bool ValidDms(long v) {
    // 3595959 passes; 1236000 fails on its 60 minutes.
    return v >= 0 && v / 10000 < 360 && v / 100 % 100 < 60 && v % 100 < 60;
}

int DmsToArcsec(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(dms);
}

void LaserPointerOn() {
    if (TSLINKLaserPointer(2) != 0)
        return;
    if (TSLINKGetMsrMode(2) == 0)
        TSLINKSetMsrMode(2, 1);
    TSLINKLaserPointer(1);
}

std::string InstInfoText(size_t offset, int limit) {
    alignas(TsInstInfo) unsigned char info[sizeof(TsInstInfo)] = {};
    TSLINKGetInstInfo(info);
    WCHAR wide[18] = {};
    // Low byte first; stopping at 17 leaves wide[17] as the terminating zero.
    for (size_t i = 0; i < 17 && offset + 2 * i + 1 < sizeof info; ++i)
        wide[i] = static_cast<WCHAR>(info[offset + 2 * i] | info[offset + 2 * i + 1] << 8);
    char narrow[40] = {};
    CharmapTCharToChar(wide, narrow, limit + 1);
    return narrow;
}

} // namespace olza::tstab::extlink
