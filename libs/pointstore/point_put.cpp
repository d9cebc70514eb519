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
    const int record = JZaSearchNo(number);
    if (record < 0) {
        // What the list refuses (with its box) is known before the call; a failed write left no
        // point behind.
        const bool refused =
            JZaGetCnt() >= JZaGetLimit() || number < kPutFirstNumber || number > kPutLastNumber;
        const int appended = put_whole_point(number, name != nullptr ? name : u"", values, false);
        return appended >= 0 ? appended : refused ? -1 : kPutWriteFailed;
    }
    if (!values.xy && !values.z && name == nullptr)
        return record;
    const int written = put_listed_point(record, name, values);
    return written >= 0 ? written : put_failure(written);
}

} // namespace olza::pointstore
