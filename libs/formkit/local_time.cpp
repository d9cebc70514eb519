/*
 * Reads the clock once into one structure and copies its fields out, so that all six values belong
 * to the same moment.
 */
#include "libs/formkit/local_time.h"

#include "platform/kernel/time.h"

namespace olza::formkit {

void SplitLocalTime(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                    uint16_t* second) {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    *year = t.wYear;
    *month = t.wMonth;
    *day = t.wDay;
    *hour = t.wHour;
    *minute = t.wMinute;
    *second = t.wSecond;
}

} // namespace olza::formkit
