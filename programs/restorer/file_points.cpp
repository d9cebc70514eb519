#include "programs/restorer/file_points.h"

#include "libs/pointstore/pointstore.h"

namespace olza::restorer {
namespace {

bool in_range(int number) {
    return number >= 1 && number <= 99999;
}

} // namespace

void PutPointName(int number, const std::u16string& name) {
    if (!in_range(number))
        return;
    const int record = JZaSearchNo(number);
    if (record < 0)
        JZaAppendNoName(number, name.c_str());
    else
        JZaPutNoName(record, number, name.c_str());
}

void PutPointXY(int number, double x, double y) {
    if (const int record = in_range(number) ? JZaSearchNo(number) : -1; record >= 0)
        JZaPutXY(record, x, y);
}

void PutPointZ(int number, double z) {
    if (const int record = in_range(number) ? JZaSearchNo(number) : -1; record >= 0)
        JZaPutZ(record, z);
}

} // namespace olza::restorer
