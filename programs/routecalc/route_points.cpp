/*
 * Looks up and registers points in the coordinate list by point number. Reading takes two steps,
 * from the number to a list record and from the record to its name or coordinates, with number 0
 * refused before the list is asked. Both ways of registering meet in Register, which differs only
 * in whether a name is handed over. The tests for equal points and empty fields stand alone and
 * touch no list.
 */
#include "programs/routecalc/route_points.h"

#include "programs/routecalc/route_state.h"

#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace olza::routecalc {
namespace {

constexpr double kSame = 1e-7;

std::u16string TrimRight(std::u16string s) {
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\0'))
        s.pop_back();
    return s;
}

int Register(int pointNo, const std::u16string* name, double x, double y) {
    if (pointNo == 0)
        return -1;
    // A null name stands for a registration without one. put_point answers with a record number,
    // so any value from 0 up becomes 0 and a negative one goes to the caller unchanged.
    const int record = pointstore::put_point(pointNo, name != nullptr ? name->c_str() : nullptr,
                                             {std::array{x, y}, std::nullopt});
    return record >= 0 ? 0 : record;
}

} // namespace

int PointName(int pointNo, std::u16string* name) {
    name->clear();
    const int record = pointNo == 0 ? -1 : JZaSearchNo(pointNo);
    if (record < 0)
        return -1;
    WCHAR text[18] = {};
    const int result = JZaGetName(record, text);
    if (result == 0)
        *name = TrimRight(text);
    return result;
}

int PointXY(int pointNo, double* x, double* y) {
    const int record = pointNo == 0 ? -1 : JZaSearchNo(pointNo);
    if (record < 0)
        return -1;
    return JZaGetXY(record, x, y);
}

int PutPoint(int pointNo, const std::u16string& name, double x, double y) {
    return Register(pointNo, &name, x, y);
}

int PutPointXY(int pointNo, double x, double y) {
    return Register(pointNo, nullptr, x, y);
}

void NextIpPoint(int* pointNo, std::u16string* name) {
    int step = GetIntJkn(u"NoMov");
    if (step == 0)
        step = 1;
    // With "NoMov" 0 and "NoCount" set the step is -1, so point 12 is followed by 11.
    if (GetIntJkn(u"NoCount") != 0)
        step = -step;
    *pointNo += step;
    std::u16string registered;
    if (PointName(*pointNo, &registered) == 0) {
        *name = registered;
        return;
    }
    WCHAR text[18] = {};
    // At most 16 characters go into the 18 zeroed ones, so the text handed to JZaMakeName always
    // ends in a zero. If that call fails the name stays as it was, although the number has already
    // moved.
    const size_t n = std::min<size_t>(name->size(), 16);
    std::copy_n(name->data(), n, text);
    if (JZaMakeName(text) == 0)
        *name = TrimRight(text);
}

bool SamePoint(const double a[2], const double b[2]) {
    return std::fabs(a[0] - b[0]) <= kSame && std::fabs(a[1] - b[1]) <= kSame;
}

bool DiffPoint(const double a[2], const double b[2]) {
    return !SamePoint(a, b);
}

bool IsNoValue(double v) {
    // The limit lies just below the mark kNoValue (1.0e9), so the mark passes without an exact
    // comparison of doubles.
    return v >= 999999999.0;
}

bool IsNoNumber(int v) {
    return v > 999999998;
}

int RouteState::ReadIpNoName(int index, int* pointNo, std::u16string* name) const {
    IpRecord record{};
    const int result = ReadIp(index, &record);
    if (result != 0)
        return result;
    if (m_header.method < records::kMethodIpXy || m_header.method > records::kMethodKata)
        return -1;
    *pointNo = record.ipNo;
    // The result is not looked at: a number that is not registered gives an empty name, and the
    // read still counts as successful.
    PointName(record.ipNo, name);
    return 0;
}

} // namespace olza::routecalc
