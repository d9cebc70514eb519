#pragma once
// The geometry of the simulated world: X north, Y east, Z up; azimuths clockwise from north,
// zenith angles from straight up. The instrument's horizontal circle reads the azimuth minus
// the world's zero azimuth; on face 2 it reads half a turn more and the vertical circle reads
// 2 pi minus the zenith angle.

#include <array>

namespace tssim {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kArcSecond = kPi / 648000.0;

using Vec3 = std::array<double, 3>;

double wrap_turn(double a); // into [0, 2 pi)
double wrap_half(double a); // into (-pi, pi]
double deg(double degrees); // degrees to radians

// A unit vector from an azimuth and a zenith angle.
Vec3 direction(double azimuth, double zenith);
// The unit vector the telescope points along for circle readings (ha, va).
Vec3 line_of_sight(double ha, double va, double zero_azimuth);
// Angle between two unit vectors.
double separation(const Vec3& a, const Vec3& b);

struct Sighting {
    double azimuth; // radians
    double zenith;  // radians
    double slope;   // metres
    double horizontal;
};
Sighting sight(const Vec3& from, const Vec3& to);
// Where the ray from `from` along unit `dir` meets the parallelogram a, a + (b - a), a + (c - a):
// the distance along the ray, or a negative value when it misses (parallel, behind, outside).
double ray_parallelogram(const Vec3& from, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c);

// Face-consistent circle readings of a sighting: face 1 when face2 is false.
void readings(const Sighting& s, double zero_azimuth, bool face2, double& ha, double& va);

// The atmospheric correction in ppm for a temperature and a pressure.
double atmospheric_ppm(double temperature_c, double pressure_hpa);

} // namespace tssim
