// The rows of the RTK and VRS lists: base stations with their position as latitude, longitude
// and ellipsoidal height, and the observations, labelled by the point's observation mode.

#include "programs/restorer/list_cells.h"
#include "programs/restorer/list_rows.h"

#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/format.h"

namespace olza::restorer::list_rows {
namespace {

using rules::Record;
using Cells = std::vector<std::u16string>;

// Latitude and longitude as degree texts and the height of a base station's position (type at
// 12, values at 16, 24, 32, 40); empty for an unknown type or a position the library refuses.
Cells BasePosition(const Record& r) {
    const int datum = GetIntJkn(u"SokuchiKei");
    const double a = r.f64(16), b = r.f64(24), c = r.f64(32), n = r.f64(40);
    double lat = 0, lon = 0, h = 0;
    int rc = -1;
    switch (r.bytes[12]) {
    case 0:
        rc = gc_DatumToGnss(datum, a, b, c, &lat, &lon, &h);
        break;
    case 1:
        lat = a, lon = b, h = c, rc = 0;
        break;
    case 2:
        rc = gc_PlaneToGnss(datum, GetIntJkn(u"ZahyoKei"), a, b, n < kNoGeoidHeight ? c + n : c, &lat, &lon,
                            &h);
        break;
    case 3:
        rc = gc_EcefToGnss(datum, a, b, c, &lat, &lon, &h);
        break;
    default:
        break;
    }
    if (rc != 0)
        return {u"", u"", u""};
    return {FormatDegrees(lat), FormatDegrees(lon), olza::format(u"%.6lf", h)};
}

const char16_t* ObservationClass(int mode, unsigned value) {
    static constexpr const char16_t* kSingle[] = {u"観測", u"検測", u"再測", u"点検"};
    static constexpr const char16_t* kRunning[] = {u"往→", u"←復", u"再→", u"復→"};
    if (value > 3)
        return u"";
    return mode == 0 || mode == 1 ? kSingle[value] : kRunning[value];
}

// Silent until the first base station of the range.
class KinRows : public SafetyListRows {
public:
    std::optional<Cells> Row(const Record& r) override {
        const int kind = r.i16(0);
        if (kind == 0)
            m_based = true;
        if (!m_based)
            return std::nullopt;
        switch (kind) {
        case 0: {
            Cells c{u"開始", olza::format(u"%d", r.i32(8))};
            const Cells p = BasePosition(r);
            c.insert(c.end(), p.begin(), p.end());
            return c;
        }
        case 1:
            m_mode = r.bytes[10];
            return std::nullopt;
        case 2:
            return Cells{ObservationClass(m_mode, r.bytes[89]), olza::format(u"%d", r.i32(92)),
                         FormatDegrees(r.f64(104)), FormatDegrees(r.f64(112)),
                         olza::format(u"%.6lf", r.f64(120))};
        default:
            return std::nullopt;
        }
    }

private:
    bool m_based = false;
    int m_mode = 0;
};

} // namespace

std::unique_ptr<SafetyListRows> MakeKinRows() {
    return std::make_unique<KinRows>();
}

} // namespace olza::restorer::list_rows
