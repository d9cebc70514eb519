// libFuzzer harness for the stakeout's computations over what the coordinate list and the
// work record hand back: a set-up record (40 bytes), two bytes of display rules, then points of
// 29 bytes (int32 number, flag byte: 1 XY, 2 Z, three doubles) that stand in for the coordinate
// list. Every point's target and ground values are computed from the set-up; nothing may crash,
// and the angles must stay on the circle.

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

using namespace olza::stake;

namespace {

struct Point {
    uint8_t flags = 0;
    double x = 0, y = 0, z = 0;
};

std::map<int, Point>& List() {
    static std::map<int, Point> list;
    return list;
}

// Records are the point numbers themselves here.
const Point* At(int record) {
    auto it = List().find(record);
    return it == List().end() ? nullptr : &it->second;
}

} // namespace

// The work record holds no stake point here: the harness computes the points it is given.
namespace olza::stake {
int StakeGetRecord(int, StakeRecord*) {
    return -1;
}
int StakeGetCurrent() {
    return 0;
}
} // namespace olza::stake

// The coordinate list, the dialog library's box and the instrument, as the harness has them.
extern "C" {
int JZaSearchNo(int number) {
    return At(number) ? number : -1;
}
int JZaHasXY(int record) {
    const Point* p = At(record);
    return p && (p->flags & 1) ? 0 : -1;
}
int JZaHasZ(int record) {
    const Point* p = At(record);
    return p && (p->flags & 2) ? 0 : -1;
}
int JZaGetXY(int record, double* x, double* y) {
    const Point* p = At(record);
    if (!p || !(p->flags & 1))
        return -1;
    *x = p->x;
    *y = p->y;
    return 0;
}
int JZaGetZ(int record, double* z) {
    const Point* p = At(record);
    if (!p || !(p->flags & 2))
        return -1;
    *z = p->z;
    return 0;
}
int JZaGetName(int record, WCHAR* name) {
    if (!At(record))
        return -1;
    name[0] = u'P';
    name[1] = 0;
    return 0;
}
int JZaMakeName(WCHAR*) {
    return 0;
}
__attribute__((visibility("default"))) int TMessageBox(HWND, const WCHAR*, const WCHAR*, UINT) {
    return 1;
}
int TSLINKGetCnfMode(int code) {
    return code == 11 ? static_cast<int>(List().size() % 3) : 0;
}
int TSLINKRoundAngle(int arcsec, int step) {
    static const int steps[] = {1, 5, 10}, limits[] = {0, 2, 4};
    const int i = step >= 0 && step <= 2 ? step : 0;
    long long b = arcsec % 1296000;
    if (b < 0)
        b += 1296000;
    const long long r = b % steps[i];
    long long v = r > limits[i] ? b - r + steps[i] : b - r;
    return static_cast<int>(v % 1296000);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kSetup = sizeof(StakeSetupRecord), kPoint = 29, kMaxPoints = 64;
    if (size < kSetup + 2)
        return 0;
    StakeState& s = StakeStateOf();
    std::memcpy(&s.setup, data, kSetup);
    const uint8_t rules = data[kSetup], methods = data[kSetup + 1];
    s.display = StakeDisplay{rules & 1, (rules >> 1) & 7, methods & 3, (rules >> 4) & 7, (methods >> 2) & 3,
                             (rules >> 4) & 7, (methods >> 4) & 3, 0, 1, 0};
    List().clear();
    StakeForgetPoints();
    std::vector<int> numbers;
    for (size_t at = kSetup + 2; at + kPoint <= size && numbers.size() < kMaxPoints; at += kPoint) {
        int32_t number = 0;
        Point p;
        std::memcpy(&number, data + at, 4);
        p.flags = data[at + 4];
        std::memcpy(&p.x, data + at + 5, 8);
        std::memcpy(&p.y, data + at + 13, 8);
        std::memcpy(&p.z, data + at + 21, 8);
        List()[number] = p;
        numbers.push_back(number);
    }
    StakeRefreshStation();
    for (int n : numbers) {
        int ha = -7, za = -7;
        double hd = 0, vd = 0;
        const double th = s.setup.radius;
        if (StakeTargetValues(n, th, &ha, &za, &hd, &vd) == 0) {
            if (ha < 0 || ha >= 1296000 || za < -1 || za >= 1296000)
                __builtin_trap();
        }
        if (StakeGroundValues(n, &ha, &hd, &vd) == 0 && (ha < 0 || ha >= 1296000))
            __builtin_trap();
        double x = 0, y = 0, z = 0;
        StakePointXYZ(n, &x, &y, &z);
        StakePlaneDistance(x, y, s.station[0], s.station[1]);
        char16_t name[32] = {};
        StakePointName(n, name);
    }
    return 0;
}
