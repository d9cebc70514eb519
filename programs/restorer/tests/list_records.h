#pragma once
// Safety records of the list tests and the list benchmark, written out by hand at the offsets the
// observation programs log them.

#include "programs/restorer/tests/store_tree.h"

namespace olza::restorer::test {

// Angles of the tests: 123°45'30", 89°59'59", 270°00'05"; a slope distance of 200.5 m.
constexpr double kH = 123.4530, kV = 89.5959, kH2 = 270.0005, kD = 200.5;

// A plane or spur sighting at the offsets both layouts share.
inline Bytes Sighting(size_t size, int32_t kind, uint8_t b4, uint8_t b5, bool distance) {
    Bytes b = Zero(size);
    Put<int32_t>(b, 0, kind);
    b[4] = b4;
    b[5] = b5;
    Put<int32_t>(b, 8, 1001);
    b[24] = distance ? 1 : 0;
    Put<double>(b, 32, kH);
    Put<double>(b, 40, kV);
    Put<double>(b, 48, kD);
    return b;
}

inline Bytes Station(size_t size, int32_t kind, int32_t point) {
    Bytes b = Zero(size);
    Put<int32_t>(b, 0, kind);
    Put<int32_t>(b, 16, point);
    return b;
}

inline Bytes Xsec(int32_t kind, uint8_t method) {
    Bytes b = Zero(120);
    Put<int32_t>(b, 0, 3);
    Put<double>(b, 8, 20.25);
    Put<int32_t>(b, 16, kind);
    b[20] = method;
    PutText(b, 22, u"No.3");
    Put<double>(b, 40, 1.5); // set-up: height
    Put<double>(b, 48, kH);  // set-up: horizontal, vertical angle, distance
    Put<double>(b, 56, kV);
    Put<double>(b, 64, 12.25);
    b[73] = 1;                 // observation: right
    Put<double>(b, 80, 2.125); // observation: height, pile, angles, distance
    Put<double>(b, 88, 1.2345);
    Put<double>(b, 96, kH2);
    Put<double>(b, 104, kV);
    Put<double>(b, 112, 15.5);
    return b;
}

inline Bytes Ctrl(int32_t kind) {
    Bytes b = Zero(136);
    PutText(b, 4, u"R1");
    Put<int32_t>(b, 32, kind);
    return b;
}

// A profile run or observation.
inline Bytes Prof(uint8_t kind, uint8_t direction, uint8_t ts) {
    Bytes b = Zero(136);
    b[0] = kind;
    b[1] = direction;
    b[12] = ts;
    PutText(b, 14, u"BP");
    Put<double>(b, 40, 100.0);
    Put<double>(b, 48, 1.5);
    Put<double>(b, 56, kH);
    Put<double>(b, 64, kV);
    Put<double>(b, 72, 45.25);
    return b;
}

inline Bytes CtrlSighting(int32_t kind, uint8_t face, bool distance) {
    Bytes b = Ctrl(kind);
    b[36] = face;
    Put<int32_t>(b, 40, 2);
    Put<double>(b, 48, 1.6);
    b[56] = distance ? 1 : 0;
    Put<double>(b, 64, kH);
    Put<double>(b, 72, kV);
    Put<double>(b, 80, kD);
    return b;
}

inline Bytes Fix(int32_t kind, int32_t cls) {
    Bytes b = Zero(248);
    Put<int32_t>(b, 0, kind);
    Put<int32_t>(b, 4, cls);
    Put<int32_t>(b, 8, 40);  // the station's point number (kind 1)
    Put<int32_t>(b, 12, 41); // the sighted point (kinds 2 and 3)
    Put<double>(b, 104, kH); // first face
    Put<double>(b, 112, kV);
    Put<double>(b, 120, kD);
    Put<double>(b, 152, kH2); // second face
    Put<double>(b, 160, kV);
    Put<double>(b, 168, 12.34567);
    return b;
}

inline Bytes Kin(int16_t kind) {
    Bytes b = Zero(216);
    Put<int16_t>(b, 0, kind);
    return b;
}

inline Bytes KinObservation(uint8_t cls) {
    Bytes b = Kin(2);
    b[89] = cls;
    Put<int32_t>(b, 92, 501);
    Put<double>(b, 104, 36.5);
    Put<double>(b, 112, 140.25);
    Put<double>(b, 120, 45.1234567);
    return b;
}

inline Bytes KinBase(uint8_t type, double a, double b, double c, double n) {
    Bytes r = Kin(0);
    Put<int32_t>(r, 8, 7);
    r[12] = type;
    Put<double>(r, 16, a);
    Put<double>(r, 24, b);
    Put<double>(r, 32, c);
    Put<double>(r, 40, n);
    return r;
}

inline Bytes KinPoint(uint8_t mode) {
    Bytes b = Kin(1);
    b[10] = mode;
    return b;
}

} // namespace olza::restorer::test
