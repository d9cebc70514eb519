/*
 * Finds the record of a point number through point_store, then reads coordinates or the name from
 * that record. When the store is not loaded, the link's -1 results make the point look unlisted.
 */
#include "libs/formkit/point_lookup.h"

#include "libs/formkit/point_store_link.h"

namespace olza::formkit {

namespace {

int RecordWithXY(int number) {
    if (number == 0)
        return -1;
    int record = point_store::JZaSearchNo(number);
    if (record < 0 || point_store::JZaHasXY(record) != 0)
        return -1;
    return record;
}

} // namespace

int PointXY(int number, double* x, double* y) {
    *x = *y = 0;
    int record = RecordWithXY(number);
    // Zeroed again on failure, so that nothing a failed read may have written reaches the caller.
    if (record < 0 || point_store::JZaGetXY(record, x, y) != 0) {
        *x = *y = 0;
        return 1;
    }
    return 0;
}

int PointXYZ(int number, double* x, double* y, double* z) {
    *z = 0;
    if (PointXY(number, x, y) != 0)
        return 1;
    int record = point_store::JZaSearchNo(number);
    if (point_store::JZaHasZ(record) != 0 || point_store::JZaGetZ(record, z) != 0)
        *z = 0;
    // A missing height is still a success, so the caller cannot tell it from a height of 0.
    return 0;
}

int HasPointXY(int number) {
    return RecordWithXY(number) < 0 ? 1 : 0;
}

std::u16string PointListName(int number) {
    const int record = number > 0 ? point_store::JZaSearchNo(number) : -1;
    WCHAR name[64] = {};
    if (record < 0 || point_store::JZaGetName(record, name) != 0)
        return {};
    std::u16string s(name);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\0'))
        s.pop_back();
    return s;
}

} // namespace olza::formkit
