/*
 * Puts the Cal_Server interface over alignkit's geometry: it checks arguments, converts raw
 * buffers to typed values and passes the curve work to lay_ip_curve and element_length. An object
 * holds the loaded conditions and a station pitch; the pitch starts from the conditions, SetPitch
 * replaces it, and both station conversions need it to be positive. CompIpCurve moves the caller's
 * start point and added distance on to the last point it wrote, which lets calls for successive
 * IPs be chained.
 */
#include "outside/alignkit/alignkit.h"

#include "outside/alignkit/conditions.h"
#include "outside/alignkit/element_length.h"
#include "outside/alignkit/ip_curve.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

const char16_t* code_text(int16_t code) {
    switch (code) {
    case kAlignBP:
        return u"BP";
    case kAlignKA1:
        return u"KA1";
    case kAlignKE1:
        return u"KE1";
    case kAlignKE2:
        return u"KE2";
    case kAlignKA2:
        return u"KA2";
    case kAlignBC:
        return u"BC";
    case kAlignEC:
        return u"EC";
    case kAlignEP:
        return u"EP";
    case kAlignIP:
        return u"IP";
    case kAlignKE:
        return u"KE";
    default:
        return nullptr;
    }
}

// Names are written with their NUL into 16 units.
constexpr size_t kNameUnits = 16;

} // namespace

// m_pitch reads m_conditions, which is ready by then only because the class declares it first;
// members are initialised in declaration order.
Cal_Server::Cal_Server() : m_conditions(alignkit::load_conditions()), m_pitch(m_conditions.defaultPitch) {}

Cal_Server::~Cal_Server() = default;

int Cal_Server::ReloadConditions() {
    // m_pitch is left alone, so a pitch given through SetPitch survives a reload, and a changed
    // default pitch does not take effect in this object.
    m_conditions = alignkit::load_conditions();
    return kAlignOk;
}

int Cal_Server::GetConditions(void* conditions168) {
    if (conditions168 == nullptr)
        return kAlignBadInput;
    std::memcpy(conditions168, &m_conditions, sizeof m_conditions);
    return kAlignOk;
}

int Cal_Server::AddDistToStationOp(double addDist, int32_t* station, double* plus) {
    // The pitch is at least 1 past this check, so the 1e9 limit keeps the station number inside
    // int32_t.
    if (station == nullptr || plus == nullptr || m_pitch <= 0 || !std::isfinite(addDist) ||
        std::fabs(addDist) > 1e9)
        return kAlignBadInput;
    const double pitch = m_pitch;
    // floor, not truncation, keeps the rest non-negative before the route's zero: with pitch 20,
    // 45.5 gives station 2 plus 5.5, and -5 gives station -1 plus 15.
    double n = std::floor(addDist / pitch);
    double rest = addDist - n * pitch;
    // The quotient may round onto the next whole station: keep the rest within [0, pitch).
    if (rest < 0) {
        n -= 1;
        rest += pitch;
    } else if (rest >= pitch) {
        n += 1;
        rest -= pitch;
    }
    *station = static_cast<int32_t>(n);
    *plus = rest;
    return kAlignOk;
}

int Cal_Server::StationToAddDistOp(int32_t station, double plus, double* addDist) {
    // plus may exceed the pitch: at pitch 20, station 2 plus 25 gives 65.
    if (addDist == nullptr || m_pitch <= 0 || !std::isfinite(plus))
        return kAlignBadInput;
    *addDist = static_cast<double>(station) * m_pitch + plus;
    return kAlignOk;
}

