#pragma once
// alignkit: alignment geometry of the route programs (libalignkit.so), called by routecalc and
// alignstake. The one header for both: the alignment server Cal_Server, the one-sided element
// server Kata_Server, rounding and angle functions, and the Rsn_ functions over a stored route.
//
// Conventions (see README.md):
// - Plane X north, Y east; a direction t runs from +X towards +Y, so a step d goes to
//   (x + d cos t, y + d sin t). Right of a direction t is t + π/2.
// - Radii are signed: positive turns right (the direction grows), negative turns left; 0 stands
//   for an infinite radius (a straight). A clothoid's length is A²·|1/R2 − 1/R1|.
// - Calls come from the GUI thread; nothing throws; failures return the codes given here.

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>

#define ALIGNKIT_API __attribute__((visibility("default")))

#pragma pack(push, 1)

// The server's conditions (168 bytes). routecalc reads ipName and the four rounding fields and
// defaultPitch; the other bytes are alignkit's and kept zero.
struct AlignConditions {
    char16_t ipName[66];   // default name offered for IP points, NUL-terminated
    int16_t angleDigits;   // decimals of the seconds (Angle_Marrtn, Angle_Normal)
    int16_t angleRounding; // rounding method of angles (mathkit's: 0 cut, 1 half up, 2, 3 up)
    int16_t distDigits;    // decimals of distances (Marrtn)
    int16_t distRounding;  // rounding method of distances
    uint8_t reserved1[26];
    int8_t defaultPitch; // station pitch of a route that has no header yet
    uint8_t reserved2;
};
static_assert(sizeof(AlignConditions) == 168);
static_assert(offsetof(AlignConditions, ipName) == 0);
static_assert(offsetof(AlignConditions, angleDigits) == 132);
static_assert(offsetof(AlignConditions, angleRounding) == 134);
static_assert(offsetof(AlignConditions, distDigits) == 136);
static_assert(offsetof(AlignConditions, distRounding) == 138);
static_assert(offsetof(AlignConditions, defaultPitch) == 166);

// The IP handed to CompIpCurve (72 bytes); the zero fields are not read.
struct AlignIpElement {
    double x;
    double y;
    int16_t zero16;
    int16_t zero18;
    uint8_t unset20[4];
    double zero24;
    double a1; // clothoid before the arc; 0 none
    double r;  // arc radius (its sign is not read: the turn comes from the three points)
    double zero48;
    double zero56;
    double a2; // clothoid after the arc; 0 none
};
static_assert(sizeof(AlignIpElement) == 72);
static_assert(offsetof(AlignIpElement, x) == 0);
static_assert(offsetof(AlignIpElement, y) == 8);
static_assert(offsetof(AlignIpElement, zero16) == 16);
static_assert(offsetof(AlignIpElement, zero18) == 18);
static_assert(offsetof(AlignIpElement, zero24) == 24);
static_assert(offsetof(AlignIpElement, a1) == 32);
static_assert(offsetof(AlignIpElement, r) == 40);
static_assert(offsetof(AlignIpElement, zero48) == 48);
static_assert(offsetof(AlignIpElement, a2) == 64);

// One main point written by CompIpCurve (48 bytes), with the element that begins there.
struct AlignCurvePoint {
    int16_t typeCode; // AlignPointCode
    uint8_t unused2[6];
    double addDist;
    double startRadius; // signed; 0 = infinite
    double paramA;      // clothoid parameter; 0 for a straight or an arc
    double endRadius;   // signed; 0 = infinite
    uint8_t unused40[8];
};
static_assert(sizeof(AlignCurvePoint) == 48);
static_assert(offsetof(AlignCurvePoint, typeCode) == 0);
static_assert(offsetof(AlignCurvePoint, addDist) == 8);
static_assert(offsetof(AlignCurvePoint, startRadius) == 16);
static_assert(offsetof(AlignCurvePoint, paramA) == 24);
static_assert(offsetof(AlignCurvePoint, endRadius) == 32);

// What CompEnko and CompCrs report besides the end position (the callers may ignore it).
struct Enko_Yoso {
    double centerX;
    double centerY;
    double radius; // signed
    double length;
    double startDir;
    double endDir;
};
static_assert(sizeof(Enko_Yoso) == 48);
struct Crs_Yoso {
    double startRadius;
    double paramA;
    double endRadius;
    double length; // A²·|1/R2 − 1/R1|
    double startDir;
    double endDir;
};
static_assert(sizeof(Crs_Yoso) == 48);

// The 36 bytes of work that Rsn_GetCyu and Rsn_GetHab fill: the centre-line point, its
// direction and added distance, and the element it lies on (0 = the first).
struct Rsn_Work {
    double x;
    double y;
    double direction;
    double addDist;
    int32_t element;
};
static_assert(sizeof(Rsn_Work) == 36);
static_assert(offsetof(Rsn_Work, element) == 32);

#pragma pack(pop)

// Point type codes of CompIpCurve and MakePointName.
enum AlignPointCode : int16_t {
    kAlignBP = 1,
    kAlignKA1 = 2, // straight -> clothoid
    kAlignKE1 = 3, // clothoid -> arc
    kAlignKE2 = 4, // arc -> clothoid
    kAlignKA2 = 5, // clothoid -> straight
    kAlignBC = 6,  // straight -> arc
    kAlignEC = 7,  // arc -> straight
    kAlignEP = 8,
    kAlignIP = 9,  // a plain bend: the IP itself
    kAlignKE = 10, // clothoid -> clothoid where the arc between has no length
};

