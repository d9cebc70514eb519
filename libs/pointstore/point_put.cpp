#include "libs/pointstore/point_put.h"

#include "libs/pointstore/point_append.h"
#include "libs/pointstore/pointstore.h"

namespace olza::pointstore {
namespace {

constexpr int kPutFirstNumber = 1;
constexpr int kPutLastNumber = 99999;

int put_failure(int result) {
    return result == JZA_REFUSED_OVERWRITE ? result : kPutWriteFailed;
}

} // namespace

int put_point(int number, const char16_t* name, const PointValues& values) {
    const char16_t* given = name != nullptr ? name : u"";
    int record = JZaSearchNo(number);
    const bool appended = record < 0;
    // What the list refuses (with its box) is known before the call; a failed write left no
    // point behind.
    const bool refused =
        appended && (JZaGetCnt() >= JZaGetLimit() || number < kPutFirstNumber || number > kPutLastNumber);
    if (appended && values.xy) {
        record = append_point_with_coordinates(number, given, {(*values.xy)[0], (*values.xy)[1], values.z});
        return record >= 0 ? record : refused ? -1 : kPutWriteFailed;
    }
    if (appended && (record = JZaAppendNoName(number, given)) < 0)
        return refused ? -1 : kPutWriteFailed;
    int written = values.xy ? JZaPutXY(record, (*values.xy)[0], (*values.xy)[1]) : 0;
    if (written == 0 && values.z)
        written = JZaPutZ(record, *values.z);
    if (written == 0 && !appended && name != nullptr)
        written = JZaPutNoName(record, number, name);
    if (written == 0)
        return record;
    if (appended)
        JZaDelete(record);
    return put_failure(written);
}

} // namespace olza::pointstore
