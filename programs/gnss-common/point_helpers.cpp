/*
 * Looks up, names, stores and transforms points of the coordinate list by their number. The read
 * helpers first turn the number into a record index, where a negative index means not listed, and
 * then ask for the name or coordinates by that index. Store results are reduced to 0 or a negative
 * code.
 */
#include "programs/gnss-common/point_helpers.h"

#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/attrkit/attrkit.h"
#include "outside/mathkit/mathkit.h"

namespace olza::gnsscommon {

int TrimTrailingSpaces(std::u16string& text) {
    // Only the ordinary space is removed; a full-width space at the end stays.
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return static_cast<int>(text.size());
}

int GetPointName(int32_t number, std::u16string* name) {
    name->clear();
    const int i = JZaSearchNo(number);
    WCHAR buffer[260] = {};
    if (i < 0 || JZaGetName(i, buffer) != 0)
        return 1;
    *name = buffer;
    TrimTrailingSpaces(*name);
    return 0;
}

int PointHasXY(int32_t number) {
    if (number == 0)
        return 0;
    const int i = JZaSearchNo(number);
    return i >= 0 && JZaHasXY(i) == 0 ? 1 : 0;
}

int GetPointXY(int32_t number, std::u16string* name, double* x, double* y) {
    *x = *y = 0.0;
    if (name)
        name->clear();
    if (number == 0)
        return 1;
    const int i = JZaSearchNo(number);
    if (i < 0)
        return 1;
    // Done before the coordinate check, so a listed point without X and Y still gives its name
    // along with the result 1.
    if (name)
        GetPointName(number, name);
    if (JZaHasXY(i) != 0 || JZaGetXY(i, x, y) != 0) {
        *x = *y = 0.0;
        return 1;
    }
    Calc_marrtn(3, 1, x);
    Calc_marrtn(3, 1, y);
    return 0;
}

namespace {

// The record of the number, added with the name or renamed; -1 when the store refuses.
int PutNumberAndName(int32_t number, const std::u16string& name) {
    int i = JZaSearchNo(number);
    if (i < 0)
        return JZaAppendNoName(number, name.c_str());
    return JZaPutNoName(i, number, name.c_str()) == 0 ? i : -1;
}

} // namespace

int PutPointXYZ(int32_t number, const std::u16string& name, double x, double y, double z) {
    const int record = pointstore::put_point(number, name.c_str(), {std::array{x, y}, z});
    // A record index of 0 or more becomes 0, and a negative code passes through for the caller to
    // tell apart.
    return record >= 0 ? 0 : record;
}

int PutPointName(int32_t number, const std::u16string& name) {
    return PutNumberAndName(number, name) < 0 ? -1 : 0;
}

void InverseLineTransform(double x1, double y1, double x2, double y2, double x, double y, double* outX,
                          double* outY) {
    *outX = *outY = 0.0;
    const int method = GetIntJkn(u"ZhyHoho");
    // The parameters are copies, so rounding them in place leaves the caller's values alone.
    for (double* v : {&x1, &y1, &x2, &y2, &x, &y})
        Calc_marrtn(3, method, v);
    double t[5] = {};
    if (Calc_chgmtrx(x1, y1, x2, y2, 1.0, t) != 0)
        return;
    // The matrix is inverted so that it takes site coordinates into the line's frame.
    Calc_chginv(t);
    Calc_chgcod(&x, &y, t);
    Calc_marrtn(3, method, &x);
    Calc_marrtn(3, method, &y);
    *outX = x;
    *outY = y;
}

int IsFigureKind13(int32_t code) {
    AttrRecord rec{};
    // The class code is read only after the lookup has succeeded.
    return JZokuseiFileZnoGet(code, &rec) == 0 && CnvZukeiNo(rec.classCode) == 13 ? 1 : 0;
}

} // namespace olza::gnsscommon
