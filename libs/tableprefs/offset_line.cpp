// The offset line of the running process: a switch and two end points in memory, and the left
// and right widths, which are also kept in the shared settings.

#include "libs/tableprefs/shared_widths.h"
#include "libs/tableprefs/sokusen_state.h"
#include "libs/tableprefs/tableprefs.h"

namespace olza::tableprefs {

namespace {

constexpr double kDefaultWidth = 0.1;

struct OffsetLine {
    int on = 0;
    int a = 0;
    int b = 0;
    double left = kDefaultWidth;
    double right = kDefaultWidth;
};

OffsetLine& line() {
    static OffsetLine l;
    return l;
}

} // namespace

void reset_sokusen() {
    line() = OffsetLine{};
}

} // namespace olza::tableprefs

using olza::tableprefs::line;

extern "C" {

void JknIniSokusen(void) {
    olza::tableprefs::reset_sokusen();
    line().left = olza::tableprefs::read_width(u"SokusenL", line().left);
    line().right = olza::tableprefs::read_width(u"SokusenR", line().right);
}

int JknGetSokusenSW(void) {
    return line().on;
}

int JknPutSokusenSW(int on) {
    line().on = on;
    return on;
}

void JknGetSokusenAB(int* a, int* b) {
    if (a)
        *a = line().a;
    if (b)
        *b = line().b;
}

int JknPutSokusenAB(int a, int b) {
    line().a = a;
    line().b = b;
    return a;
}

int JknChkSokusenAB(void) {
    return line().a > 0 && line().b > 0 ? 0 : -1;
}

void JknGetSokusenLR(double* left, double* right) {
    if (left)
        *left = line().left;
    if (right)
        *right = line().right;
}

void JknPutSokusenLR(double left, double right) {
    line().left = left;
    line().right = right;
    olza::tableprefs::write_width(u"SokusenL", left);
    olza::tableprefs::write_width(u"SokusenR", right);
}

} // extern "C"