int Cal_Server::CompIpCurve(int32_t, double* curveStartXY, double* addDist, const double* prevXY,
                            const double* ipXY, const double* nextXY, const void*, const void* ipElement72,
                            double* outXY, void* outPoints48, int16_t* count) {
    if (count != nullptr)
        *count = 0;
    if (curveStartXY == nullptr || addDist == nullptr || prevXY == nullptr || ipXY == nullptr ||
        nextXY == nullptr || ipElement72 == nullptr || outXY == nullptr || outPoints48 == nullptr ||
        count == nullptr)
        return kAlignBadInput;
    AlignIpElement element;
    std::memcpy(&element, ipElement72, sizeof element);
    alignkit::IpCurveInput in;
    in.curveStart = {curveStartXY[0], curveStartXY[1]};
    in.addDist = *addDist;
    in.prev = {prevXY[0], prevXY[1]};
    in.ip = {ipXY[0], ipXY[1]};
    in.next = {nextXY[0], nextXY[1]};
    // Only the clothoid parameters and the radius come from the element; the IP position was taken
    // from ipXY, not from the element's x and y.
    in.a1 = element.a1;
    in.r = element.r;
    in.a2 = element.a2;
    alignkit::IpCurve curve;
    const int result = alignkit::lay_ip_curve(in, &curve);
    // Returning before the points are written leaves the start point and added distance as the
    // caller gave them.
    if (result != kAlignOk)
        return result;
    auto* points = static_cast<unsigned char*>(outPoints48);
    for (int i = 0; i < curve.count; ++i) {
        const alignkit::IpMainPoint& p = curve.points[static_cast<size_t>(i)];
        outXY[2 * i] = p.p.real();
        outXY[2 * i + 1] = p.p.imag();
        // Zeroed so that the unused bytes are defined in the output; records lie 48 bytes apart,
        // while outXY takes two doubles a point.
        AlignCurvePoint record{};
        record.typeCode = p.code;
        record.addDist = p.addDist;
        record.startRadius = p.startRadius;
        record.paramA = p.paramA;
        record.endRadius = p.endRadius;
        std::memcpy(points + i * sizeof record, &record, sizeof record);
    }
    const alignkit::IpMainPoint& last = curve.points[static_cast<size_t>(curve.count - 1)];
    curveStartXY[0] = last.p.real();
    curveStartXY[1] = last.p.imag();
    *addDist = last.addDist;
    *count = static_cast<int16_t>(curve.count);
    return kAlignOk;
}

int Cal_Server::AdjustPoint(double*) {
    return kAlignOk;
}

int Cal_Server::AdjustXY(double*, double*) {
    return kAlignOk;
}

int Cal_Server::AdjustLength(double*) {
    return kAlignOk;
}

int Cal_Server::SetPitch(int16_t pitch) {
    if (pitch < 1 || pitch > 100)
        return kAlignBadInput;
    m_pitch = pitch;
    return kAlignOk;
}

int Cal_Server::MakePointName(int16_t typeCode, const WCHAR* ipName, WCHAR* out) {
    if (out == nullptr)
        return kAlignBadInput;
    // Cleared before ipName is read, so the two must not share a buffer.
    out[0] = u'\0';
    const char16_t* text = code_text(typeCode);
    if (text == nullptr)
        return kAlignBadInput;
    std::u16string ip = ipName != nullptr ? std::u16string(ipName) : std::u16string();
    // Trailing blanks, the full-width one included, would hide the number: "IP3 " must still end
    // in 3.
    while (!ip.empty() && (ip.back() == u' ' || ip.back() == u'\u3000'))
        ip.pop_back();
    // The IP's trailing number when it has one ("IP3" -> "3"), else its whole name.
    size_t digits = ip.size();
    while (digits > 0 && ip[digits - 1] >= u'0' && ip[digits - 1] <= u'9')
        --digits;
    const std::u16string suffix = digits < ip.size() ? ip.substr(digits) : ip;
    std::u16string name = text;
    if (!suffix.empty())
        name += u"-" + suffix;
    // Cuts to 15 units plus the NUL, so after "KA1-" at most 11 units of the suffix remain.
    name.resize(std::min(name.size(), kNameUnits - 1));
    std::copy(name.begin(), name.end(), out);
    out[name.size()] = u'\0';
    return kAlignOk;
}

double Cal_Server::ElementLength(double sx, double sy, double px, double py, int32_t code, double r1,
                                 double A, double r2) {
    return alignkit::element_length(sx, sy, px, py, code, r1, A, r2);
}
