/*
 * Computes the pixel geometry of the sky plot from plain numbers, without drawing. The circle
 * derived from the client area is the base for satellite points, the mask circle and the sun
 * marker. The sun's place comes from the date and time as an angle, which is then turned into a
 * marker just outside the circle. Angles run counter-clockwise from the right, and since screen y
 * grows downwards, sines are subtracted from the centre.
 */
#include "libs/gnsslink/face/sky_geometry.h"

#include <algorithm>
#include <cmath>

namespace olza::gnss {

namespace {
constexpr double kDegree = 0.017453292519943278;
} // namespace

PlotCircle PlotCircleOf(const RECT& client) {
    PlotCircle c;
    c.cx = (client.left + client.right) / 2;
    c.cy = (client.top + client.bottom) / 2;
    const int s = std::min(client.right - client.left, client.bottom - client.top);
    // The circle takes 80 percent of the shorter side: 200 pixels give a radius of 80 and a margin
    // of 20, where the sun marker has its place.
    c.radius = (s * 8 / 10) / 2;
    c.plot = {c.cx - c.radius, c.cy - c.radius, c.cx + c.radius, c.cy + c.radius};
    return c;
}

POINT SkyPoint(const PlotCircle& c, int azimuth, int elevation) {
    // Turns a clockwise azimuth from north into a plot angle: 0 becomes 90 degrees, the top, and
    // 90 becomes 0, the right.
    const double theta = (azimuth - 90) * -kDegree;
    // The factor is 1/90, so elevation 0 lies on the rim, 45 half-way in and 90 at the centre.
    const double r = c.radius - c.radius * elevation * 0.011111111111111112;
    return {c.cx + static_cast<LONG>(std::trunc(r * std::cos(theta))),
            c.cy - static_cast<LONG>(std::trunc(r * std::sin(theta)))};
}

RECT MaskRect(const PlotCircle& c, int mask) {
    const int rm = c.radius - mask * c.radius / 90;
    return {c.cx - rm, c.cy - rm, c.cx + rm, c.cy + rm};
}

int DayNumber(int month, int day) {
    static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // February counts 28 days in every year, so 1 March is 60. The month is clamped to keep the
    // index within the table; the day is not.
    return kBefore[std::clamp(month, 1, 12) - 1] + day;
}

double SunAngle(int month, int day, int hour, int minute, int second) {
    const double d = DayNumber(month, day);
    const double kRise = 1.133333333333, kSet = 1.183333333333;
    // Rise and set are decimal hours, interpolated linearly between fixed days of the year.
    double rise, set;
    if (d < 80) {
        rise = 7.05 - kRise * d / 89;
        set = 16.9 + kSet * d / 89;
    } else if (d < 173) {
        rise = 5.916666666666 - kRise * (d - 80) / 93;
        set = 18.083333333333 + kSet * (d - 80) / 93;
    } else if (d < 266) {
        rise = 4.783333333333 + kRise * (d - 173) / 93;
        set = 19.266666666666 - kSet * (d - 173) / 93;
    } else if (d < 356) {
        rise = 5.916666666666 + kRise * (d - 266) / 90;
        set = 18.083333333333 - kSet * (d - 266) / 90;
    } else {
        rise = 7.05 - kRise * (d - 356) / 89;
        set = 16.9 + kSet * (d - 356) / 89;
    }
    const double t = hour + minute / 60.0 + second / 3600.0;
    // Daylight runs from 360 degrees at sunrise through 270 at noon to 180 at sunset: right,
    // bottom, left.
    if (rise < t && t < set)
        return t <= 12 ? 270 + 90 * (12 - t) / (12 - rise) : 270 - 90 * (t - 12) / (set - 12);
    // The night goes on over the top: 180 at sunset, 90 at midnight from either side, 0 at
    // sunrise.
    if (t >= set)
        return 90 + 90 * (24 - t) / (24 - set);
    return 90 - 90 * t / rise;
}

SunMarker SunMarkerOf(const PlotCircle& c, double angle_degrees) {
    const double a = angle_degrees * kDegree;
    const double r = c.radius + 10;
    const int x = c.cx + static_cast<int>(std::trunc(r * std::cos(a)));
    const int y = c.cy - static_cast<int>(std::trunc(r * std::sin(a)));
    SunMarker m;
    m.disc = {x - 4, y - 4, x + 4, y + 4};
    double theta = 0;
    for (auto& ray : m.rays) {
        // Each ray runs from 5 to 7 pixels from the centre, clear of the disc's radius of 4, and
        // the next one is 45 degrees on.
        ray = {static_cast<int>(std::trunc(5 * std::cos(theta) + x)),
               static_cast<int>(std::trunc(5 * std::sin(theta) + y)),
               static_cast<int>(std::trunc(7 * std::cos(theta) + x)),
               static_cast<int>(std::trunc(7 * std::sin(theta) + y))};
        theta += 0.7853981633974475;
    }
    return m;
}

} // namespace olza::gnss
