/*
 * Looks up coordinate-list points by number and fetches the instrument texts, converting wide text
 * to Shift-JIS for the writers. Point functions resolve the number to a record first and return 0
 * for success.
 */
#include "programs/planesend/send_services.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/charmap/charmap.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace olza::planesend {

namespace {

constexpr int kNameBytes = 17;
constexpr int kSettingBytes = 20;

// Point 0 means no point and is not searched for; callers treat a negative record as not found.
int record_of(int pointNo) {
    return pointNo == 0 ? -1 : JZaSearchNo(pointNo);
}

void setting(const char16_t* key, char* text) {
    WCHAR value[260] = {};
    GetStrJkn(key, value);
    if (CharmapTCharToChar(value, text, kSettingBytes) < 0)
        text[0] = 0;
}

} // namespace

int GetPointName(int pointNo, char* name) {
    name[0] = 0;
    const int record = record_of(pointNo);
    WCHAR wide[32] = {};
    if (record < 0 || JZaGetName(record, wide) != 0)
        return 1;
    // The list pads names with blanks; the writers pad as their formats ask.
    for (size_t n = std::char_traits<char16_t>::length(wide); n > 0 && wide[n - 1] == u' '; --n)
        wide[n - 1] = 0;
    // A name that cannot be converted becomes empty, yet the result stays 0 because the point
    // exists.
    if (CharmapTCharToChar(wide, name, kNameBytes) < 0)
        name[0] = 0;
    return 0;
}

int GetPointXY(int pointNo, double* x, double* y) {
    *x = *y = 0;
    const int record = record_of(pointNo);
    if (record < 0 || JZaGetXY(record, x, y) != 0) {
        *x = *y = 0;
        return 1;
    }
    return 0;
}

int GetPointXYZ(int pointNo, double* x, double* y, double* z) {
    *z = 0;
    if (GetPointXY(pointNo, x, y) != 0)
        return 1;
    // A missing Z is not a failure: Z becomes 0 and the call still succeeds.
    if (JZaGetZ(record_of(pointNo), z) != 0)
        *z = 0;
    return 0;
}

int PointHasXY(int pointNo) {
    const int record = record_of(pointNo);
    return record >= 0 && JZaHasXY(record) == 0 ? 0 : 1;
}

int PointHasZ(int pointNo) {
    const int record = record_of(pointNo);
    return record >= 0 && JZaHasZ(record) == 0 ? 0 : 1;
}

void GetSendModel(char* text) {
    setting(u"UsrKisyu", text);
    // Replacing single bytes cannot split a Shift-JIS character, since its second byte is never as
    // low as a comma.
    std::replace(text, text + std::strlen(text), ',', '.');
}

void GetSendSerial(char* text) {
    setting(u"UsrKisyuNo", text);
}

} // namespace olza::planesend