// Results.
inline constexpr int kAlignOk = 0;
inline constexpr int kAlignBadInput = -1; // a value that is not finite, or out of its range
inline constexpr int kAlignNoFit = -2;    // a curve that does not fit its IP (CompIpCurve)
inline constexpr int kAlignNotOpen = -3;  // Rsn_: no route open
inline constexpr int kAlignOutside = -4;  // Rsn_: an added distance outside the route
inline constexpr int kAlignNoRoute = -5;  // Rsn_OpnRsn: no route-setting work record of that number
inline constexpr int kAlignNoPoints = -6; // Rsn_OpnRsn: fewer than two main points
inline constexpr int kAlignNoCoords = -7; // Rsn_OpnRsn: a main point without coordinates
inline constexpr int kAlignMaxFeet = 100;

class ALIGNKIT_API Cal_Server {
public:
    Cal_Server();
    virtual ~Cal_Server();
    Cal_Server(const Cal_Server&) = delete;
    Cal_Server& operator=(const Cal_Server&) = delete;

    // Reads the conditions again from the registry; 0.
    virtual int ReloadConditions();
    // Copies the 168-byte AlignConditions; -1 for a null buffer.
    virtual int GetConditions(void* conditions168);
    // station = floor(addDist / pitch), plus = addDist - station·pitch in [0, pitch); -1 when
    // the value is not finite or the pitch is not set.
    virtual int AddDistToStationOp(double addDist, int32_t* station, double* plus);
    virtual int StationToAddDistOp(int32_t station, double plus, double* addDist);
    // The main points of one IP in route order (at most 6; README). addDist is the added
    // distance at curveStartXY; both move on to the last point written. 0; kAlignNoFit or
    // kAlignBadInput with *count 0 and nothing moved.
    virtual int CompIpCurve(int32_t zero, double* curveStartXY, double* addDist, const double* prevXY,
                            const double* ipXY, const double* nextXY, const void* zero16,
                            const void* ipElement72, double* outXY, void* outPoints48, int16_t* count);
    // Identities: the stand-in adjusts nothing; 0.
    virtual int AdjustPoint(double* xy);
    virtual int AdjustXY(double* x, double* y);
    virtual int AdjustLength(double* value);
    // The station pitch in metres, 1 to 100; -1 for another value (the pitch stays).
    virtual int SetPitch(int16_t pitch);
    // "KA1-3" for code KA1 at the IP named "IP3" (README); at most 16 characters; -1 for an
    // unknown code (out empty).
    virtual int MakePointName(int16_t typeCode, const WCHAR* ipName, WCHAR* out);
    // The length along an element (code 1 straight, 2 arc, 3 clothoid) from its start to the
    // point: the length at which the element is as far from its start as the point (README).
    virtual double ElementLength(double sx, double sy, double px, double py, int32_t code, double r1,
                                 double A, double r2);

private:
    AlignConditions m_conditions{};
    int16_t m_pitch = 0;
};

// One one-sided calculation over a Cal_Server. Each operation takes the running position,
// direction (radians) and added distance and writes the element's end; 0, or kAlignBadInput
// with the end equal to the start.
class ALIGNKIT_API Kata_Server {
public:
    explicit Kata_Server(Cal_Server* server);
    int CompSen(double x, double y, double len, double dir, double add, double& x2, double& y2, double& dir2,
                double& add2);
    int CompEnko(double x, double y, double r, double len, double dir, double add, double& x2, double& y2,
                 double& dir2, double& add2, Enko_Yoso* out);
    // status receives the result as well.
    int CompCrs(double x, double y, double r1, double A, double r2, double dir, double add, double& x2,
                double& y2, double& dir2, double& add2, int& status, Crs_Yoso* out);

private:
    [[maybe_unused]] Cal_Server* m_server; // the conditions a future element operation may need
};

extern "C" {
// Rounding through mathkit with the conditions' digits and method (mathkit's methods).
ALIGNKIT_API double Marrtn(int16_t digits, int16_t method, double v);
ALIGNKIT_API double Angle_Marrtn(int16_t digits, int16_t method, double rad);
// Rounded as Angle_Marrtn, then brought into 0 <= a < 2π.
ALIGNKIT_API double Angle_Normal(int16_t digits, int16_t method, double rad);
ALIGNKIT_API double Dms_To_Rad(double dms);
ALIGNKIT_API double Length_Cal(double x1, double y1, double x2, double y2);
// The point-name conditions dialog (the name offered for new IP points), owned by screen; 0 when
// confirmed with OK (the name is stored), 1 otherwise.
ALIGNKIT_API int SenkeiJoken(HWND screen);

// The centre line of a route-setting work record (program 101), one route open at a time.
ALIGNKIT_API int Rsn_OpnRsn(int32_t alignment);
ALIGNKIT_API int Rsn_ClsRsn(void);
// The centre-line point at an added distance; 0.
ALIGNKIT_API int Rsn_GetCyu(double addDist, double* x, double* y, void* work36);
// The point `width` metres left (left != 0) or right of the centre line, square to it; `one`
// is not read. 0.
ALIGNKIT_API int Rsn_GetHab(double addDist, int32_t left, int32_t one, double width, double* x, double* y,
                            void* work36);
// Finds the feet of the perpendiculars from (x, y) on the centre line and keeps them; 0.
ALIGNKIT_API int Rsn_GyaCnt(double x, double y, int32_t* count);
// Copies up to `count` (at most 100) of the feet kept by Rsn_GyaCnt, in route order; the number
// copied.
ALIGNKIT_API int Rsn_GetGya(int32_t count, double add[100], double x[100], double y[100]);
}
