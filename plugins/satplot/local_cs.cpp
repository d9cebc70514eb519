#include "plugins/satplot/local_cs.h"

#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"

#include "platform/core/text.h"
#include <cmath>

namespace olza::satplot {
namespace {

double read_number(const char16_t* key, int16_t decimals) {
    WCHAR text[260]{};
    GetStrJkn(key, text);
    double v = _wtof(text);
    Calc_marrtn(decimals, 1, &v);
    return v;
}

void write_number(const char16_t* key, double v, int decimals) {
    SetStrJkn(key, format(u"%.*f", decimals, v).c_str());
}

void read_point1(LocalCsRecord& r) {
    r.x1 = read_number(u"CnvCoordX1", 3);
    r.y1 = read_number(u"CnvCoordY1", 3);
    r.lx1 = read_number(u"CnvLocalX1", 3);
    r.ly1 = read_number(u"CnvLocalY1", 3);
    r.rotation = read_number(u"CnvRotate", 4);
}

void read_point2(LocalCsRecord& r) {
    r.x2 = read_number(u"CnvCoordX2", 3);
    r.y2 = read_number(u"CnvCoordY2", 3);
    r.lx2 = read_number(u"CnvLocalX2", 3);
    r.ly2 = read_number(u"CnvLocalY2", 3);
}

void write_point1(const LocalCsRecord& r) {
    write_number(u"CnvCoordX1", r.x1, 3);
    write_number(u"CnvCoordY1", r.y1, 3);
    write_number(u"CnvLocalX1", r.lx1, 3);
    write_number(u"CnvLocalY1", r.ly1, 3);
}

void write_point2(const LocalCsRecord& r) {
    write_number(u"CnvCoordX2", r.x2, 3);
    write_number(u"CnvCoordY2", r.y2, 3);
    write_number(u"CnvLocalX2", r.lx2, 3);
    write_number(u"CnvLocalY2", r.ly2, 3);
}

} // namespace

LocalCsRecord LoadLocalCs() {
    LocalCsRecord r;
    r.mode = GetIntJkn(u"CnvLocalMode");
    switch (r.mode) {
    case 1:
        read_point1(r);
        break;
    case 2:
    case 3:
        read_point1(r);
        read_point2(r);
        ComputeRotationScale(r, false);
        break;
    default:
        break;
    }
    r.method = r.mode;
    return r;
}

void SaveLocalCs(const LocalCsRecord& r) {
    if (r.mode >= 1 && r.mode <= 3) {
        write_point1(r);
        if (r.mode != 1)
            write_point2(r);
        write_number(u"CnvRotate", r.rotation, 4);
    }
    SetIntJkn(u"CnvLocalMode", r.mode);
}

void ComputeRotationScale(LocalCsRecord& r, bool computeAngle) {
    if (computeAngle)
        r.rotation = 0.0;
    r.scale = 1.0;
    double d = 0, a = 0, ld = 0, la = 0;
    Calc_larecsub(r.x1, r.y1, r.x2, r.y2, &d, &a);
    if (!(d > 0))
        return;
    Calc_larecsub(r.lx1, r.ly1, r.lx2, r.ly2, &ld, &la);
    if (computeAngle) {
        double turn = la - a;
        Calc_radnorm(&turn);
        Calc_angmar(0, 1, &turn);
        Calc_raddms(&turn);
        r.rotation = turn;
    }
    r.scale = ld / d;
}

std::u16string RotationText(double dms) {
    double seconds = std::fabs(gc_PackedToDeg(&dms)) * 3600.0;
    Calc_marrtn(5, 1, &seconds);
    double minutes = std::floor(seconds / 60.0);
    seconds -= 60.0 * minutes;
    const double degrees = std::floor(minutes / 60.0);
    minutes -= 60.0 * degrees;
    return format(u"%3d-%02d-%02d", static_cast<int>(degrees), static_cast<int>(minutes),
                  static_cast<int>(seconds));
}

} // namespace olza::satplot
